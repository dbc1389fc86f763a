/*
 * Turns the copy worker's progress calls into log lines and a final exit code. Counters track
 * files started and files logged as copied. Each file's line is written only when the next one
 * starts or the copy finishes, with the bytes counted since that file began. A failure is recorded
 * and stops further per-file lines, and outcome() maps the failure, completeness and post-process
 * result to an exit code.
 */
#include "win32/log/CopyLog.h"

#include <string>

#include "core/paths/ProgramFile.h"
#include "core/run/LogLine.h"
#include "win32/log/RunLogFile.h"
#include "win32/files/DestinationFolder.h"

namespace velkast {

std::wstring CopyLog::Position(std::size_t index) const {
    // Positions are one-based: index 2 of 5 entries reads "3/5".
    return std::to_wstring(index + 1) + L"/" + std::to_wstring(job_.entries.size());
}

void CopyLog::FileStarted(const std::wstring&, const std::wstring&) {
    if (started_ == 0) {
        log_.Write(L"copy started: " + std::to_wstring(job_.entries.size()) + L" files, " +
                   std::to_wstring(job_.totalBytes) + L" bytes in all");
    }
    // The previous file is done once the next one starts, so it is logged before the counter
    // moves. For example, on the second start started_ is 1 and copied_ 0, so entry 0 is logged
    // with bytes_ minus fileStartBytes_.
    FileDone();
    ++started_;
    fileStartBytes_ = bytes_;
}

void CopyLog::BytesCopied(std::uint64_t copiedBytes) {
    // The count is a running total for the whole copy; FileDone subtracts the total at the file's
    // start to get one file's bytes.
    bytes_ = copiedBytes;
}

void CopyLog::FileDone() {
    // Nothing to log when every started file is already logged, after a failure (the failed file
    // is never called copied), or when more files started than the job lists, which would index
    // past the entries.
    if (started_ == copied_ || failure_ || started_ > job_.entries.size()) {
        return;
    }
    const CopyEntry& entry = job_.entries[copied_];
    log_.Write(L"copied " + Position(copied_) + L": " + entry.targetFolder + entry.fileName + L", " +
               std::to_wstring(bytes_ - fileStartBytes_) + L" bytes");
    ++copied_;
}

void CopyLog::Failed(const CopyEntry& entry, const CopyFault& fault) {
    failure_ = fault.why;
    // Before the first copy, the check of the whole plan stopped it.
    const std::wstring stopped = started_ == 0 ? std::wstring(L"nothing copied: ")
                                               : L"copy stopped at " + Position(started_ - 1) + L": ";
    if (fault.why == CopyFailure::FilesInUse) {
        log_.Write(stopped + L"files in use: " + OneLine(fault.detail));
        return;
    }
    if (fault.why == CopyFailure::NoRoom) {
        log_.Write(stopped + L"not enough free space on " + fault.detail);
        return;
    }
    const std::wstring destination = entry.targetFolder + entry.fileName;
    std::wstring what = L"the copy failed";
    if (fault.why == CopyFailure::FolderNotMade) {
        // The folder is the destination up to and including its last backslash.
        what =
            L"its folder " + destination.substr(0, destination.find_last_of(L'\\') + 1) + L" cannot be made";
        if (fault.error == kUntrustedLinkError) {
            what += L": " + fault.detail + L" is a link that no administrator made";
        }
    }
    log_.Write(stopped + entry.sourceFolder + entry.fileName + L" -> " + destination + L": " + what + L", " +
               ErrorReason(fault.error));
}

void CopyLog::Finished() {
    FileDone();
    finished_ = true;
    // Complete only with no failure and every entry logged as copied.
    complete_ = !failure_ && copied_ == job_.entries.size();
    log_.Write(L"copy finished: " + std::to_wstring(copied_) + L" of " +
               std::to_wstring(job_.entries.size()) + L" files, " + std::to_wstring(bytes_) + L" bytes");
    // The worker opens the post-process item next.
    if (!job_.postProcessPath.empty()) {
        log_.Write((IsProgramFile(job_.postProcessPath) ? L"starting the post-process program "
                                                        : L"opening the post-process item ") +
                   job_.postProcessPath);
    }
}

void CopyLog::PostProcessFailed(DWORD error) {
    postProcessFailed_ = true;
    log_.Write(L"the post-process item " + job_.postProcessPath + L" could not be started: " +
               ErrorReason(error));
}

std::optional<ExitCode> CopyLog::outcome() const {
    if (failure_) {
        switch (*failure_) {
            case CopyFailure::FolderNotMade:
                return ExitCode::DestinationFolder;
            case CopyFailure::FilesInUse:
                return ExitCode::FilesInUse;
            case CopyFailure::NoRoom:
                return ExitCode::NoRoom;
            case CopyFailure::CopyFailed:
                break;
        }
        return ExitCode::CopyFailed;
    }
    // Neither started nor finished: no outcome is known yet.
    if (started_ == 0 && !finished_) {
        return std::nullopt;
    }
    if (!complete_) {
        return ExitCode::CopyFailed;
    }
    // A complete copy still ends in PostProcessFailed when the post-process item could not be
    // started.
    return postProcessFailed_ ? ExitCode::PostProcessFailed : ExitCode::Success;
}

}  // namespace velkast
