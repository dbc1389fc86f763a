#pragma once
// The command line of a tool, read against its table of options. Both tools
// read theirs alike:
// - the arguments are read in order, and the first problem is the usage error;
// - "--help" (or "-h") and "--version" answer at once, wherever they stand;
// - a flag is its name alone; an option with a value takes it after "=" in
//   the same argument ("--name=value") or as the next argument, whatever it is;
// - "--" ends the options: every argument after it is an operand, as is any
//   argument that does not begin with "-", and "-" alone.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/front/Command.h"

namespace velkast::front {

struct Tool {
    std::wstring name;   // as its messages begin: "velkast-check"
    std::wstring usage;  // what --help prints
};

// What an option or operand makes of what it is given: none when it is
// taken, or the message of a usage error.
using Problem = std::optional<std::wstring>;

struct Option {
    std::vector<std::wstring> names;  // as written: "--output", "-o"
    bool takesValue = false;
    // Called with the name as given and, for an option with a value, the
    // value: none when the arguments end before it.
    std::function<Problem(const std::wstring& name, const std::optional<std::wstring>& value)> take;
};

// An option without a value.
Option Flag(std::vector<std::wstring> names, std::function<void()> set);
// An option with a value.
Option WithValue(
    std::vector<std::wstring> names,
    std::function<Problem(const std::wstring& name, const std::optional<std::wstring>& value)> take);

// Reads the arguments. The answer to --help or --version, or a usage error;
// none when the tool goes on to run.
std::optional<CommandResult> ReadCommandLine(
    const Tool& tool,
    const std::vector<std::wstring>& args,
    const std::vector<Option>& options,
    const std::function<Problem(const std::wstring& operand)>& operand);

// "velkast-check: MESSAGE" and the hint to --help, on standard error.
CommandResult UsageError(const Tool& tool, const std::wstring& message);

}  // namespace velkast::front
