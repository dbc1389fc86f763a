/*
 * Tests CreateDirectoryTree on real folders below a temporary folder. It creates each missing
 * level of an absolute path from the top down, reads forward slashes as backslashes, and succeeds
 * with nothing to do when every level already exists, including a bare drive and a path in
 * extended form. It returns false without creating anything for the refused forms listed in
 * RefusedFormsTouchNothing, for a null pointer, for a level that is a file, and for a directory
 * part that is too long.
 */
#include <windows.h>

#include "win32/files/DirectoryTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/win32/TempFolder.h"

namespace velkast {
namespace {

using testing::Exists;
using testing::IsDirectory;
using testing::TempFolder;

// Takes the path by value so the caller's string is left as it was, and turns every backslash into
// a forward slash.
std::wstring WithSlashes(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

TEST(CreateDirectoryTree, CreatesMissingLevelsTopDown) {
    TempFolder temp;
    ASSERT_TRUE(CreateDirectoryW((temp / L"a").c_str(), nullptr));

    // Only b is missing here, since a was made just above, so a single level is created.
    EXPECT_TRUE(CreateDirectoryTree((temp / L"a\\b").c_str()));
    EXPECT_TRUE(IsDirectory(temp / L"a\\b"));

    // The trailing separator is accepted, and all three levels x, y and z are created in one call.
    EXPECT_TRUE(CreateDirectoryTree((temp / L"x\\y\\z\\").c_str()));
    EXPECT_TRUE(IsDirectory(temp / L"x\\y\\z"));

    // Forward slashes count as backslashes.
    EXPECT_TRUE(CreateDirectoryTree(WithSlashes(temp / L"s/t").c_str()));
    EXPECT_TRUE(IsDirectory(temp / L"s\\t"));

    // Japanese names are plain wide text.
    EXPECT_TRUE(CreateDirectoryTree((temp / L"更新\\データ").c_str()));
    EXPECT_TRUE(IsDirectory(temp / L"更新\\データ"));

    // Everything there already: nothing to do.
    EXPECT_TRUE(CreateDirectoryTree((temp / L"x\\y").c_str()));
}

TEST(CreateDirectoryTree, DriveRootNeedsNothing) {
    wchar_t windows[MAX_PATH];
    // The returned length must be above 2, so the first two characters form a drive such as C:
    // followed by more of the path.
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 2u);
    const std::wstring drive(windows, 2);  // such as C:
    EXPECT_TRUE(CreateDirectoryTree((drive + L"\\").c_str()));
    EXPECT_TRUE(CreateDirectoryTree(drive.c_str()));
}

TEST(CreateDirectoryTree, RefusedFormsTouchNothing) {
    TempFolder temp;
    wchar_t previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    // Relative forms such as a\b would resolve into the temporary folder, so the check on a at the
    // end also catches one that was wrongly accepted. The previous folder is restored after the
    // check.
    ASSERT_TRUE(SetCurrentDirectoryW(temp.path().c_str()));

    const std::wstring refused[] = {
        temp / L"a\\\\b",
        L"\\\\?\\" + temp / L"a\\\\b",
        L"\\\\server\\share\\a\\\\b",
        L"\\\\server\\\\a",
        L"\\\\?\\UNC\\server",
        L"\\\\?\\a\\b",
        WithSlashes(temp / L"a") + L"//b",
        temp / L"a/\\b",
        L"",
        L"a\\b",
        L"\\a\\b",
    };
    for (const auto& path : refused) {
        EXPECT_FALSE(CreateDirectoryTree(path.c_str())) << "path of " << path.size() << " characters";
    }
    EXPECT_FALSE(CreateDirectoryTree(nullptr));
    EXPECT_FALSE(Exists(temp / L"a"));

    SetCurrentDirectoryW(previous);
}

// Install roots may come in extended form; a plan accepted for such a root
// must not fail at its folders.
TEST(CreateDirectoryTree, ExtendedFormCreatesLikeThePlainForm) {
    TempFolder temp;
    // The trailing backslash is kept, so the second call below passes an extended path that ends
    // in a separator and has nothing left to create.
    const std::wstring extended = L"\\\\?\\" + temp / L"x\\y\\";
    EXPECT_TRUE(CreateDirectoryTree((extended + L"z").c_str()));
    EXPECT_TRUE(IsDirectory(temp / L"x\\y\\z"));
    EXPECT_TRUE(CreateDirectoryTree(extended.c_str()));
}

TEST(CreateDirectoryTree, LevelThatIsAFileFails) {
    TempFolder temp;
    ASSERT_TRUE(CreateDirectoryW((temp / L"a").c_str(), nullptr));
    testing::WriteFile(temp / L"a\\b", "not a folder");

    // The level b is a file, so c cannot be created below it, and the file must remain a file.
    EXPECT_FALSE(CreateDirectoryTree((temp / L"a\\b\\c").c_str()));
    EXPECT_FALSE(Exists(temp / L"a\\b\\c"));
    EXPECT_FALSE(IsDirectory(temp / L"a\\b"));
}

TEST(CreateDirectoryTree, DirectoryPartTooLongFailsWithoutCreating) {
    TempFolder temp;
    // The first level has 120 characters and the second 140, so the directory part passes the
    // length limit. The test then checks that even the short first level is not created.
    const std::wstring path = temp / (std::wstring(120, L'p') + L"\\" + std::wstring(140, L'q') + L"\\r");
    EXPECT_FALSE(CreateDirectoryTree(path.c_str()));
    EXPECT_FALSE(Exists(temp / std::wstring(120, L'p')));
}

}  // namespace
}  // namespace velkast
