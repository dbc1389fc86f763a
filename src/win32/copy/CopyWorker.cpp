#include <windows.h>
#include <shlwapi.h>

#include "win32/copy/CopyWorker.h"

#include <cwchar>

#include "core/paths/PathText.h"
#include "win32/copy/CopyFileSeam.h"
#include "win32/copy/CopyProgress.h"
#include "win32/copy/PostProcess.h"
#include "win32/copy/TemporaryFile.h"
#include "win32/errors/ErrorReport.h"
#include "win32/files/FinalPath.h"
#include "win32/paths/DestinationFolder.h"
#include "win32/platform/Owners.h"
#include "win32/ui/MessageBoxSeam.h"

namespace velkast {
namespace {

// Applies a path function that shortens its text in place.
template <typename Function>
std::wstring Shortened(std::wstring path, Function function) {
    path.push_back(L'\0');
    function(path.data());
    path.resize(std::wcslen(path.c_str()));
    return path;
}

// What stands at a destination's name, opened as itself: a link there is
// never followed.
class OldFile {
public:
    explicit OldFile(const std::wstring& path)
        : file_(CreateFileW(path.c_str(),
                            FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr,
                            OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr)) {
        if (file_ && !GetFileInformationByHandle(file_.get(), &info_)) {
            file_.reset();
        }
    }

    bool exists() const { return static_cast<bool>(file_); }

    // A file of its own: no link, no second name for a file elsewhere. A
    // symbolic link shows in its attributes on Windows, in the name's
    // attributes or its final path under Wine.
    bool IsPlainFileIn(const std::wstring& path, const std::wstring& folderFinalPath) const {
        const DWORD named = GetFileAttributesW(path.c_str());
        const DWORD attributes = info_.dwFileAttributes | (named == INVALID_FILE_ATTRIBUTES ? 0 : named);
        if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
            info_.nNumberOfLinks != 1) {
            return false;
        }
        const std::wstring final = FinalPath(file_.get());
        const std::size_t name = final.find_last_of(L'\\');
        return name != std::wstring::npos && SamePath(final.substr(0, name + 1), folderFinalPath);
    }

    // Takes the read-only, hidden and system marks off, through the handle.
    void MakeNormal() const {
        if ((info_.dwFileAttributes &
             (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0) {
            return;
        }
        FILE_BASIC_INFO basic{};  // times of 0 stay as they are
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof(basic));
    }

private:
    UniqueFile file_;
    BY_HANDLE_FILE_INFORMATION info_{};
};

// A destination that another program holds open without letting others
// write is reported as the copy service would report it, before anything is
// copied: the sharing violation. Any other answer is left to the rename.
DWORD DestinationInUse(const std::wstring& destination) {
    const UniqueFile probe(CreateFileW(destination.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD error = probe ? ERROR_SUCCESS : GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? error : ERROR_SUCCESS;
}

struct Result {
    bool copied;
    CopyFault fault;
};

Result CopyFailed(DWORD error) {
    return {false, {CopyFailure::CopyFailed, error, {}}};
}

// Copies one entry: into its folder held open from the install root down,
// through a temporary file that takes the destination's name at the end.
Result CopyEntryFile(CopyRun& run, DestinationFolder& folder, const CopyEntry& entry) {
    run.job.fileBytesCounted = 0;
    run.display.FileStarted(entry.targetFolder, DisplayName(entry.fileName));

    std::wstring destination = entry.targetFolder + entry.fileName;
    ToBackslashes(destination);
    destination = FullPathName(destination);
    const std::wstring folderPath = destination.substr(0, destination.find_last_of(L'\\') + 1);
    if (!folder.Enter(entry.targetFolder, folderPath)) {
        return {false, {CopyFailure::FolderNotMade, folder.fault().error, folder.fault().level}};
    }
    const std::wstring target = folder.path() + destination.substr(folderPath.size());

    if (const OldFile old(target); old.exists()) {
        // The marks of a link's target, or of a file with other names, stay
        // as they are: the rename replaces the name alone.
        if (old.IsPlainFileIn(target, folder.finalPath())) {
            old.MakeNormal();
        }
        if (const DWORD inUse = DestinationInUse(target); inUse != ERROR_SUCCESS) {
            return CopyFailed(inUse);
        }
    }
    const UniqueFile source(CreateFileW((entry.sourceFolder + entry.fileName).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION sourceInfo{};
    if (!source || !GetFileInformationByHandle(source.get(), &sourceInfo)) {
        return CopyFailed(GetLastError());
    }
    TemporaryFile copy(folder.path());
    if (!copy) {
        return CopyFailed(copy.error());
    }
    if (!CopyFileData(source.get(), copy.handle(), CopyProgressProc, &run) ||
        !copy.Finish(sourceInfo.ftLastWriteTime) || !copy.PutInPlace(target)) {
        return CopyFailed(GetLastError());
    }
    return {true, {}};
}

// Copies the entries in order; at the first failure the user is told, with
// the display showing the state at that moment, and the copy stops.
void CopyEntries(CopyRun& run) {
    DestinationFolder folder;
    for (const CopyEntry& entry : run.job.entries) {
        const Result result = CopyEntryFile(run, folder, entry);
        if (result.copied) {
            continue;
        }
        run.display.Failed(entry, result.fault);
        run.display.Flush();
        if (result.fault.why == CopyFailure::FolderNotMade) {
            ShowMessageBox(run.display.BoxOwner(), L"ディレクトリの作成に失敗しました", L"ファイル転送エラー",
                           MB_OK);
        } else {
            ReportSystemError(L"コピーに失敗しました。", result.fault.error, VELKAST_HERE);
        }
        return;
    }
}

}  // namespace

std::wstring DisplayName(const std::wstring& fileName) {
    return Shortened(Shortened(fileName, PathStripPathW), PathRemoveExtensionW);
}

DWORD WINAPI CopyThreadProc(LPVOID argument) {
    CopyRun& run = *static_cast<CopyRun*>(argument);
    try {
        CopyEntries(run);
    } catch (...) {
        // Memory ran out mid-plan (nothing else throws here): a failed copy
        // like any other, if there is memory left to say so.
        try {
            run.display.Flush();
            ReportSystemError(L"コピーに失敗しました。", ERROR_NOT_ENOUGH_MEMORY, VELKAST_HERE);
        } catch (...) {
        }
    }
    run.display.Finished();
    try {
        RunPostProcess(run.job);
    } catch (...) {
    }
    return 0;
}

}  // namespace velkast
