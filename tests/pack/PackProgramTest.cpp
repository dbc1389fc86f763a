// The updater that velkast-pack ships: a Windows program file whose version
// resource names Velkast, read as bytes on both builds, signed or not.

#include <gtest/gtest.h>

#include <string>

#include "PackSandbox.h"
#include "ProgramImage.h"
#include "tools/pack/PackProgram.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// Each case reads its bytes with ReadProgramFile and checks three results: whether they count as a
// program, the ProductName string, and the signature flag. The "no PE header" bytes are built with
// an explicit length of 13 because the literal holds NULs: "MZ" (2) + "\x90\0\x03\0" (4) +
// "program" (7). Without the length, the constructor would stop at the first NUL and keep only
// "MZ\x90". "cut short" keeps the first 0x260 bytes of the Velkast image. They still read as a
// program, but no strings come back.
TEST(PackProgram, ReadsTheVersionResourceAndTheSignaturesPlace) {
    const struct {
        const char* name;
        std::string bytes;
        bool isProgram;
        std::wstring product;  // empty: none
        bool isSigned;
    } cases[] = {
        {"Velkast", VelkastImage(), true, L"Velkast", false},
        {"signed", VelkastImage(true), true, L"Velkast", true},
        {"32-bit", ProgramImage({{{L"ProductName", L"Velkast"}}, false, false}), true, L"Velkast", false},
        {"another program", ProgramImage({{{L"ProductName", L"Other Setup"}}, true}), true, L"Other Setup",
         true},
        {"no version resource", ProgramImage({}), true, L"", false},
        {"no PE header", std::string("MZ\x90\0\x03\0program", 13), false, L"", false},
        {"cut short", VelkastImage().substr(0, 0x260), true, L"", false},
        {"text", "not a program", false, L"", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const ProgramFile program = ReadProgramFile(test.bytes);
        EXPECT_EQ(program.isProgram, test.isProgram);
        // A missing ProductName gives end(). The next line maps that to an empty string, so cases
        // without a product compare against L"".
        const auto product = program.strings.find(L"ProductName");
        EXPECT_EQ(product == program.strings.end() ? std::wstring() : product->second, test.product);
        EXPECT_EQ(program.isSigned, test.isSigned);
    }
    // ProductVersion is checked once, outside the table, since only the Velkast image is expected
    // to carry "9.8.7".
    EXPECT_EQ(ReadProgramFile(VelkastImage()).strings.at(L"ProductVersion"), L"9.8.7");
}

// One run of velkast-pack with a given updater program. A status of 0 is checked through out, and
// any other status through err.
struct UpdaterCase {
    const char* name;
    std::string bytes;
    int status;
    // Compared with the first line of stdout that follows "updater: " and the program's path.
    std::wstring out;  // the report's first line, after the program's path
    // Compared with stderr after the program's path, which is followed by the "nothing written"
    // line.
    std::wstring err;  // after it
};

TEST(PackProgram, OnlyVelkastIsShipped) {
    const UpdaterCase cases[] = {
        {"unsigned", VelkastImage(), 0, L": Velkast 9.8.7, not signed\n", L""},
        {"signed", VelkastImage(true), 0, L": Velkast 9.8.7, signed (Authenticode)\n", L""},
        {"another program", ProgramImage({{{L"ProductName", L"Other Setup"}}}), 2, L"",
         L": error: is not Velkast: its version resource names the product \"Other Setup\"; give the "
         L"updater's "
         L"Velkast.exe with --velkast PATH\n"},
        {"no version resource", ProgramImage({}), 2, L"",
         L": error: has no version resource that names its product, as every build of Velkast has: give the "
         L"updater's Velkast.exe with --velkast PATH\n"},
        {"not a program", "MZ", 2, L"", L": error: is not a Windows program file\n"},
    };
    for (const UpdaterCase& test : cases) {
        SCOPED_TRACE(test.name);
        Sandbox sandbox;
        sandbox.File(L"texts/Report.txt");
        sandbox.File(L"new/app.exe");
        // Only the updater's bytes vary between cases. The report text and the app are created
        // with one argument, so they are the same in every run.
        sandbox.File(L"program/Velkast.exe", test.bytes);
        const CommandResult result =
            sandbox.Pack({L"--key", L"Software\\Example\\App", L"--mode", L"optional", L"--folder", L"files",
                          L"--source", sandbox.Text(L"new"), L"--include", sandbox.Text(L"texts"),
                          L"--velkast", sandbox.Text(L"program/Velkast.exe"), L"-o", sandbox.Text(L"pkg")});
        EXPECT_EQ(result.status, test.status);
        const std::wstring program = sandbox.Text(L"program/Velkast.exe");
        if (test.status == 0) {
            // substr up to find('\n') + 1 keeps the first line with its newline. If there is no
            // newline, npos + 1 wraps to 0 and the empty string fails the comparison.
            EXPECT_EQ(result.out.substr(0, result.out.find(L'\n') + 1), L"updater: " + program + test.out);
            EXPECT_EQ(result.err, L"");
        } else {
            // A refusal must put nothing else on stderr: the path, the case's message and the
            // closing line, in that order.
            EXPECT_EQ(result.err, program + test.err + L"velkast-pack: nothing written\n");
        }
    }
}

}  // namespace
}  // namespace velkast::pack::testing
