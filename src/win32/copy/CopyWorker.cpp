#include <windows.h>
#include <shlwapi.h>

#include "win32/copy/CopyWorker.h"

#include <cwchar>
#include <optional>
#include <vector>

#include "core/copy/PreFlightBoxes.h"
#include "win32/copy/CopyFileSeam.h"
#include "win32/copy/CopyProgress.h"
#include "win32/copy/PostProcess.h"
#include "win32/copy/ExistingFile.h"
#include "win32/copy/NewFile.h"
#include "win32/copy/PreFlight.h"
#include "win32/ui/ErrorReport.h"
#include "win32/files/DestinationFolder.h"
#include "win32/system/Owners.h"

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

// Copies one entry: into its folder, held open from the install root down,
// as a new file. Where nothing stands at the destination, the new file is
// made at its name; otherwise beside it, to take its name at the end. What
// stands there comes from the check before the first copy, or is looked at
// now.
Result CopyEntryFile(CopyRun& run,
                     DestinationFolder& folder,
                     const CopyEntry& entry,
                     std::optional<ExistingFile>& looked) {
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
    FILETIME lastWrite{};
    if (!source || !GetFileTime(source.get(), nullptr, nullptr, &lastWrite)) {
        return CopyFailed(GetLastError());
    }
    ExistingFile old = looked ? std::move(*looked) : ExistingFile(target, folder.finalPath());
    looked.reset();
    std::optional<NewFile> copy;
    if (old.state() == ExistingFile::State::Missing) {
        copy.emplace(NewFile::At(target));
        if (!*copy && NameTaken(copy->error())) {
            // Something has come to stand at the name since (a dangling link
            // among what may): it is replaced like any other.
            copy.reset();
            old = ExistingFile(target, folder.finalPath());
        }
    }
    if (!copy) {
        if (old.state() == ExistingFile::State::InUse) {
            return CopyFailed(old.error());
        }
        // The marks of a link's target, or of a file with other names, stay
        // as they are: the rename replaces the name alone.
        old.MakeNormal();
        old.Close();
        copy.emplace(NewFile::Beside(folder.path()));
    }
    if (!*copy) {
        return CopyFailed(copy->error());
    }
    if (!CopyFileData(source.get(), copy->handle(), CopyProgressProc, &run) || !copy->Finish(lastWrite) ||
        !copy->PutInPlace(target)) {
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
        run.voice.Box(run.display.BoxOwner(), L"ディレクトリの作成に失敗しました", L"ファイル転送エラー",
                      MB_OK);
    } else {
        ReportSystemError(run.voice, L"コピーに失敗しました。", fault.error, VELKAST_HERE);
    }
}

// Checks the whole plan before its first file, again as often as the user
// asks to try again; false when the copy must not begin (the user was told).
bool PreFlightPassed(CopyRun& run,
                     DestinationFolder& folders,
                     std::vector<std::optional<ExistingFile>>& destinations) {
    for (;;) {
        PreFlight check = CheckPlan(run.job, folders);
        if (check.verdict == PreFlight::Verdict::Ready) {
            destinations = std::move(check.destinations);
            return true;
        }
        // Nothing is held open while a box waits for the user.
        check.destinations.clear();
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
        if (run.voice.Box(run.display.BoxOwner(), text.c_str(), inUse ? kFilesInUseCaption : kNoRoomCaption,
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
    std::vector<std::optional<ExistingFile>> destinations;
    if (!PreFlightPassed(run, folder, destinations)) {
        return;
    }
    for (std::size_t i = 0; i < run.job.entries.size(); ++i) {
        const CopyEntry& entry = run.job.entries[i];
        const Result result = CopyEntryFile(run, folder, entry, destinations[i]);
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
            ReportSystemError(run.voice, L"コピーに失敗しました。", ERROR_NOT_ENOUGH_MEMORY, VELKAST_HERE);
        } catch (...) {
        }
    }
    run.display.Finished();
    try {
        DWORD error = ERROR_SUCCESS;
        if (!RunPostProcess(run.job, run.voice.showsBoxes(), error)) {
            run.display.PostProcessFailed(error);
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace velkast
