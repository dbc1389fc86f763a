// The checker of this build on real files: a package in a temporary folder,
// with its install root given on the command line (Linux) or in the
// registry (Windows).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/front/Utf8.h"
#include "tools/check/CheckCommand.h"
#include "tools/check/CheckFormat.h"

#ifdef _WIN32
#include <windows.h>

#include "win32/system/Owners.h"
#else
#include <unistd.h>
#endif

namespace velkast::check {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with what it holds.
class Scratch {
public:
    Scratch() {
#ifdef _WIN32
        const auto id = GetCurrentProcessId();
#else
        const auto id = getpid();
#endif
        path_ = fs::temp_directory_path() / ("velkast-check-" + std::to_string(id));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& path() const {
        return path_;
    }
    void Write(const fs::path& relative, const std::string& bytes) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }

private:
    fs::path path_;
};

#ifdef _WIN32
// INSTALLDIR of a key of the test's own under HKEY_CURRENT_USER.
class InstallDirKey {
public:
    explicit InstallDirKey(const std::wstring& folder)
        : path_(L"Software\\VelkastCheckTest\\" + std::to_wstring(GetCurrentProcessId())) {
        UniqueRegKey key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExW(key.get(), L"INSTALLDIR", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        }
    }
    ~InstallDirKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
    InstallDirKey(const InstallDirKey&) = delete;
    InstallDirKey& operator=(const InstallDirKey&) = delete;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};
#endif

// The install root scratch/app for a key of the test's own: in the registry
// (Windows), or on the command line (Linux).
struct InstalledApp {
    explicit InstalledApp(const Scratch& scratch) : folder((scratch.path() / "app").wstring()) {
        fs::create_directories(folder);
#ifndef _WIN32
        args = {L"--installdir", front::FromUtf8(keyPath) + L"=" + folder};
#endif
    }

    std::wstring folder;
#ifdef _WIN32
    InstallDirKey key{folder};
    std::string keyPath = front::ToUtf8(key.path());  // as a script writes it
#else
    std::string keyPath = "Software\\VelkastCheckTest";
#endif
    std::vector<std::wstring> args;  // that give the root, before the script's
};

TEST(LocalCheck, PackageOnDisk) {
    Scratch scratch;
    scratch.Write("pkg/files/viewer.exe", "0123456789");
    const InstalledApp installed(scratch);
    const std::string& keyPath = installed.keyPath;
    std::vector<std::wstring> args = installed.args;
    // The file line's case differs from the file's, which Windows ignores.
    scratch.Write("pkg/Update.up", "[Update]\r\n[SetParamter]\r\n" + keyPath +
                                       "\r\nNone\r\n1\r\nnot installed\r\n%Root%\\files\\\r\nVIEWER.EXE\r\n");
    scratch.Write("pkg/Other.up",
                  "[Update]\r\n[SetParamter]\r\nSoftware\\VelkastCheckTest\\Nowhere\r\nNone\r\n1\r\n"
                  "not installed\r\n%Root%\\files\\\r\nviewer.exe\r\n");

    const std::unique_ptr<CheckHost> host = MakeLocalHost();
    args.push_back((scratch.path() / "pkg" / "Update.up").wstring());
    const CommandResult accepted = RunCheckCommand(args, *host);
    EXPECT_EQ(accepted.status, 0) << front::ToUtf8(accepted.out);
    EXPECT_NE(accepted.out.find(L"VIEWER.EXE, 10 bytes"), std::wstring::npos) << front::ToUtf8(accepted.out);

    args.back() = (scratch.path() / "pkg" / "Other.up").wstring();
    EXPECT_EQ(RunCheckCommand(args, *host).status, 2);
    args.back() = (scratch.path() / "pkg" / "Gone.up").wstring();
    EXPECT_EQ(RunCheckCommand(args, *host).status, 2);
}

// The package's manifest, held against the package as the updater holds it:
// a planned file that differs refuses the script; the package's other files
// that the manifest does not vouch for are named.
TEST(LocalCheck, PackageAgainstItsManifest) {
    const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // "abc"
    Scratch scratch;
    scratch.Write("pkg/files/viewer.exe", "abc");
    scratch.Write("pkg/readme.txt", "abc");
    scratch.Write("pkg/extra.txt", "not listed");
    const InstalledApp installed(scratch);
    const std::string& keyPath = installed.keyPath;
    std::vector<std::wstring> args = installed.args;
    scratch.Write("pkg/Update.up", "[Update]readme.txt\r\n[SetParamter]\r\n" + keyPath +
                                       "\r\nNone\r\n0\r\nm\r\n%Root%\\files\\\r\nviewer.exe\r\n");
    const std::string zeros(64, '0');
    const std::string common = kAbc + "  files/viewer.exe\n" + zeros + "  gone.txt\n";
    args.push_back((scratch.path() / "pkg" / "Update.up").wstring());
    const std::unique_ptr<CheckHost> host = MakeLocalHost();

    // The planned file right: the others are named, the plan is accepted.
    scratch.Write("pkg/Update.sha256", common + zeros + "  readme.txt\n");
    const CommandResult named = RunCheckCommand(args, *host);
    EXPECT_EQ(named.status, 1) << front::ToUtf8(named.out);
    for (const wchar_t* file :
         {L"gone.txt listed in the manifest, missing from the package",
          L"readme.txt differs from the manifest", L"extra.txt is not listed", L"Update.up is not listed"}) {
        EXPECT_NE(named.out.find(file), std::wstring::npos) << front::ToUtf8(file);
    }
    EXPECT_EQ(named.out.find(L"Update.sha256 is not listed"), std::wstring::npos);

    // The planned file differs: refused, as the updater refuses it.
    scratch.Write("pkg/files/viewer.exe", "abd");
    const CommandResult refused = RunCheckCommand(args, *host);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find(L"error: "), std::wstring::npos);
    EXPECT_NE(
        refused.out.find(L"viewer.exe differs from the manifest (listed sha256 " + front::FromUtf8(kAbc)),
        std::wstring::npos)
        << front::ToUtf8(refused.out);
    EXPECT_NE(refused.out.find(L"ファイル破損エラー"), std::wstring::npos);

    // A manifest that is none refuses before any line.
    scratch.Write("pkg/Update.sha256", "not a manifest\n");
    EXPECT_EQ(RunCheckCommand(args, *host).status, 2);
}

}  // namespace
}  // namespace velkast::check
