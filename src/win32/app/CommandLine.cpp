/*
 * Splits the process's command line the way the system does, and runs the update with the options
 * parsed from it.
 */
#include <windows.h>
#include <shellapi.h>

#include "win32/app/CommandLine.h"

#include "core/run/RunOptions.h"
#include "win32/app/UpdateRun.h"
#include "win32/system/Owners.h"

namespace velkast {

std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    int count = 0;
    // The array from CommandLineToArgvW is owned and freed by LocalArguments. If it is null, the
    // result is an empty list.
    const LocalArguments split(CommandLineToArgvW(commandLine.c_str(), &count));
    if (!split) {
        return arguments;
    }
    // Starting at 1 skips the program's own path.
    for (int i = 1; i < count; ++i) {
        arguments.emplace_back(split.get()[i]);
    }
    return arguments;
}

int RunProgram(HINSTANCE instance, CopyJob& job) {
    const std::wstring commandLine = GetCommandLineW();
    return RunUpdate(instance, job, ParseRunOptions(CommandLineArguments(commandLine)), commandLine);
}

}  // namespace velkast
