/*
 * Tests the velkast-check command line against a fake host. Scripts come from an in-memory table,
 * relative paths are placed under C:\work, and the plan system the host makes knows only the
 * folders given with --installdir and two copies of a.txt. Each test runs RunCheckCommand and
 * checks the exit status, the text or JSON output, and which install options reached the host.
 */
#include "tools/check/CheckCommand.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CheckTables.h"
#include "tools/check/CheckFormat.h"
#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

// Files from a table; paths are made absolute below C:\work; the system
// answers the install roots it is given and a package's files.
class FakeHost : public CheckHost {
public:
    std::map<std::wstring, std::string> files;
    bool takesInstallDirs = true;
    // The install options of the last MakeSystem call, so a test can check how they were parsed.
    std::vector<InstallDirOption> given;

    bool ReadFile(const std::wstring& path, std::string& bytes, std::wstring& reason) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            reason = L"no such file";
            return false;
        }
        bytes = found->second;
        return true;
    }
    std::wstring AbsolutePath(const std::wstring& path) override {
        // A colon at index 1 marks a drive path, which is kept as it is; "rel\dir" becomes
        // "C:\work\rel\dir".
        return path.size() >= 2 && path[1] == L':' ? path : L"C:\\work\\" + path;
    }
    bool TakesInstallDirs() const override { return takesInstallDirs; }
    std::unique_ptr<PlanSystem> MakeSystem(const std::vector<InstallDirOption>& installDirs) override {
        given = installDirs;
        velkast::testing::FakePlanSystem tables;
        for (const InstallDirOption& option : installDirs) {
            // Each option makes its key answer its folder, and marks that folder, with a trailing
            // backslash, as existing.
            tables.registry[{option.hive, option.key}] = option.folder;
            tables.folders.insert(option.folder + L"\\");
        }
        // One a.txt lies below the package folder and one below C:\other, the folder a test below
        // passes with --program-folder.
        tables.files = {{L"C:\\work\\pkg\\files\\a.txt", 3}, {L"C:\\other\\files\\a.txt", 4}};
        return std::make_unique<velkast::testing::FakePlanSystem>(tables);
    }
};

const std::string kScript =
    "launch\r\n[SetParamter]\r\nSoftware\\App\r\nNone\r\n1\r\nnot installed\r\n"
    "%Root%\\files\\\r\na.txt\r\n";

CommandResult RunCommand(std::vector<std::wstring> args, FakeHost& host) {
    return RunCheckCommand(args, host);
}

FakeHost PackageHost() {
    FakeHost host;
    host.files[L"pkg\\Update.up"] = kScript;
    // The extra line names a.txt again, and the check still accepts the script, with 2 warnings.
    host.files[L"pkg\\warn.up"] = kScript + "a.txt\tagain\r\n";
    return host;
}

TEST(CheckCommand, HelpDescribesTheOptionsOfTheBuild) {
    FakeHost host;
    const CommandResult help = RunCommand({L"--help"}, host);
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 returning 0 means the output begins with the usage line.
    EXPECT_EQ(help.out.rfind(
                  L"usage: velkast-check [--json] [--program-folder FOLDER] [--installdir KEY=FOLDER]", 0),
              0u);
    EXPECT_NE(help.out.find(L"Exit status: 0 accepted"), std::wstring::npos);
    EXPECT_TRUE(help.err.empty());

    // A host that takes no install options leaves --installdir out of the help; -h is honoured
    // after a script argument too.
    host.takesInstallDirs = false;
    const CommandResult windows = RunCommand({L"x.up", L"-h"}, host);
    EXPECT_EQ(windows.status, 0);
    EXPECT_EQ(windows.out.find(L"--installdir"), std::wstring::npos);
}

TEST(CheckCommand, UsageErrors) {
    // Each list is malformed: no script, an unknown option, two scripts, an option without a value
    // or with an empty one, an install option without "=FOLDER" or with an empty folder, or a hive
    // without a key.
    const std::vector<std::vector<std::wstring>> cases = {
        {},
        {L"--bogus", L"pkg\\Update.up"},
        {L"a.up", L"b.up"},
        {L"pkg\\Update.up", L"--program-folder"},
        {L"--program-folder=", L"pkg\\Update.up"},
        {L"--installdir", L"Software\\App", L"pkg\\Update.up"},
        {L"--installdir=Software\\App=", L"pkg\\Update.up"},
        {L"--installdir=HKLM\\=folder", L"pkg\\Update.up"},
    };
    for (const auto& args : cases) {
        FakeHost host = PackageHost();
        const CommandResult result = RunCommand(args, host);
        EXPECT_EQ(result.status, kUsageError) << front::ToUtf8(args.empty() ? L"" : args[0]);
        EXPECT_TRUE(result.out.empty());
        EXPECT_EQ(result.err.rfind(L"velkast-check: ", 0), 0u);
    }

    // Where the host takes no install options, --installdir itself is a usage error.
    FakeHost windows = PackageHost();
    windows.takesInstallDirs = false;
    EXPECT_EQ(RunCommand({L"--installdir", L"Software\\App=root", L"pkg\\Update.up"}, windows).status,
              kUsageError);
}

TEST(CheckCommand, ExitStatusFollowsTheVerdict) {
    struct Case {
        std::vector<std::wstring> args;
        int status;
        const wchar_t* lastLine;
    };
    // Statuses: 0 accepted clean, 1 accepted with warnings, 2 refused; a missing script is refused
    // with the updater's own box text and caption.
    const Case cases[] = {
        {{L"--installdir", L"Software\\App=D:\\App", L"pkg\\Update.up"},
         0,
         L"result: accepted, 0 warnings, 0 notes"},
        {{L"--installdir=Software\\App=D:\\App", L"pkg\\warn.up"},
         1,
         L"result: accepted, 2 warnings, 0 notes"},
        {{L"pkg\\Update.up"},
         2,
         L"result: refused at line 3: the updater shows \"not installed\"; 0 warnings, 0 notes"},
        {{L"pkg\\gone.up"},
         2,
         L"result: refused: the updater shows \"Update.upファイルが見つかりません\" (caption "
         L"\"テキストデータ取得エラー\"); 0 warnings, 0 notes"},
    };
    for (const Case& c : cases) {
        FakeHost host = PackageHost();
        const CommandResult result = RunCommand(c.args, host);
        EXPECT_EQ(result.status, c.status) << front::ToUtf8(result.out);
        ASSERT_GE(result.out.size(), 2u);
        // Searching from size - 2 skips the output's final newline, so last is the newline before
        // the last line.
        const std::size_t last = result.out.rfind(L'\n', result.out.size() - 2);
        EXPECT_EQ(result.out.substr(last + 1), std::wstring(c.lastLine) + L"\n");
    }

    FakeHost host = PackageHost();
    const CommandResult missing = RunCommand({L"pkg\\gone.up"}, host);
    // The first line names the script and gives the host's reason for the failed read.
    EXPECT_EQ(missing.out.rfind(L"pkg\\gone.up: error: cannot read the script (no such file)", 0), 0u);
}

TEST(CheckCommand, OptionsReachTheCheck) {
    FakeHost host = PackageHost();
    // Install options come both split and joined with "="; the hive matches as "hklm" and as
    // "HKEY_CURRENT_USER", and "--" ends the options.
    const CommandResult result = RunCommand({L"--json", L"--installdir", L"hklm\\Software\\App=D:\\App",
                                             L"--installdir=HKEY_CURRENT_USER\\Software\\Other=rel\\dir",
                                             L"--program-folder", L"C:\\other", L"--", L"pkg\\Update.up"},
                                            host);
    ASSERT_EQ(host.given.size(), 2u);
    EXPECT_EQ(host.given[0].hive, RegistryHive::LocalMachine);
    EXPECT_EQ(host.given[0].key, L"Software\\App");
    EXPECT_EQ(host.given[0].folder, L"D:\\App");
    EXPECT_EQ(host.given[1].hive, RegistryHive::CurrentUser);
    EXPECT_EQ(host.given[1].key, L"Software\\Other");
    // The relative folder was made absolute by the host's AbsolutePath.
    EXPECT_EQ(host.given[1].folder, L"C:\\work\\rel\\dir");

    EXPECT_EQ(result.status, 0);
    const nlohmann::json json = nlohmann::json::parse(front::ToUtf8(result.out));
    EXPECT_EQ(json["script"], "pkg\\Update.up");
    EXPECT_EQ(json["result"], "accepted");
    // The program folder gets a trailing backslash, and the source of a.txt is taken from it
    // rather than from the script's folder.
    EXPECT_EQ(json["programFolder"], "C:\\other\\");
    ASSERT_EQ(json["files"].size(), 1u);
    EXPECT_EQ(json["files"][0]["source"], "C:\\other\\files\\a.txt");
    EXPECT_EQ(json["files"][0]["destination"], "D:\\App\\a.txt");
}

}  // namespace
}  // namespace velkast::check
