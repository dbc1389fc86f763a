/*
 * Reads a tool's arguments in one pass against its option table. Flag turns a plain setter into an
 * option that never reports a problem, and WithValue keeps the caller's taker as it is.
 * ReadCommandLine gives each operand to the operand callback and each option to its taker. It
 * stops at the first Problem, which UsageError turns into the result, and it answers --help and
 * --version as soon as it meets them.
 */
#include "tools/front/CommandLine.h"

#include <algorithm>

#include "VelkastVersion.h"

namespace velkast::front {

Option Flag(std::vector<std::wstring> names, std::function<void()> set) {
    return Option{std::move(names), false,
                  [set = std::move(set)](const std::wstring&, const std::optional<std::wstring>&) -> Problem {
                      set();
                      return std::nullopt;
                  }};
}

Option WithValue(
    std::vector<std::wstring> names,
    std::function<Problem(const std::wstring& name, const std::optional<std::wstring>& value)> take) {
    return Option{std::move(names), true, std::move(take)};
}

std::optional<CommandResult> ReadCommandLine(
    const Tool& tool,
    const std::vector<std::wstring>& args,
    const std::vector<Option>& options,
    const std::function<Problem(const std::wstring& operand)>& operand) {
    const auto named = [&](const std::wstring& name) {
        return std::find_if(options.begin(), options.end(), [&](const Option& option) {
            return std::find(option.names.begin(), option.names.end(), name) != option.names.end();
        });
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        Problem problem;
        // An argument is an operand after "--", when it is empty, when it does not begin with "-",
        // or when it is "-" alone.
        if (optionsEnded || arg.empty() || arg[0] != L'-' || arg == L"-") {
            problem = operand(arg);
        } else if (arg == L"--") {
            optionsEnded = true;
        } else if (arg == L"--help" || arg == L"-h") {
            return CommandResult{kDone, tool.usage, L""};
        } else if (arg == L"--version") {
            return CommandResult{kDone, tool.name + L" " VELKAST_VERSION L"\n", L""};
        } else {
            // Only a name beginning with "--" is split at "=". "--output=a.txt" gives the name
            // "--output" and the value "a.txt", and "--output=" gives an empty value. "-o=x" is
            // looked up whole and so is unknown.
            const std::size_t equals = arg.compare(0, 2, L"--") == 0 ? arg.find(L'=') : std::wstring::npos;
            const std::wstring name = arg.substr(0, equals);
            const auto option = named(name);
            // A flag written with "=value" counts as unknown, and the message quotes the whole
            // argument.
            if (option == options.end() || (equals != std::wstring::npos && !option->takesValue)) {
                problem = L"unknown option " + arg;
            } else if (!option->takesValue) {
                problem = option->take(name, std::nullopt);
            } else if (equals != std::wstring::npos) {
                problem = option->take(name, arg.substr(equals + 1));
            } else {
                // The next argument is taken as the value whatever it is, even "--help" or "--",
                // and ++i keeps it from being read again. At the end of the arguments the taker
                // gets none and decides the problem itself.
                problem = option->take(name, i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt);
            }
        }
        if (problem) {
            return UsageError(tool, *problem);
        }
    }
    return std::nullopt;
}

CommandResult UsageError(const Tool& tool, const std::wstring& message) {
    return CommandResult{kUsageError, L"",
                         tool.name + L": " + message + L"\nTry '" + tool.name + L" --help'.\n"};
}

}  // namespace velkast::front
