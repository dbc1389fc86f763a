// velkast-pack's command line, its report of the checker's plan, the
// replacement of a package, and its text rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PackSandbox.h"
#include "VelkastVersion.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// Two blocks take files from the same source folder, new. The first is required and has a check
// list naming app.exe and a message. The second is optional and has neither, which the plan below
// reports as not checked.
const std::wstring kDescription =
    L"[package]\n"
    L"include = texts\n"
    L"[block]\n"
    L"key = Software\\Example\\App\n"
    L"check = 1,app.exe\n"
    L"mode = required\n"
    L"message = Not installed.\n"
    L"folder = files\n"
    L"source = new\n"
    L"[block]\n"
    L"key = Software\\Example\\Other\n"
    L"mode = optional\n"
    L"folder = files\n"
    L"source = new\n";

// Each test gets a fresh sandbox with a report text, new/app.exe and the description written
// before it runs.
class PackCommand : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.File(L"texts/Report.txt", "report");
        // "new app" is 7 bytes, the size the plan reports for each file line.
        sandbox.File(L"new/app.exe", "new app");
        sandbox.Description(L"pack.ini", kDescription);
    }

    // Puts the description, -o and the output folder in front of the given arguments, so a test
    // passes only its extra options; args is a copy, so the caller's vector is untouched.
    CommandResult Pack(std::vector<std::wstring> args) {
        args.insert(args.begin(), {sandbox.Text(L"pack.ini"), L"-o", sandbox.Text(L"pkg")});
        return sandbox.Pack(args);
    }

    Sandbox sandbox;
};

struct UsageCase {
    const char* name;
    std::vector<std::wstring> args;
    std::wstring message;
};

// Every usage error must give kUsageError, nothing on standard output, and exactly one error line
// followed by the help hint. The "two descriptions" case has no -o, yet its expected error is
// about the descriptions, so that check wins over the missing output.
TEST(PackUsage, ErrorsSayWhat) {
    const UsageCase cases[] = {
        {"no output", {L"pack.ini"}, L"--output FOLDER names the package to write"},
        {"nothing to pack",
         {L"-o", L"pkg"},
         L"give a description, or the block with --key, --mode, --folder and --source"},
        {"unknown option", {L"pack.ini", L"-o", L"pkg", L"--verbose"}, L"unknown option --verbose"},
        {"value missing", {L"pack.ini", L"-o", L"pkg", L"--message"}, L"--message needs a value"},
        {"two descriptions", {L"a.ini", L"b.ini"}, L"one description at a time"},
        {"root length",
         {L"pack.ini", L"-o", L"pkg", L"--root-length=2"},
         L"--root-length needs a number from 3 to 259"},
        // The checker's own rule for its option.
        {"install root",
         {L"pack.ini", L"-o", L"pkg", L"--installdir", L"Software\\App"},
         L"--installdir needs KEY=FOLDER"},
    };
    // One sandbox serves all cases, since each is refused before anything is written.
    Sandbox sandbox;
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CommandResult result = sandbox.Pack(test.args);
        EXPECT_EQ(result.status, kUsageError);
        EXPECT_EQ(result.out, L"");
        EXPECT_EQ(result.err, L"velkast-pack: " + test.message + L"\nTry 'velkast-pack --help'.\n");
    }
}

// --help and --version answer alone, wherever they stand, and write nothing.
TEST_F(PackCommand, HelpAndVersionWriteNothing) {
    // VELKAST_VERSION sits between two wide literals and is joined with them at compile time, so
    // it must be a string literal.
    const std::wstring version = L"velkast-pack " VELKAST_VERSION L"\n";
    const struct {
        const char* name;
        std::vector<std::wstring> args;
        std::wstring firstLine;
    } cases[] = {
        {"help", {L"--help"}, L"usage: velkast-pack [DESCRIPTION] --output FOLDER [options]\n"},
        {"version", {L"--version"}, version},
        {"version after a package's arguments",
         {sandbox.Text(L"pack.ini"), L"-o", sandbox.Text(L"pkg"), L"--version"},
         version},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CommandResult result = sandbox.Pack(test.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, L"");
        // Only the first line is compared: the substring up to and including the first newline. If
        // there is none, find gives npos, and npos + 1 wraps to 0, so the substring is empty and
        // the check fails.
        EXPECT_EQ(result.out.substr(0, result.out.find(L'\n') + 1), test.firstLine);
        // No case creates pkg, not even when --version follows a complete package's arguments.
        EXPECT_FALSE(sandbox.Exists(L"pkg"));
    }
    // The version is all that --version prints.
    EXPECT_EQ(sandbox.Pack({L"--version"}).out, version);
    // The same arguments without --version write the package.
    EXPECT_EQ(Pack({}).status, 0);
    // The same arguments without --version succeed, so the third case answered --version alone
    // rather than failing for another reason.
    EXPECT_TRUE(sandbox.Exists(L"pkg/Update.up"));
}

// The checker's plan of the package as written, under the package's final
// name: an install root given for one key, one assumed for the other.
TEST_F(PackCommand, PrintsTheCheckersPlan) {
    // installed/app.exe lets the check list find app.exe under the given root. The key is given in
    // lower case, yet the plan shows it matched Software\Example\App.
    sandbox.File(L"installed/app.exe", "old app");
    const CommandResult result =
        Pack({L"--installdir", L"software\\example\\app=" + sandbox.Text(L"installed")});
    ASSERT_EQ(result.status, 0) << Utf8(result.err);
    // The install root the tool reports for the key that has no --installdir, taken exactly as
    // printed.
    const std::wstring assumed = L"C:\\Program Files (x86)\\Assumed root 1__________________________\\";
    // Two file lines of 7 bytes each give the total of 14 bytes. The written size is 193 plus the
    // sizes of the program, the marker text and the checksum file, which are added from their
    // actual contents.
    EXPECT_EQ(result.out,
              L"updater: " + sandbox.Text(L"tool/Velkast.exe") + L": Velkast 9.8.7, not signed\n" +
                  L"assumed install root of Software\\Example\\Other: " + assumed +
                  L" (not on this machine; every name of the check list taken as there)\n"
                  L"plan of " +
                  sandbox.Text(L"pkg/Update.up") + L", program folder " + sandbox.Text(L"pkg/") +
                  L":\n"
                  L"  launch line 1: opens nothing\n"
                  L"  block at line 3: key Software\\Example\\App, required\n"
                  L"    install root: " +
                  sandbox.Text(L"installed/") +
                  L" (HKEY_CURRENT_USER), verified by the check list\n"
                  L"    files from " +
                  sandbox.Text(L"pkg/files/") +
                  L"\n"
                  L"    line 9: " +
                  sandbox.Text(L"pkg/files/app.exe") + L" -> " + sandbox.Text(L"installed/app.exe") +
                  L", 7 bytes\n"
                  L"  block at line 11: key Software\\Example\\Other, optional\n"
                  L"    install root: " +
                  assumed +
                  L" (HKEY_CURRENT_USER), not checked (\"None\")\n"
                  L"    files from " +
                  sandbox.Text(L"pkg/files/") +
                  L"\n"
                  L"    line 17: " +
                  sandbox.Text(L"pkg/files/app.exe") + L" -> " + assumed +
                  L"app.exe, 7 bytes\n"
                  L"  total: 2 files, 14 bytes\n"
                  L"wrote " +
                  sandbox.Text(L"pkg") + L": 6 files, " +
                  std::to_wstring(193 + Sandbox::kProgram.size() + MarkerText().size() +
                                  sandbox.Read(L"pkg/Update.sha256").size()) +
                  L" bytes; Update.up has 2 blocks and 2 file lines\n");
    // A plan the checker accepts leaves standard error empty.
    EXPECT_EQ(result.err, L"");
}

// A second run without --replace is refused with status 2. With --replace the folder is rebuilt
// from scratch: stale.txt is gone, and neither the .velkast-old nor the .velkast-tmp folder is
// left beside it.
TEST_F(PackCommand, ReplacesAPackageOnlyWhenAsked) {
    ASSERT_EQ(Pack({}).status, 0);
    sandbox.File(L"pkg/stale.txt", "from before");
    sandbox.File(L"new/app.exe", "newer app");

    const CommandResult refused = Pack({});
    EXPECT_EQ(refused.status, 2);
    // The refused run left the old content in place, although the source now holds "newer app".
    EXPECT_EQ(sandbox.Read(L"pkg/files/app.exe"), "new app");

    const CommandResult replaced = Pack({L"--replace"});
    EXPECT_EQ(replaced.status, 0) << Utf8(replaced.err);
    EXPECT_EQ(sandbox.Read(L"pkg/files/app.exe"), "newer app");
    EXPECT_FALSE(sandbox.Exists(L"pkg/stale.txt"));
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-old"));
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-tmp"));
}

// A run interrupted while it wrote leaves its folder beside the target; one
// interrupted between setting the old package aside and putting the new one
// in place leaves no target. The next run cleans up and puts the old one back.
TEST_F(PackCommand, NextRunRecoversFromAnInterruptedOne) {
    // Both leftover folders carry the marker text, so the tool treats them as its own; a staging
    // folder without it is refused as foreign, as PackOutputTest shows.
    for (const wchar_t* folder : {L"pkg.velkast-tmp/", L"pkg.velkast-old/"}) {
        sandbox.File(folder + std::wstring(kMarkerFileName), MarkerText());
    }
    sandbox.File(L"pkg.velkast-tmp/Update.up", "half");
    sandbox.File(L"pkg.velkast-old/Update.up", "the package before");
    // The run removes the staging folder and puts the old package back as pkg. Because pkg then
    // exists and --replace was not given, it refuses; the order of the notes on standard error
    // follows these steps.
    const CommandResult result = Pack({});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, L"");
    EXPECT_EQ(result.err, sandbox.Text(L"pkg.velkast-tmp") +
                              L": note: removed, left by an interrupted run\n" + sandbox.Text(L"pkg") +
                              L": note: put back, set aside by an interrupted run\n" + sandbox.Text(L"pkg") +
                              L": error: exists: give --replace to replace it\n"
                              L"velkast-pack: nothing written\n");
    // What was put back is the package that had been set aside, not the half-written one.
    EXPECT_EQ(sandbox.Read(L"pkg/Update.up"), "the package before");
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-tmp"));
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-old"));
}

TEST_F(PackCommand, ARefusedPlanIsShownAndNothingWritten) {
    // check = 0 makes the checker refuse this block.
    sandbox.Description(L"pack.ini",
                        L"[package]\ninclude = texts\n"
                        L"[block]\nkey = Software\\Example\\App\ncheck = 0\nmode = required\n"
                        L"message = Not installed.\nfolder = files\nsource = new\n");
    const CommandResult result = Pack({});
    EXPECT_EQ(result.status, 2);
    // The plan as far as the updater gets, and the checker's refusal at the block's message line.
    EXPECT_NE(result.out.find(L"  block at line 3: key Software\\Example\\App, required\n"),
              std::wstring::npos)
        << Utf8(result.out);
    EXPECT_EQ(result.err.find(sandbox.Text(L"pkg/Update.up") + L":5: error: "), 0u) << Utf8(result.err);
    // A refused plan leaves no package folder at all.
    EXPECT_FALSE(sandbox.Exists(L"pkg"));
}

// A description that is not UTF-8 is refused with the reason, not read as
// text it is not.
TEST(PackDescriptionEncoding, OnlyUtf8IsRead) {
    // Each case uses its own sandbox and a description written as raw bytes, so the tool sees
    // exactly these bytes.
    const struct {
        const char* name;
        std::string bytes;
        std::wstring message;  // after the description's name
    } cases[] = {
        {"Shift-JIS", "[package]\ntitle = \x88\xC4\x93\xE0\n",
         L":2: error: the description is not UTF-8: this line holds bytes that UTF-8 has not, as a text "
         L"saved "
         L"in Shift-JIS has; save the description as UTF-8\n"},
        {"UTF-16", std::string("\xFF\xFE[\0p\0", 6),
         L": error: the description is UTF-16: save it as UTF-8\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Sandbox sandbox;
        sandbox.File(L"pack.ini", test.bytes);
        const CommandResult result = sandbox.Pack({sandbox.Text(L"pack.ini"), L"-o", sandbox.Text(L"pkg")});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, sandbox.Text(L"pack.ini") + test.message + L"velkast-pack: nothing written\n");
        EXPECT_FALSE(sandbox.Exists(L"pkg"));
    }
}

struct LineCase {
    std::wstring text;
    // nullopt means the line is accepted as it stands.
    std::optional<std::wstring> problem;
};

// The cases sit on the length limits. 1023 x's pass and 1024 fail. 511 'あ' pass and 512 fail, and
// the message counts 1024 bytes for those 512 characters, so each such character takes 2 bytes in
// code page 932.
TEST(PackText, ScriptLinesReadBackOrSayWhyNot) {
    const std::wstring cut = L"it is too long, ";
    const std::wstring limits =
        L" bytes in code page 932: the updater takes at most 1023 characters of a line with its line end and "
        L"1023 "
        L"bytes of a field, so it reads only the first ";
    const LineCase cases[] = {
        {L"data\\main.dat", std::nullopt},
        {L" spaces kept ", std::nullopt},
        {L"ほしぞら表示", std::nullopt},
        {std::wstring(1023, L'x'), std::nullopt},
        {std::wstring(511, L'あ'), std::nullopt},
        {L"", L"it is empty: the updater skips empty lines"},
        {L"// note", L"it reads as a comment line, which the updater skips"},
        {L"a//b", L"\"//\" starts a comment in it: the updater reads only \"a\""},
        {L"\tx", L"it begins with a TAB: the updater reads no text from such a line"},
        {L"a\tb", L"a TAB ends the updater's field in it: the updater reads only \"a\""},
        {L"a\t", L"a TAB ends the updater's field in it: the updater reads only \"a\""},
        {L"a\rb", L"it holds a line break: the updater reads only \"a\""},
        {L"a\nb", L"it holds a line break: the updater reads only \"a\""},
        {std::wstring(1024, L'x'), cut + L"1024 characters and 1024" + limits + L"1023 characters"},
        {std::wstring(512, L'あ'), cut + L"512 characters and 1024" + limits + L"511 characters"},
        {L"caf\u00E9", L"code page 932 cannot represent \"\u00E9\" (U+00E9)"},
        // Characters that come back as others: the yen sign as a backslash,
        // the wave dash as the full-width tilde.
        {L"\u00A5100",
         L"code page 932 cannot represent \"\u00A5\" (U+00A5): write \"\uFFE5\" (U+FFE5) for \"\u00A5\""},
        {L"1\u301C2",
         L"code page 932 cannot represent \"\u301C\" (U+301C): write \"\uFF5E\" (U+FF5E) for \"\u301C\""},
        // Decomposed kana that nothing composed.
        {L"\u304B\u3099", L"code page 932 cannot represent \"\u3099\" (U+3099)"},
    };
    for (const LineCase& test : cases) {
        // The trace shows at most the first 40 characters on one quoted line, so the long cases do
        // not flood the output.
        SCOPED_TRACE(Utf8(OneLineQuoted(test.text.substr(0, 40))));
        EXPECT_EQ(ScriptLineProblem(test.text), test.problem);
    }
}

// Device names are refused only as a whole base name: CONSOLE.txt and COM10 pass, while con, "Nul
// .txt" and LPT1.log fail. The message for "Nul .txt" names "Nul", so a space before the extension
// does not stop the match, and case does not matter.
TEST(PackText, WindowsNames) {
    const std::pair<std::wstring, std::optional<std::wstring>> cases[] = {
        {L"viewer.exe", std::nullopt},
        {L"CONSOLE.txt", std::nullopt},
        {L"COM10", std::nullopt},
        {L"[SetParamter]", std::nullopt},
        {L"con", L"\"con\" names a device on Windows, not a file"},
        {L"Nul .txt", L"\"Nul\" names a device on Windows, not a file"},
        {L"LPT1.log", L"\"LPT1\" names a device on Windows, not a file"},
        {L"a.", L"it ends in a space or a dot, which Windows drops from a name"},
        {L"a ", L"it ends in a space or a dot, which Windows drops from a name"},
        {L"a:b", L"the character \":\", which Windows does not allow in a name"},
        {L"a\x01", L"a control character, which Windows does not allow in a name"},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(Utf8(name));
        EXPECT_EQ(WindowsNameProblem(name), problem);
    }
}

}  // namespace
}  // namespace velkast::pack::testing
