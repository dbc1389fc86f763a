/*
 * Relays progress from the copy of one file into the whole run: each call advances the job's
 * copied count from the bytes of the current file so far and hands the plan-wide total to the
 * display.
 */
#include "win32/copy/CopyProgress.h"

#include "core/copy/Progress.h"
#include "win32/copy/CopyWorker.h"

namespace velkast {

DWORD CALLBACK CopyProgressProc(LARGE_INTEGER,
                                LARGE_INTEGER totalBytesTransferred,
                                LARGE_INTEGER,
                                LARGE_INTEGER,
                                DWORD,
                                DWORD,
                                HANDLE,
                                HANDLE,
                                LPVOID data) {
    CopyRun& run = *static_cast<CopyRun*>(data);
    AdvanceCopiedBytes(run.job, static_cast<std::uint64_t>(totalBytesTransferred.QuadPart));
    run.display.BytesCopied(run.job.copiedBytes);
    // Always continues: a cancel or stop answer would make CopyFileBytes fail the file with
    // ERROR_REQUEST_ABORTED.
    return PROGRESS_CONTINUE;
}

}  // namespace velkast
