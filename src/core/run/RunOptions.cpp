/*
 * Reads the command line into a run mode and a log path. It reads every argument even after a
 * mistake, and records only the first mistake it meets.
 */
#include "core/run/RunOptions.h"

#include "core/base/AsciiText.h"

namespace velkast {
namespace {

// The argument is the switch of this name: "/" or "-" and the name in any case.
bool IsSwitch(const std::wstring& argument, const std::wstring& name) {
    // The name must follow the sign exactly: "/quiet" matches, but "/quietly" and "//quiet" do
    // not.
    return !argument.empty() && (argument[0] == L'/' || argument[0] == L'-') &&
           SameIgnoringAsciiCase(std::wstring_view(argument).substr(1), name);
}

bool LooksLikeSwitch(const std::wstring& argument) {
    return !argument.empty() && (argument[0] == L'/' || argument[0] == L'-');
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::wstring>& arguments) {
    RunOptions options;
    bool quiet = false;
    bool passive = false;
    // Only the first problem is told.
    const auto problem = [&](std::wstring text) {
        if (!options.problem) {
            options.problem = std::move(text);
        }
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (IsSwitch(argument, L"quiet")) {
            quiet = true;
        } else if (IsSwitch(argument, L"passive")) {
            passive = true;
        } else if (IsSwitch(argument, L"log")) {
            // A /log at the end has no name to take. Otherwise the next argument is used as the
            // name, even when it starts with a slash.
            if (i + 1 == arguments.size()) {
                problem(L"\"" + argument + L"\" without a file name");
            } else {
                options.logPath = arguments[++i];
            }
        } else if (LooksLikeSwitch(argument)) {
            problem(L"unknown switch \"" + argument + L"\"");
        } else {
            problem(L"unexpected argument \"" + argument + L"\"");
        }
    }
    // Giving both switches is a problem, yet the mode still resolves to Quiet below.
    if (quiet && passive) {
        problem(L"/quiet and /passive together");
    }
    // With neither switch the mode is Interactive.
    options.mode = quiet ? RunMode::Quiet : passive ? RunMode::Passive : RunMode::Interactive;
    return options;
}

}  // namespace velkast
