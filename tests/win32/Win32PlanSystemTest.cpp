/*
 * Tests Win32PlanSystem against the real registry, file system and message queue. GetInstallDir
 * reads INSTALLDIR from a test key and leaves the install root in a global buffer, which
 * MakeRootPath and InstallRootBuffer read back afterwards. The Win32Plan fixture builds real
 * program and install folders and a registry key, then runs CopyPlanBuilder over a script.
 * MessageBoxRecorder captures every box the plan shows, so each test compares the boxes, with
 * their owner, text, title and flags, to the boxes it expects. Further tests cover SHA-256
 * digests, painting during a long read, and queries that must show no box.
 */
#include <windows.h>
#include <commctrl.h>

#include "win32/system/Win32PlanSystem.h"
#include "win32/system/Owners.h"

#include <gtest/gtest.h>

#include <string>

#include "support/win32/MessageBoxRecorder.h"
#include "support/win32/RegistryKey.h"
#include "support/win32/SystemText.h"
#include "support/win32/TempFolder.h"
#include "core/paths/InstallRoot.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/script/ScriptWords.h"
#include "core/text/TextLine.h"
#include "resource.h"

namespace velkast {
namespace {

using testing::MessageBoxRecorder;
using testing::RecordedBox;
using testing::RegistryKey;
using testing::TempFolder;

TEST(GetInstallDirOnWin32, RealValuesBecomeInstallRoots) {
    struct Case {
        std::wstring value;
        DWORD bytes;  // 0: the text and its NUL
        bool found;
        std::wstring rootPath;  // MakeRootPath(0, L"") afterwards
    };
    // Worked sizes for the 520-byte buffer, which holds 260 wchar_t. 258 x's plus the backslash
    // plus NUL is 260 characters and fits. 259 x's read in, taking 520 bytes with the NUL, but the
    // backslash would need 261. 300 x's need 602 bytes just to read.
    const Case cases[] = {
        {L"C:\\App", 0, true, L"C:\\App\\"},
        {L"C:\\App\\", 0, true, L"C:\\App\\"},
        {L"C:/App", 0, true, L"C:\\App\\"},
        {L"C:\\\\App", 0, true, L"C:\\App\\"},
        {std::wstring(258, L'x'), 0, true, std::wstring(258, L'x') + L"\\"},
        {std::wstring(259, L'x'), 0, false, L""},    // no room left for the backslash
        {std::wstring(300, L'x'), 0, false, L""},    // larger than the 520-byte buffer
        {std::wstring(260, L'x'), 520, false, L""},  // fills the buffer without a NUL
    };
    Win32PlanSystem system;
    for (const auto& c : cases) {
        // Each case gets its own fresh key, so no value carries over from an earlier case.
        RegistryKey key(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
        key.SetString(c.value, L"INSTALLDIR", c.bytes);
        EXPECT_EQ(GetInstallDir(system, key.path(), RegistryHive::CurrentUser), c.found) << c.value.size();
        // The cases run in order, so the 259-character case follows a successful one. Its expected
        // L"" means a failed read has to clear the root rather than keep the 258-character root
        // left by the case before.
        EXPECT_EQ(std::wstring(MakeRootPath(0, L"")), c.rootPath) << c.value.size();
    }
}

TEST(GetInstallDirOnWin32, HivesAndViews) {
    Win32PlanSystem system;
    const std::wstring leaf = L"App";

    // The same path in both hives: each hive answers with its own value.
    RegistryKey user(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
    user.SetString(L"C:\\User");
    ASSERT_TRUE(GetInstallDir(system, user.path(), RegistryHive::CurrentUser));
    EXPECT_STREQ(InstallRootBuffer(), L"C:\\User\\");
    // The key exists only under HKEY_CURRENT_USER, so the same path in the other hive finds
    // nothing.
    EXPECT_FALSE(GetInstallDir(system, user.path(), RegistryHive::LocalMachine));

    // A key without the value is not found.
    RegistryKey empty(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
    // The key exists, but its value has another name than INSTALLDIR.
    empty.SetString(L"C:\\Elsewhere", L"OTHER");
    EXPECT_FALSE(GetInstallDir(system, empty.path(), RegistryHive::CurrentUser));

    // A key that a 32-bit installer wrote lives in the 32-bit view only.
    RegistryKey wow(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
    wow.SetString(L"C:\\Program Files (x86)\\App");
    // The probe opens without a view flag, so it uses the process's default view, which the
    // message expects to be the 64-bit one.
    HKEY probe = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, wow.path().c_str(), 0, KEY_READ, &probe), ERROR_SUCCESS)
        << "the key should not be visible in the 64-bit view";
    // GetInstallDir still finds the value, so it must also search the 32-bit view.
    ASSERT_TRUE(GetInstallDir(system, wow.path(), RegistryHive::LocalMachine));
    EXPECT_STREQ(InstallRootBuffer(), L"C:\\Program Files (x86)\\App\\");
}

TEST(GetInstallDirOnWin32, SixtyFourBitViewFirstThenThirtyTwo) {
    Win32PlanSystem system;
    RegistryKey native(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"Both");
    // Same path in the 32-bit view: make it under the same unique base.
    const std::wstring path = native.path();
    // Under HKEY_LOCAL_MACHINE\Software the 32-bit view is redirected, so the same path names a
    // separate key from native's.
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    const std::wstring wowValue = L"D:\\Wow";
    // The size counts the terminating NUL: "D:\Wow" is 6 characters, plus 1, times 2 bytes, which
    // gives 14.
    RegSetValueExW(key.get(), L"INSTALLDIR", 0, REG_SZ, reinterpret_cast<const BYTE*>(wowValue.c_str()),
                   static_cast<DWORD>((wowValue.size() + 1) * sizeof(wchar_t)));

    // The 64-bit key has no value yet: the 32-bit one is used.
    ASSERT_TRUE(GetInstallDir(system, path, RegistryHive::LocalMachine));
    EXPECT_STREQ(InstallRootBuffer(), L"D:\\Wow\\");

    // Once both views hold a value, the 64-bit one wins.
    native.SetString(L"D:\\Native");
    ASSERT_TRUE(GetInstallDir(system, path, RegistryHive::LocalMachine));
    EXPECT_STREQ(InstallRootBuffer(), L"D:\\Native\\");

    // native only owns the 64-bit key, so the 32-bit tree is removed here. The path loses its last
    // segment, and the segment before that is deleted as a subkey of Software\VelkastTest in the
    // 32-bit view.
    UniqueRegKey parent;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VelkastTest", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      parent.put()) == ERROR_SUCCESS) {
        const std::wstring base = path.substr(0, path.rfind(L'\\'));
        RegDeleteTreeW(parent.get(), base.substr(base.rfind(L'\\') + 1).c_str());
    }
}

// A program folder with an update script's files, an installed application
// with its key, and the plan that the real system makes of the script.
class Win32Plan : public ::testing::Test {
protected:
    // The source files hold 10 and 2000 bytes, so a plan that lists both totals 2010 bytes.
    void SetUp() override {
        CreateDirectoryW((program / L"files").c_str(), nullptr);
        CreateDirectoryW((program / L"files\\sub").c_str(), nullptr);
        testing::WriteFile(program / L"files\\a.txt", std::string(10, 'a'));
        testing::WriteFile(program / L"files\\sub\\b.dat", std::string(2000, 'b'));
        testing::WriteFile(program / L"after.bat", "@echo off\r\n");
        testing::WriteFile(install / L"app.exe", "MZ");
        // The value is written without its trailing backslash. The expected targetFolder,
        // install.path(), has the backslash, so the root logic has to add it back.
        key.SetString(install.path().substr(0, install.path().size() - 1));  // without its backslash
    }

    bool Build(const std::string& body, HWND owner = nullptr, const ManifestReading* manifest = nullptr) {
        // Each script starts with the launch line and the parameter block that names this
        // fixture's key; body supplies the rest.
        script = "launch\r\n[SetParamter]\r\n" + Narrow(key.path()) + "\r\n" + body;
        EXPECT_TRUE(store.Load(script.data(), static_cast<std::uint32_t>(script.size())));
        // job is reset before each build, so calling Build several times in one test, as the
        // manifest loop does, never adds entries to a previous plan.
        job = CopyJob{};
        job.programFolder = program.path();
        Win32PlanSystem system;
        const RunVoice voice;
        PlanBoxes boxes(voice, owner);
        return CopyPlanBuilder(store, job, system, boxes, nullptr, manifest).Build();
    }

    // Each wchar_t is cut to a char, so this works only for paths made of ASCII characters.
    static std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

    TempFolder program;
    TempFolder install;
    RegistryKey key{HKEY_CURRENT_USER, KEY_WOW64_64KEY};
    std::string script;
    CTextLine store;
    CopyJob job;
};

TEST_F(Win32Plan, RealFilesAndKeyGiveThePlan) {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(
        Build("1,app.exe\r\n1\r\nmessage\r\n%Root%\\files\\\r\na.txt\r\nsub\\b.dat\r\n"
              "[SetPostProc]\r\n%Root%\\after.bat\r\n"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(job.entries.size(), 2u);
    EXPECT_EQ(job.entries[0].fileName, L"a.txt");
    EXPECT_EQ(job.entries[0].sourceFolder, program / L"files\\");
    EXPECT_EQ(job.entries[0].targetFolder, install.path());
    EXPECT_EQ(job.entries[1].fileName, L"sub\\b.dat");
    // 10 bytes of a.txt plus 2000 bytes of sub\b.dat.
    EXPECT_EQ(job.totalBytes, 2010u);
    EXPECT_EQ(job.postProcessPath, program / L"after.bat");
    // The post-process folder is the folder that contains after.bat, which is the program folder
    // itself.
    EXPECT_EQ(job.postProcessFolder, program.path());
}

TEST_F(Win32Plan, MissingSourceShowsSystemTextThenFileBox) {
    MessageBoxRecorder boxes;
    const HWND owner = GetDesktopWindow();
    // a.txt exists and gone.txt does not. The failure therefore comes from the second file, so the
    // second box names gone.txt.
    EXPECT_FALSE(Build("None\r\n0\r\nmessage\r\n%Root%\\files\\\r\na.txt\r\ngone.txt\r\n", owner));
    const std::vector<RecordedBox> expected = {
        {nullptr, testing::SystemText(ERROR_FILE_NOT_FOUND), L"エラー", MB_OK | MB_ICONINFORMATION},
        {owner,
         L"コピーするファイルの取得に失敗しました。\n"
         L"テキストに書かれているファイル名と実際のファイル名を比べてみてください\n\n"
         L"[テキストに書かれているコピーしたいファイル名]  gone.txt",
         L"ファイル取得エラー", MB_OK | MB_TOPMOST},
    };
    // The system's error text comes first, with no owner. The file-fetch box follows, owned by the
    // given window.
    EXPECT_EQ(boxes.boxes(), expected);
}

// missing.dll is not in the install folder, so the required-files line fails and the block's own
// message is shown.
TEST_F(Win32Plan, RequiredBlockShowsItsShiftJisMessage) {
    MessageBoxRecorder boxes;
    // アプリがありません in code page 932.
    EXPECT_FALSE(
        Build("1,app.exe,missing.dll\r\n1\r\n"
              "\x83\x41\x83\x76\x83\x8A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\r\n"
              "%Root%\\files\\\r\na.txt\r\n"));
    // The box has no owner and no title, and the script's bytes are shown converted to wide text.
    const std::vector<RecordedBox> expected = {
        {nullptr, L"アプリがありません", std::nullopt, MB_OK | MB_TOPMOST}};
    EXPECT_EQ(boxes.boxes(), expected);
}

// A file cut short as an interrupted download leaves it, or with one byte
// changed: the manifest that the package came with refuses it, with the box
// of a damaged package, before anything is copied.
TEST_F(Win32Plan, ManifestRefusesADamagedFile) {
    // 200002 bytes of a pattern with period 251. The file is well over 65536 bytes, so the
    // 65536-byte case really truncates it.
    std::string library(200002, '\0');
    for (std::size_t i = 0; i < library.size(); ++i) {
        library[i] = static_cast<char>(i * 7 % 251);
    }
    const std::wstring dll = program / L"files\\lib.dll";
    testing::WriteFile(dll, library);
    Win32PlanSystem system;
    std::string sums;
    // The sums come from the untouched files through the same system. The manifest therefore
    // describes the whole library, and each case rewrites lib.dll afterwards.
    for (const wchar_t* name : {L"files\\a.txt", L"files\\lib.dll", L"after.bat"}) {
        sums += ManifestLine(*system.OpenForReadDigest(program / name).digest, name);
    }
    const ManifestReading manifest = ReadManifest(program / kManifestFileName, sums);
    const std::string body =
        "None\r\n0\r\nmessage\r\n%Root%\\files\\\r\na.txt\r\nlib.dll\r\n[SetPostProc]\r\n%Root%\\after."
        "bat\r\n";
    const HWND owner = GetDesktopWindow();

    std::string flipped = library;
    flipped[100000] = static_cast<char>(flipped[100000] ^ 0x01);
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {{"whole", library}, {"cut short", library.substr(0, 65536)}, {"one byte changed", flipped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteFile(dll, c.contents);
        MessageBoxRecorder boxes;
        // Only the unchanged contents match the manifest. The cut and flipped files must both fail
        // the build and show the damaged-package box.
        const bool whole = c.contents == library;
        EXPECT_EQ(Build(body, owner, &manifest), whole);
        const std::vector<RecordedBox> damaged = {
            {owner,
             L"更新ファイルが壊れているか、変更されています。\n\n" + dll +
                 L"\n\n更新ファイルをもう一度入手してから実行してください。",
             L"ファイル破損エラー", MB_OK | MB_ICONERROR | MB_TOPMOST}};
        EXPECT_EQ(boxes.boxes(), whole ? std::vector<RecordedBox>{} : damaged);
    }
}

// The SHA-256 of the standard's test vectors, through CNG; the longest is
// read in several pieces.
TEST(Win32PlanSystem, DigestIsSha256OfTheWholeFile) {
    const struct {
        std::string contents;
        const char* sum;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    TempFolder folder;
    Win32PlanSystem system;
    for (const auto& c : cases) {
        testing::WriteFile(folder / L"file", c.contents);
        const FileDigest read = system.OpenForReadDigest(folder / L"file");
        // The size is reported along with the digest, including 0 for the empty file.
        EXPECT_EQ(read.opening.size, std::optional<std::uint64_t>(c.contents.size()));
        ASSERT_TRUE(read.digest) << c.contents.size();
        EXPECT_EQ(DigestHex<char>(*read.digest), c.sum);
    }
    // A file that cannot be opened has no size and no digest, only the system error code.
    const FileDigest gone = system.OpenForReadDigest(folder / L"gone");
    EXPECT_EQ(gone.opening.size, std::nullopt);
    EXPECT_EQ(gone.opening.error, std::uint32_t{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(gone.digest, std::nullopt);
}

// The plan is built on the thread of the wait dialog: while a file is read
// for its sum, windows paint, and nothing else (no input, no posted message)
// runs inside the plan.
TEST(Win32PlanSystem, WindowsPaintWhileAFileIsRead) {
    // The window procedure is a captureless lambda, as WNDPROC requires, so it can only count
    // through statics. They are reset in case the test runs more than once.
    static int paints = 0;
    static int posted = 0;
    paints = posted = 0;
    const WNDCLASSW windowClass{0,
                                [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                                    if (message == WM_PAINT) {
                                        ++paints;
                                        PAINTSTRUCT paint;
                                        BeginPaint(window, &paint);
                                        EndPaint(window, &paint);
                                        return 0;
                                    }
                                    if (message == WM_APP) {
                                        ++posted;
                                    }
                                    return DefWindowProcW(window, message, wParam, lParam);
                                },
                                0,
                                0,
                                GetModuleHandleW(nullptr),
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                L"VelkastPaintProbe"};
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"VelkastPaintProbe", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // UpdateWindow handles the first paint now. Zeroing the counter afterwards means only paints
    // that happen during the read are counted.
    UpdateWindow(window);
    paints = 0;

    TempFolder folder;
    // 3 << 20 is 3 MiB. InvalidateRect and PostMessageW then queue a paint and an application
    // message before the read starts.
    testing::WriteFile(folder / L"big.dat", std::string(3 << 20, 'x'));
    InvalidateRect(window, nullptr, FALSE);
    PostMessageW(window, WM_APP, 0, 0);
    Win32PlanSystem system;
    EXPECT_TRUE(system.OpenForReadDigest(folder / L"big.dat").digest);
    EXPECT_GE(paints, 1);
    // The paint ran but WM_APP did not. The read dispatched paints only, and left the posted
    // message in the queue for PeekMessageW to remove.
    EXPECT_EQ(posted, 0);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, window, WM_APP, WM_APP, PM_REMOVE)) << "the posted message waits";
    DestroyWindow(window);
    UnregisterClassW(L"VelkastPaintProbe", GetModuleHandleW(nullptr));
}

// The script checker on Windows asks this same system: it never shows a box.
TEST(Win32PlanSystem, RegistryAndFilesWithoutABox) {
    MessageBoxRecorder boxes;
    RegistryKey key(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
    key.SetString(L"C:\\App");
    Win32PlanSystem system;
    PathBuffer value = {};
    // ReadInstallDir returns the raw value, without the trailing backslash that GetInstallDir adds
    // to the install root.
    EXPECT_TRUE(system.ReadInstallDir(RegistryHive::CurrentUser, key.path(), value));
    EXPECT_EQ(std::wstring(value), L"C:\\App");
    PathBuffer none = {};
    // The subkey is missing, so the call fails and the buffer still reads as empty.
    EXPECT_FALSE(system.ReadInstallDir(RegistryHive::CurrentUser, key.path() + L"\\Nowhere", none));
    EXPECT_EQ(std::wstring(none), L"");

    TempFolder folder;
    testing::WriteFile(folder / L"a.txt", "0123");
    EXPECT_EQ(system.OpenForReadSize(folder / L"a.txt").size, std::optional<std::uint64_t>(4));
    const FileOpening gone = system.OpenForReadSize(folder / L"gone.txt");
    EXPECT_EQ(gone.size, std::nullopt);
    EXPECT_EQ(gone.error, std::uint32_t{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(gone.errorText, testing::SystemText(ERROR_FILE_NOT_FOUND));
    // Opening a folder for reading gives no size, yet IsPathMissing treats the folder as present.
    EXPECT_EQ(system.OpenForReadSize(folder.path()).size, std::nullopt);
    EXPECT_FALSE(system.IsPathMissing(folder.path()));
    EXPECT_TRUE(system.IsPathMissing(folder / L"gone.txt"));
    // None of these queries or failures showed a message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
}  // namespace velkast
