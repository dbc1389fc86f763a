/*
 * Tests HostCheckSystem, which lets the checker judge a script on Linux as Windows would. The
 * backslash paths the updater writes are matched without regard to case against files in a
 * temporary folder. Openings report a size, or an errno with its text, and install roots come from
 * a list given at construction rather than from a registry. Each test gets a fresh folder holding
 * Viewer.exe (10 bytes) and Data/main.dat, and TearDown removes them again. Windows() gives the
 * backslash form of a path under that folder, as a script would yield it. The last test runs
 * CheckScript end to end and compares the text and JSON verdicts.
 */
#include "tools/check/HostCheckSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/check/CheckFormat.h"
#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

class HostCheckSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the name must be a writable array; each run
        // gets a folder of its own.
        char name[] = "/tmp/velkast-check-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
        mkdir((folder_ + "/Data").c_str(), 0700);
        std::ofstream(folder_ + "/Viewer.exe") << "0123456789";
        std::ofstream(folder_ + "/Data/main.dat") << "x";
    }
    void TearDown() override {
        // Files go first because rmdir removes only empty folders; anything else a test creates
        // must be removed by that test.
        unlink((folder_ + "/Data/main.dat").c_str());
        unlink((folder_ + "/Viewer.exe").c_str());
        rmdir((folder_ + "/Data").c_str());
        rmdir(folder_.c_str());
    }
    // The folder as the updater writes it: backslashes.
    std::wstring Windows(const std::string& relative) const {
        std::wstring path = front::FromUtf8(folder_ + relative);
        for (wchar_t& c : path) {
            c = c == L'/' ? L'\\' : c;
        }
        return path;
    }

    std::string folder_;
};

// As the cases show, case is folded to the name on disk ("/viewer.EXE" finds Viewer.exe), trailing
// dots and spaces are dropped, and repeated separators collapse. A component that is not found
// keeps its written form ("/gone/x"), and a trailing separator stays.
TEST_F(HostCheckSystemTest, PathsFoundAsWindowsFindsThem) {
    const struct {
        const char* written;
        const char* local;
    } cases[] = {
        {"/Viewer.exe", "/Viewer.exe"},
        {"/viewer.EXE", "/Viewer.exe"},
        {"/DATA/MAIN.DAT", "/Data/main.dat"},
        {"/Viewer.exe. .", "/Viewer.exe"},
        {"//Data///main.dat", "/Data/main.dat"},
        {"/gone/x", "/gone/x"},
        {"/Data/", "/Data/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostCheckSystem::LocalPath(Windows(c.written)), folder_ + c.local) << c.written;
    }
}

TEST_F(HostCheckSystemTest, FilesAndFolders) {
    HostCheckSystem system({});
    // 10 is the length of "0123456789" written in SetUp, found although the case differs.
    EXPECT_EQ(system.OpenForReadSize(Windows("/viewer.exe")).size, std::optional<std::uint64_t>(10));
    const FileOpening folder = system.OpenForReadSize(Windows("/Data"));
    EXPECT_EQ(folder.size, std::nullopt);
    // A folder opened for reading gives no size and EISDIR, as a missing file gives ENOENT; both
    // carry a text.
    EXPECT_EQ(folder.error, std::uint32_t{EISDIR});
    EXPECT_FALSE(folder.errorText.empty());
    const FileOpening gone = system.OpenForReadSize(Windows("/gone.txt"));
    EXPECT_EQ(gone.size, std::nullopt);
    EXPECT_EQ(gone.error, std::uint32_t{ENOENT});
    EXPECT_FALSE(gone.errorText.empty());
    EXPECT_FALSE(system.IsPathMissing(Windows("/data")));
    EXPECT_FALSE(system.IsPathMissing(Windows("/data/Main.dat")));
    EXPECT_TRUE(system.IsPathMissing(Windows("/gone.txt")));
    // ShownPath only swaps backslashes for slashes; the path need not exist.
    EXPECT_EQ(system.ShownPath(L"\\tmp\\a\\b.txt"), L"/tmp/a/b.txt");
}

TEST_F(HostCheckSystemTest, InstallRootsFromTheCommandLine) {
    // The key is matched without regard to case ("SOFTWARE\\app" finds "Software\\App"), but the
    // hive must match. A value of 260 characters is refused, as the checks below expect.
    HostCheckSystem system({{RegistryHive::CurrentUser, L"Software\\App", L"/opt/app"},
                            {RegistryHive::LocalMachine, L"Software\\Long", std::wstring(260, L'x')}});
    PathBuffer value = {};
    EXPECT_TRUE(system.ReadInstallDir(RegistryHive::CurrentUser, L"SOFTWARE\\app", value));
    EXPECT_EQ(std::wstring(value), L"/opt/app");
    PathBuffer other = {};
    EXPECT_FALSE(system.ReadInstallDir(RegistryHive::LocalMachine, L"Software\\App", other));
    EXPECT_FALSE(system.ReadInstallDir(RegistryHive::LocalMachine, L"Software\\Long", other));
    EXPECT_FALSE(system.ReadInstallDir(RegistryHive::CurrentUser, L"Software\\Nowhere", other));
}

// A source path that Windows cannot open (260 characters or more) is
// refused here as the updater refuses it, although Linux opens it: the same
// verdict in the text and in the JSON.
TEST_F(HostCheckSystemTest, PathsThatWindowsCannotOpenAreRefused) {
    // Two 120-character folders, the temporary folder's name and the file name push the Windows
    // form past 260 characters; the ASSERT below holds this.
    const std::string deep = "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    ASSERT_EQ(mkdir((folder_ + "/" + std::string(120, 'd')).c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder_ + deep).c_str(), 0700), 0);
    std::ofstream(folder_ + deep + "/Viewer.dll") << "dll";
    HostCheckSystem system({{RegistryHive::CurrentUser, L"Software\\App", front::FromUtf8(folder_)}});
    const std::wstring source = Windows(deep + "/Viewer.dll");
    ASSERT_GE(source.size(), 260u);
    // The file exists on Linux, yet its opening reports ENAMETOOLONG and it counts as missing.
    EXPECT_EQ(system.OpenForReadSize(source).error, std::uint32_t{ENAMETOOLONG});
    EXPECT_TRUE(system.IsPathMissing(source));

    const std::string script = "launch\r\n[SetParamter]\r\nSoftware\\App\r\nNone\r\n0\r\nm\r\n%Root%\\" +
                               deep.substr(1) + "\\\r\nViewer.dll\r\n";
    const CheckReport report = CheckScript(script, L"Update.up", Windows("/"), system);
    EXPECT_FALSE(report.accepted);
    // A refused script gives exit status 2.
    EXPECT_EQ(report.ExitStatus(), 2);
    EXPECT_NE(FormatText(report).find(L"result: refused"), std::wstring::npos);
    EXPECT_EQ(nlohmann::json::parse(front::ToUtf8(FormatJson(report)))["result"], "refused");

    // Removed here, innermost first, since TearDown only removes what SetUp made.
    unlink((folder_ + deep + "/Viewer.dll").c_str());
    rmdir((folder_ + deep).c_str());
    rmdir((folder_ + "/" + std::string(120, 'd')).c_str());
}

}  // namespace
}  // namespace velkast::check
