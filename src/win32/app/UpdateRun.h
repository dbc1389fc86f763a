#pragma once
// The run of the program from its entry to its end, one sequence of steps for
// every kind of run: the interactive run of a person, /passive (the dialogs
// show and the program presses their buttons) and /quiet (no window, no box,
// no document). The kind of run chooses once what its voice shows and
// opens; each run writes what happens to the log that /log names, when it
// names one.

#include <windows.h>

#include <string>

#include "core/copy/CopyJob.h"
#include "core/run/RunOptions.h"

namespace velkast {

// The whole run. A run with /quiet or /passive answers the code of its
// outcome (core/run/ExitCode.h); a run of a person answers 0.
int RunUpdate(HINSTANCE instance, CopyJob& job, const RunOptions& options, const std::wstring& commandLine);

}  // namespace velkast
