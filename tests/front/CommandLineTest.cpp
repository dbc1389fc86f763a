/*
 * Tests ReadCommandLine with one flag, one option that takes a value under two names, and an
 * operand callback. One test checks the order in which options and operands are handled. The other
 * checks the answers for help, version and usage errors. Read writes each handled item into one
 * space-separated string, so each case compares a single text. The operand "bad" and a missing
 * value both become problems, which lets the cases show that the first problem stops the reading.
 */
#include "tools/front/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VelkastVersion.h"
#include "tools/front/Utf8.h"

namespace velkast::front {
namespace {

// --help and -h must print this usage text unchanged on standard output.
const Tool kTool{L"tool", L"usage: tool [--flag] [--value VALUE] OPERAND...\n"};

// What a read of the arguments answered, and what the options and operands
// took, in order.
struct Reading {
    // Empty when the reading ran to its end; set for help, version and usage errors.
    std::optional<CommandResult> answer;
    std::wstring taken;
};

Reading Read(const std::vector<std::wstring>& args) {
    Reading reading;
    const auto note = [&](const std::wstring& what) {
        // Items are joined by single spaces: "--flag" then "a" gives "flag [a]".
        reading.taken += (reading.taken.empty() ? L"" : L" ") + what;
    };
    const std::vector<Option> options = {
        Flag({L"--flag"}, [&] { note(L"flag"); }),
        WithValue({L"--value", L"-v"},
                  [&](const std::wstring& name, const std::optional<std::wstring>& value) {
                      // No value arrives when the name is the last argument; the message names the
                      // spelling used, "--value" or "-v".
                      if (!value) {
                          return Problem(name + L" needs a value");
                      }
                      note(name + L"=" + *value);
                      return Problem();
                  }),
    };
    reading.answer = ReadCommandLine(kTool, args, options, [&](const std::wstring& operand) {
        if (operand == L"bad") {
            return Problem(L"no bad operands");
        }
        // Operands are bracketed, so an empty operand still shows, as "[]".
        note(L"[" + operand + L"]");
        return Problem();
    });
    return reading;
}

TEST(CommandLine, OptionsAndOperandsAreTakenInOrder) {
    const struct {
        std::vector<std::wstring> args;
        std::wstring taken;
    } cases[] = {
        {{}, L""},
        {{L"a", L"--flag", L"--value", L"x", L"--value=y=z", L"-v", L"", L"b"},
         L"[a] flag --value=x --value=y=z -v= [b]"},
        // The next argument is the value, whatever it looks like.
        {{L"--value", L"--flag", L"-v", L"-"}, L"--value=--flag -v=-"},
        {{L"--value="}, L"--value="},
        // "-" alone is an operand; after "--", everything is.
        {{L"-", L"--", L"--flag", L"--help", L"--", L"-x"}, L"[-] [--flag] [--help] [--] [-x]"},
        {{L""}, L"[]"},
    };
    for (const auto& c : cases) {
        const Reading reading = Read(c.args);
        // No answer means the reading went on to the end; on failure the taken text is printed in
        // UTF-8.
        EXPECT_FALSE(reading.answer) << ToUtf8(c.taken);
        EXPECT_EQ(reading.taken, c.taken);
    }
}

// The first problem ends the reading; --help and --version answer at once.
TEST(CommandLine, AnswersHelpVersionAndTheFirstUsageError) {
    // --version prints the tool's name, the version and a newline.
    const std::wstring version = L"tool " VELKAST_VERSION L"\n";
    const struct {
        std::vector<std::wstring> args;
        int status;
        std::wstring out;
        std::wstring message;  // of the usage error
    } cases[] = {
        {{L"a", L"--help", L"--bogus"}, 0, kTool.usage, L""},
        {{L"-h"}, 0, kTool.usage, L""},
        {{L"--flag", L"--version", L"--help"}, 0, version, L""},
        {{L"--bogus", L"--help"}, kUsageError, L"", L"unknown option --bogus"},
        {{L"--bogus=1"}, kUsageError, L"", L"unknown option --bogus=1"},
        {{L"-x"}, kUsageError, L"", L"unknown option -x"},
        // A flag takes no value, and only long names take one after "=".
        {{L"--flag=1"}, kUsageError, L"", L"unknown option --flag=1"},
        {{L"--help=1"}, kUsageError, L"", L"unknown option --help=1"},
        {{L"-v=x"}, kUsageError, L"", L"unknown option -v=x"},
        {{L"a", L"--value"}, kUsageError, L"", L"--value needs a value"},
        {{L"-v"}, kUsageError, L"", L"-v needs a value"},
        {{L"a", L"bad", L"--version"}, kUsageError, L"", L"no bad operands"},
    };
    for (const auto& c : cases) {
        const Reading reading = Read(c.args);
        // ASSERT stops the test at the first case without an answer; its first argument identifies
        // the case.
        ASSERT_TRUE(reading.answer) << ToUtf8(c.args[0]);
        EXPECT_EQ(reading.answer->status, c.status);
        EXPECT_EQ(reading.answer->out, c.out);
        // A usage error goes to standard error, prefixed with the tool's name and followed by a
        // pointer to --help; help and version write nothing there.
        EXPECT_EQ(reading.answer->err,
                  c.message.empty() ? L"" : L"tool: " + c.message + L"\nTry 'tool --help'.\n");
    }
}

}  // namespace
}  // namespace velkast::front
