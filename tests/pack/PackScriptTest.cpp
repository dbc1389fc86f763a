// velkast-pack's Update.up, byte for byte, for small trees and descriptions,
// and the package laid out around it.

#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "PackSandbox.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// One expected Update.up: the files made in the sandbox, the description if any, extra
// command-line arguments, and the exact script bytes and exit status expected back.
struct ScriptCase {
    const char* name;
    std::vector<std::wstring> tree;  // files below the sandbox
    std::wstring description;        // pack.ini, when not empty
    std::vector<std::wstring> args;  // besides the description and --output
    std::string script;              // Update.up as written
    // Exit status expected; the script is compared even when it is not zero.
    int status = 0;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const ScriptCase& test, std::ostream* out) {
    *out << test.name;
}

const std::vector<ScriptCase> kScripts = {
    {"OneBlockFromTheCommandLine",
     {L"new/app.exe"},
     L"",
     {L"--key", L"Software\\Example\\App", L"--mode", L"optional", L"--folder", L"files", L"--source",
      L"new"},
     "[Update]\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\App\r\n"
     "None\r\n"
     "0\r\n"
     "-\r\n"
     "%Root%\\files\\\r\n"
     "app.exe\r\n"},

    {"FilesOfAFolderByNameThenItsFolders",
     {L"texts/Report.txt", L"new/b.dat", L"new/a.dat", L"new/sub/z.dat", L"new/sub/deeper/y.dat",
      L"new/sub/a.dat", L"new/A/x.dat"},
     L"[package]\n"
     L"include = texts\n"
     L"[block]\n"
     L"key = Software\\Example\\App\n"
     L"mode = required\n"
     L"check = 1,a.dat\n"
     L"message = The application is not installed.\n"
     L"folder = data/new\n"
     L"source = new\n",
     {},
     "[Update]\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\App\r\n"
     "1,a.dat\r\n"
     "1\r\n"
     "The application is not installed.\r\n"
     "%Root%\\data\\new\\\r\n"
     "a.dat\r\n"
     "b.dat\r\n"
     "A\\x.dat\r\n"
     "sub\\a.dat\r\n"
     "sub\\z.dat\r\n"
     "sub\\deeper\\y.dat\r\n"},

    // Shift-JIS, trail bytes 0x5C included: the updater decodes the script
    // before it looks for backslashes.
    {"JapaneseInCodePage932",
     {L"texts/Report.txt", L"texts/案内.txt", L"new/表示.txt", L"new/新機能/ビューア.txt"},
     L"\uFEFF[package]\r\n"
     L"title = 案内\r\n"
     L"launch = 案内.txt\r\n"
     L"include = texts\r\n"
     L"[block]\r\n"
     L"key = Software\\ソフト\r\n"
     L"check = none\r\n"
     L"mode = required\r\n"
     L"message = 表示\r\n"
     L"folder = ソフト\r\n"
     L"source = new\r\n",
     {},
     "[\x88\xC4\x93\xE0]\x88\xC4\x93\xE0.txt\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\\x83\x5C\x83\x74\x83\x67\r\n"
     "None\r\n"
     "1\r\n"
     "\x95\x5C\x8E\xA6\r\n"
     "%Root%\\\x83\x5C\x83\x74\x83\x67\\\r\n"
     "\x95\x5C\x8E\xA6.txt\r\n"
     "\x90\x56\x8B\x40\x94\x5C\\\x83\x72\x83\x85\x81\x5B\x83\x41.txt\r\n",
     1},  // "check = none" in a required block

    // The post-process block stands before every block, so that the updater
    // reads and checks it whatever the blocks decide.
    {"CommentsBlocksAndPostProcessItem",
     {L"texts/Report.txt", L"texts/guide.txt", L"texts/tools/after.exe", L"app/app.exe", L"extra/extra.txt"},
     L"# the description's own comment\n"
     L"[package]\n"
     L"title = Guide\n"
     L"launch = guide.txt\n"
     L"include = texts\n"
     L"comment = version 2\n"
     L"[postprocess]\n"
     L"comment = after the copy\n"
     L"item = tools/after.exe\n"
     L"[block]\n"
     L"comment = the application\n"
     L"comment =\n"
     L"key = Software\\Example\\App\n"
     L"check = 1,app.exe\n"
     L"mode = exclusive\n"
     L"folder = app\\\n"
     L"source = app\n"
     L"[block]\n"
     L"key = Software\\Example\\Extra\n"
     L"mode = 7\n"
     L"folder =\n"
     L"source = extra\n",
     {},
     "[Guide]guide.txt\r\n"
     "// version 2\r\n"
     "\r\n"
     "// after the copy\r\n"
     "[SetPostProc]\r\n"
     "%Root%\\tools\\after.exe\r\n"
     "\r\n"
     "// the application\r\n"
     "//\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\App\r\n"
     "1,app.exe\r\n"
     "2\r\n"
     "-\r\n"
     "%Root%\\app\\\r\n"
     "app.exe\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\Extra\r\n"
     "None\r\n"
     "7\r\n"
     "-\r\n"
     "%Root%\\\r\n"
     "extra.txt\r\n"},

    // Folders of the disk are written alike for both builds.
    {"LocalFoldersWithBackslashes",
     {L"texts/docs/Report.txt", L"src/new/app/app.exe"},
     L"[package]\n"
     L"include = texts\\docs\n"
     L"[block]\n"
     L"key = Software\\Example\\App\n"
     L"mode = optional\n"
     L"folder = files\n"
     L"source = src\\new\\app\n",
     {},
     "[Update]\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\App\r\n"
     "None\r\n"
     "0\r\n"
     "-\r\n"
     "%Root%\\files\\\r\n"
     "app.exe\r\n"},

    {"CommandLineReplacesValuesOfTheOnlyBlock",
     {L"texts/Report.txt", L"new/app.exe", L"newer/app.exe", L"texts/readme.txt"},
     L"[package]\n"
     L"include = texts\n"
     L"[block]\n"
     L"key = Software\\Example\\App\n"
     L"mode = optional\n"
     L"folder = files\n"
     L"source = new\n",
     {L"--mode", L"required", L"--message", L"  Install the application first.  ", L"--check",
      L"0,app.exe,app64.exe", L"--launch", L"readme.txt"},
     "[Update]readme.txt\r\n"
     "\r\n"
     "[SetParamter]\r\n"
     "Software\\Example\\App\r\n"
     "0,app.exe,app64.exe\r\n"
     "1\r\n"
     "Install the application first.\r\n"
     "%Root%\\files\\\r\n"
     "app.exe\r\n"},
};

// No fixture state: each parameter builds its own Sandbox inside the test.
class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, WriteTheseBytes) {
    const ScriptCase& test = GetParam();
    // Made per test, so the trees of different cases never meet.
    Sandbox sandbox;
    for (const std::wstring& file : test.tree) {
        // Each file holds its own relative name in UTF-8, so no two sources have the same bytes.
        sandbox.File(file, Utf8(file));
    }
    // --output comes first, so the loop below always has a previous argument to look at; pkg does
    // not exist before the run.
    std::vector<std::wstring> args = {L"--output", sandbox.Text(L"pkg")};
    if (!test.description.empty()) {
        // The description becomes a path argument only when the case has one;
        // OneBlockFromTheCommandLine runs on command-line values alone.
        sandbox.Description(L"pack.ini", test.description);
        args.push_back(sandbox.Text(L"pack.ini"));
    }
    for (const std::wstring& arg : test.args) {
        // Folders of the command line are relative to the current folder.
        const bool folder = !args.empty() && (args.back() == L"--source");
        args.push_back(folder ? sandbox.Text(arg) : arg);
    }
    const CommandResult result = sandbox.Pack(args);
    // stderr is printed on failure to show why the status differs.
    EXPECT_EQ(result.status, test.status) << Utf8(result.err);
    // A script never written reads as "<missing>" and fails here with that value; stdout is
    // printed alongside.
    EXPECT_EQ(sandbox.Read(L"pkg/Update.up"), test.script) << Utf8(result.out);
}

// Names each instance after its case, such as Pack/Scripts.WriteTheseBytes/JapaneseInCodePage932.
INSTANTIATE_TEST_SUITE_P(Pack, Scripts, ::testing::ValuesIn(kScripts), [](const auto& test) {
    return std::string(test.param.name);
});

// Every file of the package is where its script line says, byte for byte
// and with its time, beside the program file and the package's own texts.
TEST(PackLayout, FilesUnderTheirFoldersWithTheirBytes) {
    Sandbox sandbox;
    sandbox.File(L"texts/Report.txt", "report\r\n");
    // Contents gives binary bodies of fixed sizes, unlike the short name-only files of the script
    // cases.
    sandbox.File(L"texts/docs/新機能.txt", Contents(300, 1));
    sandbox.File(L"new/viewer.exe", Contents(70000, 2));
    sandbox.File(L"new/data/constellations/ja.dat", Contents(123, 3));
    // An empty source must still be copied and listed.
    sandbox.File(L"new/data/empty.dat", "");
    sandbox.File(L"plugins/comet.dll", Contents(4567, 4));
    // Times long past, which each copy keeps.
    for (const wchar_t* file :
         {L"tool/Velkast.exe", L"texts/Report.txt", L"texts/docs/新機能.txt", L"new/viewer.exe",
          L"new/data/constellations/ja.dat", L"new/data/empty.dat", L"plugins/comet.dll"}) {
        // Every source, the program file included, is moved 24 * 1000 hours back, so a copy
        // stamped with the time of packing would differ from its source below.
        const std::filesystem::path path = sandbox.Path(file);
        std::filesystem::last_write_time(
            path, std::filesystem::last_write_time(path) - std::chrono::hours(24 * 1000));
    }
    // texts goes to the package root, the post-process item names a file inside it with a
    // backslashed path, and the two blocks go to files and plugins.
    sandbox.Description(L"pack.ini",
                        L"[package]\n"
                        L"include = texts\n"
                        L"[postprocess]\n"
                        L"item = docs\\新機能.txt\n"
                        L"[block]\n"
                        L"key = Software\\Hoshizora\\Viewer\n"
                        L"check = 1,viewer.exe\n"
                        L"mode = required\n"
                        L"message = -\n"
                        L"folder = files\n"
                        L"source = new\n"
                        L"[block]\n"
                        L"key = Software\\Hoshizora\\Viewer\\Plugins\n"
                        L"mode = optional\n"
                        L"folder = plugins\n"
                        L"source = plugins\n");
    // -o is the short form of --output; out does not exist before the run.
    const CommandResult result = sandbox.Pack({sandbox.Text(L"pack.ini"), L"-o", sandbox.Text(L"out/pkg")});
    ASSERT_EQ(result.status, 0) << Utf8(result.err);
    EXPECT_EQ(result.err, L"");
    // Ten files in code-unit order: the texts at the root, new under files, plugins under plugins,
    // plus the program file, the script, the manifest and the marker.
    EXPECT_EQ(sandbox.Files(L"out/pkg"),
              (std::vector<std::wstring>{L"Report.txt", L"Update.sha256", L"Update.up", L"Velkast.exe",
                                         L"docs/新機能.txt", L"files/data/constellations/ja.dat",
                                         L"files/data/empty.dat", L"files/viewer.exe", L"plugins/comet.dll",
                                         L"velkast-pack.txt"}));
#ifndef _WIN32
    // The manifest holds every other file, as sha256sum reads it.
    const std::string check =
        "cd '" + sandbox.Path(L"out/pkg").string() +
        "' && sha256sum --quiet --strict -c Update.sha256 && test \"$(wc -l <Update.sha256)\" = 9";
    // Passes only when every listed file matches its digest and the manifest has nine lines, the
    // count of the package's other files.
    EXPECT_EQ(std::system(check.c_str()), 0);
#endif
    // The program file is copied exactly as the sandbox made it.
    EXPECT_EQ(sandbox.Read(L"out/pkg/Velkast.exe"), Sandbox::kProgram);
    EXPECT_EQ(sandbox.Read(L"out/pkg/velkast-pack.txt"), MarkerText());
    const std::pair<const wchar_t*, const wchar_t*> copies[] = {
        {L"out/pkg/Report.txt", L"texts/Report.txt"},
        {L"out/pkg/docs/新機能.txt", L"texts/docs/新機能.txt"},
        {L"out/pkg/files/viewer.exe", L"new/viewer.exe"},
        {L"out/pkg/files/data/constellations/ja.dat", L"new/data/constellations/ja.dat"},
        {L"out/pkg/files/data/empty.dat", L"new/data/empty.dat"},
        {L"out/pkg/plugins/comet.dll", L"plugins/comet.dll"},
    };
    // Each copy must match its source both in bytes and in last write time.
    for (const auto& [copy, source] : copies) {
        EXPECT_EQ(sandbox.Read(copy), sandbox.Read(source)) << Utf8(copy);
        EXPECT_EQ(std::filesystem::last_write_time(sandbox.Path(copy)),
                  std::filesystem::last_write_time(sandbox.Path(source)))
            << Utf8(copy);
    }
    // The program file keeps its time too, though no row of the table above lists it.
    EXPECT_EQ(std::filesystem::last_write_time(sandbox.Path(L"out/pkg/Velkast.exe")),
              std::filesystem::last_write_time(sandbox.Path(L"tool/Velkast.exe")));
    // Nothing is left beside the package.
    EXPECT_EQ(sandbox.Files(L"out").size(), 10u);
    // The summary names the output as the test wrote it and counts all ten files, script and
    // manifest included.
    EXPECT_NE(result.out.find(L"wrote " + sandbox.Text(L"out/pkg") + L": 10 files, "), std::wstring::npos)
        << Utf8(result.out);
}

}  // namespace
}  // namespace velkast::pack::testing
