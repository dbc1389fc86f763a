#pragma once
// The process's command line: /quiet, /passive and /log choose the kind of
// run; anything else on it leaves the interactive run as it is.

#include <windows.h>

#include <string>
#include <vector>

#include "core/copy/CopyJob.h"

namespace velkast {

// The arguments after the program's own path, split as the system splits
// them (CommandLineToArgvW: blanks separate, double quotes group).
std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine);

// The whole run for this process's command line; its exit code.
int RunProgram(HINSTANCE instance, CopyJob& job);

}  // namespace velkast
