// rand_s, the runtime's door to the system's random generator.
#define _CRT_RAND_S
#include <stdlib.h>

#include "win32/copy/NewFile.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "core/paths/TemporaryPath.h"

namespace velkast {
namespace {

// Names tried before the folder is given up on: with 64 random bits, a
// second try is already a sign that somebody plants names.
constexpr int kNameTries = 16;

// FileRenameInfoEx and its flags (Windows 10 1809 and later), which replace a
// read-only name without touching the marks of what it names.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenameIgnoreReadOnly = 0x40;

// What SetFileInformationByHandle takes for a rename: FILE_RENAME_INFO with
// the name in place of its last member, which starts with the flags (or the
// replace flag) in one 32-bit field.
bool Rename(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, DWORD flags, const std::wstring& name) {
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> block(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(block.data());
    std::memcpy(block.data(), &flags, sizeof(flags));
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.c_str(), nameBytes + sizeof(wchar_t));
    return SetFileInformationByHandle(file, kind, info, static_cast<DWORD>(block.size())) != FALSE;
}

// Made new, never opened through a link that stands at the name.
UniqueFile CreateNew(const std::wstring& path) {
    return UniqueFile(CreateFileW(
        path.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
        nullptr));
}

// Whether the system may know FileRenameInfoEx: until it has once said it does not.
std::atomic<bool> g_renameExKnown{true};

bool NotUnderstood(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

}  // namespace

bool NameTaken(DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

std::uint64_t SystemRandom() {
    unsigned int high = 0;
    unsigned int low = 0;
    if (rand_s(&high) != 0 || rand_s(&low) != 0) {
        // Never seen; the name is then only less secret, and still made new.
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        return static_cast<std::uint64_t>(counter.QuadPart) ^ GetTickCount64();
    }
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

Seam<RandomFunction> temporaryNameSeam{&SystemRandom};

NewFile NewFile::Beside(const std::wstring& folder) {
    for (int i = 0;; ++i) {
        std::wstring path = TemporaryPath(folder, GetCurrentProcessId(), temporaryNameSeam.get()());
        UniqueFile file = CreateNew(path);
        const DWORD error = file ? ERROR_SUCCESS : GetLastError();
        if (file || i + 1 == kNameTries || !NameTaken(error)) {
            return NewFile(std::move(path), std::move(file), error);
        }
    }
}

NewFile NewFile::At(const std::wstring& path) {
    std::wstring opened = ExtendedLengthPath(path);
    UniqueFile file = CreateNew(opened);
    const DWORD error = file ? ERROR_SUCCESS : GetLastError();
    return NewFile(std::move(opened), std::move(file), error);
}

NewFile::NewFile(std::wstring path, UniqueFile file, DWORD error)
    : path_(std::move(path)), file_(std::move(file)), error_(error) {
    if (file_) {
        MarkForDeletion(true);
    }
}

NewFile::~NewFile() {
    if (file_ && !kept_ && !MarkForDeletion(true)) {
        // The name is still the file's own: nobody could open it to move it.
        file_.reset();
        DeleteFileW(path_.c_str());
    }
}

bool NewFile::MarkForDeletion(bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof(disposition)) !=
           FALSE;
}

bool NewFile::Finish(const FILETIME& lastWrite) {
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.LastWriteTime.LowPart = lastWrite.dwLowDateTime;
    basic.LastWriteTime.HighPart = static_cast<LONG>(lastWrite.dwHighDateTime);
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool NewFile::Keep() {
    kept_ = MarkForDeletion(false);
    return kept_;
}

bool NewFile::PutInPlace(const std::wstring& destination) {
    const std::wstring name = ExtendedLengthPath(destination);
    if (name == path_) {
        return Keep();
    }
    if (!MarkForDeletion(false)) {
        return false;
    }
    if (g_renameExKnown) {
        kept_ = Rename(file_.get(), kFileRenameInfoEx, kRenameReplaceIfExists | kRenameIgnoreReadOnly, name);
        if (!kept_ && NotUnderstood(GetLastError())) {
            g_renameExKnown = false;
        }
    }
    if (!g_renameExKnown) {
        // Older systems, and Wine, know only the plain rename.
        kept_ = Rename(file_.get(), FileRenameInfo, TRUE, name);
    }
    if (!kept_) {
        const DWORD error = GetLastError();
        MarkForDeletion(true);
        SetLastError(error);
    }
    return kept_;
}

}  // namespace velkast
