#include <windows.h>
#include <shlwapi.h>

#include "win32/copy/CopyWorker.h"

#include <cwchar>

#include "core/job/PreFlightBoxes.h"
#include "win32/copy/CopyFileSeam.h"
#include "win32/copy/CopyProgress.h"
#include "win32/copy/PostProcess.h"
#include "win32/copy/ExistingFile.h"
#include "win32/copy/NewFile.h"
#include "win32/copy/PreFlight.h"
#include "win32/errors/ErrorReport.h"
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

struct Result {
    bool copied;
    CopyFault fault;
};

Result CopyFailed(DWORD error) {
    return {false, {CopyFailure::CopyFailed, error, {}}};
}

// Where the new file is written: at the destination's own name where nothing
// stands there, beside it otherwise (also where something has come to stand
// at the name since it was looked at, a dangling link among what may).
NewFile MakeNewFile(const std::wstring& folder, const std::wstring& destination, bool nothingThere) {
    if (nothingThere) {
        NewFile inPlace = NewFile::At(destination);
        if (inPlace || (inPlace.error() != ERROR_FILE_EXISTS && inPlace.error() != ERROR_ALREADY_EXISTS)) {
            return inPlace;
        }
    }
    return NewFile::Beside(folder);
}

// Copies one entry: into its folder, held open from the install root down,
// as a new file that takes the destination's name at the end.
Result CopyEntryFile(CopyRun& run, DestinationFolder& folder, const CopyEntry& entry) {
    run.job.fileBytesCounted = 0;
    run.display.FileStarted(entry.targetFolder, DisplayName(entry.fileName));

    const std::wstring destination = DestinationPath(entry);
    const std::size_t nameAt = destination.find_last_of(L'\\') + 1;
    if (!folder.Enter(entry.targetFolder, destination.substr(0, nameAt))) {
        return {false, {CopyFailure::FolderNotMade, folder.fault().error, folder.fault().level}};
    }
    const std::wstring target = folder.path() + destination.substr(nameAt);

    const UniqueFile source(CreateFileW((entry.sourceFolder + entry.fileName).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION sourceInfo{};
    if (!source || !GetFileInformationByHandle(source.get(), &sourceInfo)) {
        return CopyFailed(GetLastError());
    }
    ExistingFile old(target);
    if (old.state() == ExistingFile::State::InUse) {
        return CopyFailed(old.error());
    }
    // The marks of a link's target, or of a file with other names, stay as
    // they are: the rename replaces the name alone.
    if (old.IsPlainFileIn(folder.finalPath())) {
        old.MakeNormal();
    }
    old.Close();
    NewFile copy = MakeNewFile(folder.path(), target, old.state() == ExistingFile::State::Missing);
    if (!copy) {
        return CopyFailed(copy.error());
    }
    if (!CopyFileData(source.get(), copy.handle(), CopyProgressProc, &run) ||
        !copy.Finish(sourceInfo.ftLastWriteTime) || !copy.PutInPlace(target)) {
        return CopyFailed(GetLastError());
    }
    return {true, {}};
}

// Tells the user of a failure that ends the copy, with the display showing
// the state at that moment.
void TellFailure(CopyRun& run, const CopyEntry& entry, const CopyFault& fault) {
    run.display.Failed(entry, fault);
    run.display.Flush();
    if (fault.why == CopyFailure::FolderNotMade) {
        ShowMessageBox(run.display.BoxOwner(), L"ディレクトリの作成に失敗しました", L"ファイル転送エラー",
                       MB_OK);
    } else {
        ReportSystemError(L"コピーに失敗しました。", fault.error, VELKAST_HERE);
    }
}

// Checks the whole plan before its first file, again as often as the user
// asks to try again; false when the copy must not begin (the user was told).
bool PreFlightPassed(CopyRun& run, DestinationFolder& folders) {
    for (;;) {
        const PreFlight check = CheckPlan(run.job, folders);
        if (check.verdict == PreFlight::Verdict::Ready) {
            return true;
        }
        const CopyEntry& entry = run.job.entries[check.entry];
        if (check.verdict != PreFlight::Verdict::NoRoom) {
            run.display.ShowFile(entry.targetFolder, DisplayName(entry.fileName));
        }
        if (check.verdict == PreFlight::Verdict::FolderFailed) {
            TellFailure(run, entry, {CopyFailure::FolderNotMade, check.error, check.level});
            return false;
        }
        if (check.verdict == PreFlight::Verdict::OpenFailed) {
            TellFailure(run, entry, {CopyFailure::CopyFailed, check.error, {}});
            return false;
        }
        const bool inUse = check.verdict == PreFlight::Verdict::InUse;
        const std::wstring text =
            inUse ? FilesInUseText(check.inUse) : NoRoomText(check.drive, check.neededBytes, check.freeBytes);
        run.display.Flush();
        if (ShowMessageBox(run.display.BoxOwner(), text.c_str(), inUse ? kFilesInUseCaption : kNoRoomCaption,
                           MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
            continue;
        }
        std::wstring detail;
        if (inUse) {
            for (const std::wstring& file : check.inUse) {
                detail += (detail.empty() ? L"" : L"\n") + file;
            }
        } else {
            detail = check.drive + L": " + std::to_wstring(check.neededBytes) + L" bytes needed, " +
                     std::to_wstring(check.freeBytes) + L" free";
        }
        run.display.Failed(entry, {inUse ? CopyFailure::FilesInUse : CopyFailure::NoRoom,
                                   inUse ? DWORD{ERROR_SHARING_VIOLATION} : DWORD{ERROR_DISK_FULL}, detail});
        return false;
    }
}

// Copies the entries in order once the plan has passed its check; at the
// first failure the user is told and the copy stops.
void CopyEntries(CopyRun& run) {
    DestinationFolder folder;
    if (!PreFlightPassed(run, folder)) {
        return;
    }
    for (const CopyEntry& entry : run.job.entries) {
        const Result result = CopyEntryFile(run, folder, entry);
        if (!result.copied) {
            TellFailure(run, entry, result.fault);
            return;
        }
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
