#pragma once

#include <windows.h>

namespace velkast {

struct CopyJob;

// Opens the job's post-process item through the shell, with its default verb
// and its folder as the working folder, and returns at once. True when there
// was nothing to open or the shell accepted the request; otherwise the
// system's error is given. Without boxes (a run with nobody to answer
// them) the shell is asked to show none of its own.
bool RunPostProcess(const CopyJob& job, bool boxesAllowed, DWORD& error);

}  // namespace velkast
