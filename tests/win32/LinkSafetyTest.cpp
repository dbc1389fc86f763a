// The copy worker where somebody who may create entries in an install root
// has planted links: at the names of temporary files, as a folder level, as
// the destination itself. The elevated copy never writes, moves or marks
// anything through them: what they lead to keeps its bytes and its marks.

#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/paths/TemporaryPath.h"
#include "support/win32/MessageBoxRecorder.h"
#include "support/win32/PlannedCopy.h"
#include "support/win32/RecordingDisplay.h"
#include "support/win32/SymbolicLink.h"
#include "support/win32/TempFolder.h"
#include "win32/copy/CopyWorker.h"
#include "win32/copy/NewFile.h"
#include "win32/files/LinkTrust.h"
#include "win32/files/DestinationFolder.h"
#include "win32/system/Owners.h"

namespace velkast {
namespace {

using testing::MessageBoxRecorder;
using testing::ReadFileBytes;
using testing::RecordedBox;
using testing::RecordingDisplay;
using testing::TempFolder;

// The random parts of the temporary names, known ahead: 1, 2, 3, ...
std::uint64_t g_lastRandom = 0;
std::uint64_t Counting() {
    return ++g_lastRandom;
}

bool TrustEveryLink(HANDLE) {
    return true;
}

enum class Plant {
    OldTemporaryNameSymbolicLink,  // at ~velkast<pid>.tmp, the name the copy once used
    OldTemporaryNameHardLink,
    FirstRandomNameSymbolicLink,  // at the name the first copy draws
    FirstRandomNameHardLink,
    FolderLevelSymbolicLink,  // sub\ of the install root leads outside
    InstallRootSymbolicLink,  // the install root itself was swapped for a link
    DestinationSymbolicLink,  // sub\b.dll leads to the protected file
    DestinationHardLink,
    DestinationDanglingLink,  // sub\b.dll leads to a name where nothing stands
    DestinationFolder,        // a folder stands at sub\b.dll
};

// How the copy ends.
enum class Outcome {
    Copied,     // every file, as new files of their own
    FolderBox,  // the folder box at sub\b.dll's folder (or the root), nothing copied
    CopyBox,    // the copy-failed box, nothing copied
};

// Names beginning like this process's temporary files, anywhere below the
// folder, but for the links planted there (which show the read-only mark of
// the file they lead to).
std::vector<std::wstring> TemporaryFilesIn(const std::wstring& folder) {
    const std::wstring prefix = L"~velkast" + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::vector<std::wstring> found;
    for (const WIN32_FIND_DATAW& entry : testing::FolderEntries(folder)) {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                const std::vector<std::wstring> below = TemporaryFilesIn(folder + name + L"\\");
                found.insert(found.end(), below.begin(), below.end());
            }
        } else if (name.rfind(prefix, 0) == 0 && (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
            found.push_back(folder + name);
        }
    }
    return found;
}

TEST(LinkSafety, PlantedLinksLeadTheCopyNowhere) {
    struct Case {
        const char* name;
        Plant plant;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a symbolic link at the old temporary name", Plant::OldTemporaryNameSymbolicLink, Outcome::Copied},
        {"a hard link at the old temporary name", Plant::OldTemporaryNameHardLink, Outcome::Copied},
        {"a symbolic link at the first random name", Plant::FirstRandomNameSymbolicLink, Outcome::Copied},
        {"a hard link at the first random name", Plant::FirstRandomNameHardLink, Outcome::Copied},
        {"a folder level that is a symbolic link", Plant::FolderLevelSymbolicLink, Outcome::FolderBox},
        {"an install root swapped for a symbolic link", Plant::InstallRootSymbolicLink, Outcome::FolderBox},
        {"a destination that is a symbolic link to a read-only file", Plant::DestinationSymbolicLink,
         Outcome::Copied},
        {"a destination that is a hard link to a read-only file", Plant::DestinationHardLink,
         Outcome::Copied},
        {"a destination that is a dangling symbolic link", Plant::DestinationDanglingLink, Outcome::Copied},
        {"a folder where a destination file belongs", Plant::DestinationFolder, Outcome::CopyBox},
    };
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder outside;
        const std::wstring protectedFile = outside / L"protected.dll";
        testing::WriteFile(protectedFile, "protected");
        SetFileAttributesW(protectedFile.c_str(), FILE_ATTRIBUTE_READONLY);

        testing::PlannedCopy copy;
        const TempFolder& install = copy.install;
        copy.Plan(L"a.txt", "new a");
        copy.Plan(L"sub\\b.dll", "new b");
        copy.Plan(L"c.txt", "new c");
        CreateDirectoryW((install / L"sub").c_str(), nullptr);
        g_lastRandom = 0;
        const ScopedOverride<RandomFunction> known(temporaryNameSeam, &Counting);

        bool planted = true;
        switch (c.plant) {
            case Plant::OldTemporaryNameSymbolicLink:
                planted =
                    testing::MakeSymbolicLink(install / (L"~velkast" + pid + L".tmp"), protectedFile) &&
                    testing::MakeSymbolicLink(install / (L"sub\\~velkast" + pid + L".tmp"), protectedFile);
                break;
            case Plant::OldTemporaryNameHardLink:
                planted = CreateHardLinkW((install / (L"~velkast" + pid + L".tmp")).c_str(),
                                          protectedFile.c_str(), nullptr) &&
                          CreateHardLinkW((install / (L"sub\\~velkast" + pid + L".tmp")).c_str(),
                                          protectedFile.c_str(), nullptr);
                break;
            case Plant::FirstRandomNameSymbolicLink:
                planted = testing::MakeSymbolicLink(install / TemporaryFileName(GetCurrentProcessId(), 1),
                                                    protectedFile);
                break;
            case Plant::FirstRandomNameHardLink:
                planted = CreateHardLinkW((install / TemporaryFileName(GetCurrentProcessId(), 1)).c_str(),
                                          protectedFile.c_str(), nullptr);
                break;
            case Plant::FolderLevelSymbolicLink:
                planted = RemoveDirectoryW((install / L"sub").c_str()) &&
                          testing::MakeSymbolicLink(install / L"sub", outside.path());
                break;
            case Plant::InstallRootSymbolicLink: {
                // The plan names a root that is now a link to the outside folder.
                const std::wstring root = install / L"root\\";
                planted = testing::MakeSymbolicLink(install / L"root", outside.path());
                for (CopyEntry& entry : copy.job.entries) {
                    entry.targetFolder = root;
                }
                break;
            }
            case Plant::DestinationSymbolicLink:
                planted = testing::MakeSymbolicLink(install / L"sub\\b.dll", protectedFile);
                break;
            case Plant::DestinationHardLink:
                planted = CreateHardLinkW((install / L"sub\\b.dll").c_str(), protectedFile.c_str(), nullptr);
                break;
            case Plant::DestinationDanglingLink:
                testing::WriteFile(outside / L"gone.dll", "gone");
                planted = testing::MakeSymbolicLink(install / L"sub\\b.dll", outside / L"gone.dll") &&
                          DeleteFileW((outside / L"gone.dll").c_str());
                break;
            case Plant::DestinationFolder:
                planted = CreateDirectoryW((install / L"sub\\b.dll").c_str(), nullptr);
                testing::WriteFile(install / L"sub\\b.dll\\planted.txt", "planted");
                break;
        }
        ASSERT_TRUE(planted);

        RecordingDisplay display;
        const RunVoice voice;
        CopyRun run{copy.job, display, voice};
        MessageBoxRecorder boxes;
        EXPECT_EQ(testing::RunCopyWorker(run), 0u);

        EXPECT_EQ(ReadFileBytes(protectedFile), "protected");
        EXPECT_EQ(GetFileAttributesW(protectedFile.c_str()) & FILE_ATTRIBUTE_READONLY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        std::vector<std::wstring> names;
        for (const WIN32_FIND_DATAW& entry : testing::FolderEntries(outside.path())) {
            names.push_back(entry.cFileName);
        }
        EXPECT_EQ(names, std::vector<std::wstring>{L"protected.dll"}) << "nothing written through a link";
        EXPECT_TRUE(TemporaryFilesIn(install.path()).empty());

        if (c.outcome == Outcome::CopyBox) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].caption, L"エラーメッセージ");
            EXPECT_FALSE(testing::Exists(install / L"a.txt")) << "nothing copied";
            EXPECT_EQ(ReadFileBytes(install / L"sub\\b.dll\\planted.txt"), "planted");
        } else if (c.outcome == Outcome::FolderBox) {
            EXPECT_EQ(boxes.boxes(), (std::vector<RecordedBox>{{nullptr, L"ディレクトリの作成に失敗しました",
                                                                L"ファイル転送エラー", MB_OK}}));
            const std::wstring level =
                c.plant == Plant::InstallRootSymbolicLink ? install / L"root\\" : install / L"sub\\";
            const std::wstring failed =
                (c.plant == Plant::InstallRootSymbolicLink ? L"failed a.txt" : L"failed sub\\b.dll");
            const std::vector<std::wstring> events = display.events();
            EXPECT_NE(
                std::find(events.begin(), events.end(),
                          failed + L" folder " + std::to_wstring(kUntrustedLinkError) + L" at " + level),
                events.end());
            EXPECT_FALSE(testing::Exists(install / L"c.txt")) << "later files are not tried";
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(ReadFileBytes(install / L"a.txt"), "new a");
            EXPECT_EQ(ReadFileBytes(install / L"sub\\b.dll"), "new b");
            EXPECT_EQ(ReadFileBytes(install / L"c.txt"), "new c");
            EXPECT_EQ(GetFileAttributesW((install / L"sub\\b.dll").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        }
        SetFileAttributesW(protectedFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A link that an administrator made (a junction to another drive, say) is
// followed: the files land where it leads.
TEST(LinkSafety, AnAdministratorsLinkIsFollowed) {
    TempFolder elsewhere;
    testing::PlannedCopy copy;
    copy.Plan(L"data\\main.dat", "new data");
    copy.Plan(L"data\\more\\extra.dat", "new extra");
    ASSERT_TRUE(testing::MakeSymbolicLink(copy.install / L"data", elsewhere.path()));
    const ScopedOverride<LinkTrustFunction> administrators(linkTrustSeam, &TrustEveryLink);

    RecordingDisplay display;
    const RunVoice voice;
    CopyRun run{copy.job, display, voice};
    MessageBoxRecorder boxes;
    EXPECT_EQ(testing::RunCopyWorker(run), 0u);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(ReadFileBytes(elsewhere / L"main.dat"), "new data");
    EXPECT_EQ(ReadFileBytes(elsewhere / L"more\\extra.dat"), "new extra");
}

// Only the owners that Windows' redirection guard trusts.
TEST(LinkTrust, OwnersTrustedAreAdministratorsSystemAndTrustedInstaller) {
    struct Case {
        const wchar_t* sid;
        bool trusted;
    };
    const Case cases[] = {
        {L"S-1-5-32-544", true},                                                    // Administrators
        {L"S-1-5-18", true},                                                        // SYSTEM
        {L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", true},  // TrustedInstaller
        {L"S-1-5-32-545", false},                                                   // Users
        {L"S-1-5-11", false},                                                       // Authenticated Users
        {L"S-1-1-0", false},                                                        // Everyone
        {L"S-1-5-21-0-0-0-1000", false},                                            // a user
        {L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sid);
        LocalSid sid;
        ASSERT_TRUE(ConvertStringSidToSidW(c.sid, sid.put()));
        EXPECT_EQ(IsTrustedOwner(sid.get()), c.trusted);
    }
    EXPECT_FALSE(IsTrustedOwner(nullptr));
}

// While a file is written into a folder, nobody can rename or delete a level
// of it and put a link in its place.
TEST(DestinationFolder, HeldLevelsCannotBeMovedAway) {
    TempFolder install;
    DestinationFolder folder;
    ASSERT_TRUE(folder.Enter(install.path(), install / L"a\\b\\"));
    EXPECT_EQ(folder.path(), install / L"a\\b\\");
    for (const std::wstring& level : {install / L"a", install / L"a\\b"}) {
        EXPECT_FALSE(MoveFileExW(level.c_str(), (level + L"-moved").c_str(), 0)) << testing::Exists(level);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // Entering another folder lets go of the levels it does not share.
    ASSERT_TRUE(folder.Enter(install.path(), install / L"a\\c"));
    EXPECT_TRUE(MoveFileExW((install / L"a\\b").c_str(), (install / L"a\\b-moved").c_str(), 0));
    EXPECT_FALSE(MoveFileExW((install / L"a").c_str(), (install / L"a-moved").c_str(), 0));
}

TEST(DestinationFolder, RefusalsAndFolderForms) {
    TempFolder install;
    testing::WriteFile(install / L"file", "a file where a folder must be");
    struct Case {
        std::wstring folder;
        DWORD error;            // ERROR_SUCCESS: entered
        std::wstring expected;  // the folder entered, or the level that failed
    };
    const Case cases[] = {
        {install / L"new/sub", ERROR_SUCCESS, install / L"new\\sub\\"},
        {install / L"x\\..\\y\\.\\z\\", ERROR_SUCCESS, install / L"y\\z\\"},
        {install / L"file\\below", ERROR_ALREADY_EXISTS, install / L"file\\"},
        {install / L"a\\\\b", ERROR_BAD_PATHNAME, install / L"a\\\\b"},
        {L"relative\\folder", ERROR_BAD_PATHNAME, L"relative\\folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "expected " << c.expected.size() << " characters: error " << c.error);
        DestinationFolder folder;
        EXPECT_EQ(folder.Enter(install.path(), c.folder), c.error == ERROR_SUCCESS);
        EXPECT_EQ(folder.fault().error, c.error);
        EXPECT_EQ(c.error == ERROR_SUCCESS ? folder.path() : folder.fault().level, c.expected);
    }
    EXPECT_FALSE(testing::Exists(install / L"x")) << "a level climbed out of is never made";
    // A folder that climbs out of the install root is held from what the two share.
    TempFolder other;
    const std::wstring& path = other.path();
    const std::wstring otherName = path.substr(path.rfind(L'\\', path.size() - 2) + 1);
    DestinationFolder sibling;
    EXPECT_TRUE(sibling.Enter(install.path(), install / (L"..\\" + otherName + L"in")));
    EXPECT_EQ(sibling.path(), other / L"in\\");
    EXPECT_TRUE(testing::IsDirectory(other / L"in"));
}

}  // namespace
}  // namespace velkast
