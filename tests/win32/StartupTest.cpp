// The pieces of start-up that can be tried without running the program: the
// program folder and the reading of the script file. The whole run is driven
// end to end in tests/e2e.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/platform/HeapBlock.h"
#include "core/text/TextLine.h"
#include "support/win32/SymbolicLink.h"
#include "support/win32/TempFolder.h"
#include "win32/app/Startup.h"
#include "win32/system/Owners.h"

namespace velkast {
namespace {

using testing::TempFolder;

TEST(ReadScriptFile, OnlyAReadableFileWithBytesGivesABuffer) {
    TempFolder folder;
    testing::WriteFile(folder / L"Update.up", "launch\r\n// comment\r\n");
    testing::WriteFile(folder / L"empty.up", "");
    testing::WriteFile(folder / L"locked.up", "launch\r\n");
    const UniqueFile lock(
        CreateFileW((folder / L"locked.up").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);

    HeapBlock block;
    std::uint32_t size = 0;
    ASSERT_TRUE(ReadScriptFile(folder / L"Update.up", block, size));
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(std::string(block.as<char>(), size), "launch\r\n// comment\r\n");
    EXPECT_FALSE(ReadScriptFile(folder / L"missing.up", block, size));
    EXPECT_FALSE(block);
    EXPECT_FALSE(ReadScriptFile(folder / L"empty.up", block, size));
    EXPECT_FALSE(ReadScriptFile(folder / L"locked.up", block, size));
    EXPECT_FALSE(ReadScriptFile(folder.path(), block, size));  // a folder
}

// An unknown program folder is no folder: nothing is read from the current
// folder of an elevated process, even where that holds a script.
TEST(LoadScript, ReadsFromTheProgramFolderOnly) {
    TempFolder folder;
    testing::WriteFile(folder / L"Update.up", "launch\r\n");
    wchar_t previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));

    CTextLine script;
    const bool fromNowhere = LoadScript(L"", script);
    const bool fromTheFolder = LoadScript(folder.path(), script);
    SetCurrentDirectoryW(previous);
    EXPECT_FALSE(fromNowhere);
    EXPECT_TRUE(fromTheFolder);
}

// The manifest is read once, from the program folder: none there is no
// manifest; one that is there but cannot be read is a reading that refuses.
TEST(LoadManifest, NoneOrWhatTheFileHolds) {
    TempFolder absent;
    EXPECT_FALSE(LoadManifest(absent.path()));
    EXPECT_FALSE(LoadManifest(L""));

    TempFolder good;
    testing::WriteFile(good / L"Update.sha256", std::string(64, '0') + "  files/a.dll\n");
    const std::optional<ManifestReading> read = LoadManifest(good.path());
    ASSERT_TRUE(read && read->manifest);
    EXPECT_EQ(read->path, good / L"Update.sha256");
    EXPECT_EQ(read->manifest->entries().size(), 1u);

    TempFolder bad;
    testing::WriteFile(bad / L"Update.sha256", "");
    TempFolder folder;
    CreateDirectoryW((folder / L"Update.sha256").c_str(), nullptr);
    TempFolder locked;
    testing::WriteFile(locked / L"Update.sha256", std::string(64, '0') + "  a\n");
    const UniqueFile lock(CreateFileW((locked / L"Update.sha256").c_str(), GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    for (const TempFolder* unreadable : {&bad, &folder, &locked}) {
        const std::optional<ManifestReading> refused = LoadManifest(unreadable->path());
        ASSERT_TRUE(refused) << ::testing::PrintToString(unreadable->path());
        EXPECT_FALSE(refused->manifest);
        EXPECT_FALSE(refused->problem.empty());
    }
}

// The program folder is the user's: a manifest planted there as a link, or a
// hard link, to a file that the user may not read is only read, never
// written, and nothing of it but its verdict reaches the run.
TEST(LoadManifest, ALinkIsReadAndNothingWritten) {
    TempFolder outside;
    const std::string secret = "secret of the administrator\n";
    testing::WriteFile(outside / L"secret.txt", secret);
    FILETIME written{};
    {
        const UniqueFile file(CreateFileW((outside / L"secret.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &written));
    }
    TempFolder symbolic;
    TempFolder hard;
    const bool linked = testing::MakeSymbolicLink(symbolic / L"Update.sha256", outside / L"secret.txt");
    ASSERT_TRUE(
        CreateHardLinkW((hard / L"Update.sha256").c_str(), (outside / L"secret.txt").c_str(), nullptr));
    for (const TempFolder* program : {&symbolic, &hard}) {
        if (program == &symbolic && !linked) {
            continue;
        }
        const std::optional<ManifestReading> read = LoadManifest(program->path());
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->manifest);
        EXPECT_EQ(read->problem.find(L"secret"), std::wstring::npos)
            << ::testing::PrintToString(read->problem);
        EXPECT_EQ(testing::FolderEntries(program->path()).size(), 1u);
    }
    EXPECT_EQ(testing::ReadFileBytes(outside / L"secret.txt"), secret);
    EXPECT_EQ(testing::FolderEntries(outside.path()).size(), 1u);
    const UniqueFile file(CreateFileW((outside / L"secret.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME after{};
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &after));
    EXPECT_EQ(CompareFileTime(&written, &after), 0);
    if (!linked) {
        GTEST_SKIP() << "no symbolic link could be made here";
    }
}

TEST(ProgramFolder, FolderOfTheProgramWithItsBackslash) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring expected(self, length);
    expected.erase(expected.find_last_of(L'\\') + 1);
    EXPECT_EQ(ProgramFolder(), expected);
}

}  // namespace
}  // namespace velkast
