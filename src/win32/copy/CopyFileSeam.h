#pragma once
// The copy worker copies a file's bytes through CopyFileData, which is
// CopyFileBytes unless a test has put a function of its own in the seam: to
// look at the files at the moment of a copy, or to make a copy fail.

#include <windows.h>

#include "core/base/Seam.h"

namespace velkast {

// Copies what the source holds from its start into the target, which is open
// for writing at its start, and calls the progress routine after each piece
// with the bytes of the file copied so far (once with 0 for an empty file),
// as the system's copy service calls it. False, with the system's error set,
// when a read or a write fails or the routine cancels the copy.
using CopyDataFunction = BOOL(WINAPI*)(HANDLE source,
                                       HANDLE target,
                                       LPPROGRESS_ROUTINE progress,
                                       LPVOID data);

BOOL WINAPI CopyFileBytes(HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data);

extern Seam<CopyDataFunction> copyDataSeam;

inline BOOL CopyFileData(HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) {
    return copyDataSeam.get()(source, target, progress, data);
}

}  // namespace velkast
