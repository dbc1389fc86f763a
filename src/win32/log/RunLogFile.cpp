#include "win32/log/RunLogFile.h"

#include <utility>

#include "core/run/LogLine.h"
#include "win32/ui/SystemErrorText.h"
#include "win32/files/FileFacts.h"
#include "win32/files/FinalPath.h"

namespace velkast {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::int64_t kTicksPerMinute = 60LL * 10000000LL;

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

LogTime Now() {
    FILETIME utc{};
    GetSystemTimeAsFileTime(&utc);
    FILETIME local = utc;
    FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME parts{};
    FileTimeToSystemTime(&local, &parts);
    LogTime time;
    time.year = parts.wYear;
    time.month = parts.wMonth;
    time.day = parts.wDay;
    time.hour = parts.wHour;
    time.minute = parts.wMinute;
    time.second = parts.wSecond;
    time.millisecond = parts.wMilliseconds;
    time.utcOffsetMinutes = static_cast<int>((Ticks(local) - Ticks(utc)) / kTicksPerMinute);
    return time;
}

// Unpaired surrogates become U+FFFD.
std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                            nullptr, nullptr);
    }
    return bytes;
}

void Append(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Holds the log for one write against every other writer, in this process
// or another: appending alone is not atomic everywhere (Wine seeks to the end
// and writes in two steps). The lock is on a byte far beyond any log, so
// readers are never kept out; where no lock can be had, the write goes ahead.
class WriteLock {
public:
    explicit WriteLock(HANDLE file) : file_(file) {
        region_.Offset = 0xFFFFFFF0u;
        region_.OffsetHigh = 0x7FFFFFFFu;
        locked_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region_) != FALSE;
    }
    ~WriteLock() {
        if (locked_) {
            UnlockFileEx(file_, 0, 1, 0, &region_);
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    HANDLE file_;
    OVERLAPPED region_{};
    bool locked_ = false;
};

// Codes of winerror.h that mingw-w64's headers lack.
constexpr DWORD kErrorDirectoryNotSupported = 336;     // ERROR_DIRECTORY_NOT_SUPPORTED
constexpr DWORD kErrorReparsePointEncountered = 4395;  // ERROR_REPARSE_POINT_ENCOUNTERED

// Whether the system reaches the file by the full path that was asked for,
// as it was written or with its short 8.3 names made long.
bool IsReachedBy(const std::wstring& finalPath, const std::wstring& fullPath) {
    if (SamePath(finalPath, PlainForm(fullPath))) {
        return true;
    }
    const std::wstring longPath = LongPathName(fullPath);
    return !longPath.empty() && SamePath(finalPath, PlainForm(longPath));
}

// Append access, without write access: the system puts every write at the
// file's end. Read access is for the lock. A link at the name is opened as
// itself, never followed (on Windows: Wine follows a link to a file all the
// same, and the checks of the handle catch it).
UniqueFile OpenLogFile(const std::wstring& path, DWORD disposition, DWORD& error) {
    UniqueFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    error = file ? ERROR_SUCCESS : GetLastError();
    return file;
}

// The log made new or, where its name exists (also where another run made
// it a moment ago), the file that is there. Never "open always": under Wine
// that creates the target of a dangling link, where making the file new
// refuses the link (ERROR_FILE_EXISTS) and opening what exists finds nothing
// (ERROR_FILE_NOT_FOUND).
UniqueFile OpenNewOrExisting(const std::wstring& path, DWORD& error) {
    UniqueFile file = OpenLogFile(path, CREATE_NEW, error);
    if (error == ERROR_FILE_EXISTS) {
        file = OpenLogFile(path, OPEN_EXISTING, error);
    }
    return file;
}

// Why the open file is not the log that was asked for; ERROR_SUCCESS where
// it is one plain file on a disk, with no other name, that the system
// reaches by the full path itself. The run is elevated: whoever may write
// in the log's folder could have put a link at its name, to make the run
// write into a file of their choosing.
DWORD Refusal(HANDLE file, const std::wstring& fullPath) {
    // A device or a pipe (NUL, COM1, \\.\pipe\...).
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return ERROR_BAD_DEVICE;
    }
    FileFacts facts;
    if (!ReadFileFacts(file, facts)) {
        return GetLastError();
    }
    if (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return kErrorDirectoryNotSupported;
    }
    // On Windows the handle of a symbolic link or a junction is the link's.
    if (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return kErrorReparsePointEncountered;
    }
    // A hard link: the lines would land in the file of another name.
    if (facts.links != 1) {
        return ERROR_TOO_MANY_LINKS;
    }
    // Under Wine a link to a file opens as its target, a plain file; only
    // the final path tells. On Windows this catches a link among the path's
    // folders.
    const std::wstring finalPath = FinalPath(file);
    if (finalPath.empty()) {
        return GetLastError();  // as GetFinalPathNameByHandleW left it
    }
    return IsReachedBy(finalPath, fullPath) ? ERROR_SUCCESS : kErrorReparsePointEncountered;
}

}  // namespace

std::wstring ErrorReason(DWORD code) {
    const std::wstring text = SystemErrorText(code);
    std::wstring reason = L"error " + std::to_wstring(code);
    if (!text.empty()) {
        reason += L": " + OneLine(text);
    }
    return reason;
}

RunLogFile::RunLogFile(const std::wstring& path) {
    if (path.empty()) {
        return;
    }
    const std::wstring fullPath = FullPathName(path);
    if (fullPath.empty()) {
        openError_ = GetLastError();  // as GetFullPathNameW left it
        return;
    }
    UniqueFile file = OpenNewOrExisting(fullPath, openError_);
    if (!file) {
        return;
    }
    openError_ = Refusal(file.get(), fullPath);
    if (openError_ != ERROR_SUCCESS) {
        return;
    }
    file_ = std::move(file);
    const WriteLock lock(file_.get());
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0) {
        Append(file_.get(), kByteOrderMark);
    }
}

void RunLogFile::Write(const std::wstring& event) {
    if (!file_) {
        return;
    }
    const DWORD lastError = GetLastError();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::string line = Utf8(FormatLogLine(Now(), GetCurrentProcessId(), event));
        const WriteLock fileLock(file_.get());
        Append(file_.get(), line);
    }
    SetLastError(lastError);
}

}  // namespace velkast
