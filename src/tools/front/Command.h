#pragma once
// What a tool's command gives back, apart from the process, and the exit
// statuses that velkast-check and velkast-pack share.

#include <string>

namespace velkast::front {

// 0: done (accepted, or written) without warnings; 1: done with warnings.
constexpr int kDone = 0;
constexpr int kWarnings = 1;
// Refused: velkast-check's script would be refused; velkast-pack wrote nothing.
constexpr int kRefused = 2;
// A usage error (EX_USAGE).
constexpr int kUsageError = 64;

// The exit status and the texts for standard output and standard error.
struct CommandResult {
    int status = kDone;
    std::wstring out;
    std::wstring err;
};

}  // namespace velkast::front
