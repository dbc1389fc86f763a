// The copy worker against the real copy service and file system, reporting to
// a display that records what it is told.

#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/copy/CopyJob.h"
#include "core/platform/DebugOutput.h"
#include "support/win32/MessageBoxRecorder.h"
#include "support/win32/PlannedCopy.h"
#include "support/win32/RecordFile.h"
#include "support/win32/RecordingDisplay.h"
#include "support/win32/SystemText.h"
#include "support/win32/TempFolder.h"
#include "win32/copy/CopyFileSeam.h"
#include "win32/copy/CopyProgress.h"
#include "core/copy/PreFlightBoxes.h"
#include "win32/copy/CopyWorker.h"
#include "win32/copy/PreFlight.h"
#include "win32/files/FinalPath.h"
#include "win32/system/Owners.h"
#include "win32/window/MessagePump.h"

namespace velkast {
namespace {

using testing::MessageBoxRecorder;
using testing::ReadFileBytes;
using testing::RecordedBox;
using testing::RecordingDisplay;
using testing::TempFolder;

// Runs the copy worker against real temporary folders and files, with a recording display and a
// message box recorder standing in for what the user would see. Each test plans sources and
// destinations through PlannedCopy, sometimes swaps the byte-copy or volume-space seam for a
// function that watches or spoils the copy, and then checks three things: the display's event
// list, the recorded boxes and the bytes left on disk. The checks made before the first copy
// (folders, files in use, free room) are tested for stopping the copy before any byte is written.
// Failures found during the copy are tested for leaving the failing file old and whole.
constexpr DWORD kUnwantedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// The style expected of the box that reports a failed copy together with the system's text for its
// error.
constexpr UINT kWarningStyle = MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST;

// Whether a .tmp file is left anywhere below the folder.
bool HoldsTemporaryFiles(const std::wstring& folder) {
    // Recurses into each subfolder with the folder's own trailing backslash appended. A name
    // counts as temporary when ".tmp" appears anywhere in it, not only at its end.
    for (const WIN32_FIND_DATAW& entry : testing::FolderEntries(folder)) {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? HoldsTemporaryFiles(folder + name + L"\\")
                : name.find(L".tmp") != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// The fixture reuses the folders and job planned by PlannedCopy. It adds a display, a voice and a
// run that ties them to the job.
class CopyWorker : public ::testing::Test, protected testing::PlannedCopy {
protected:
    void SetUp() override {
        // The post-process program copied in by PlanPostProcessProgram writes to the file named by
        // this variable, so a test can count how often it ran.
        record = program / L"record.txt";
        SetEnvironmentVariableW(L"VELKAST_RECORD_FILE", record.c_str());
        // Boxes take their place among the display's events.
        boxes.onShow([this](const RecordedBox& box) { display.Add(L"box " + box.caption.value_or(L"")); });
    }
    // Passing null removes the variable again, so a later test does not inherit it.
    void TearDown() override { SetEnvironmentVariableW(L"VELKAST_RECORD_FILE", nullptr); }

    // Every run is expected to hand back 0, even when the copy fails and the user is told.
    void RunWorker() { EXPECT_EQ(testing::RunCopyWorker(run), 0u); }

    // Makes the post-process item a program of its own folder.
    std::wstring PlanPostProcessProgram() {
        const std::wstring tools = program / L"tools\\";
        CreateDirectoryW(tools.c_str(), nullptr);
        // The program is a copy of the shell recorder, so running it leaves a record in the record
        // file rather than doing anything else.
        CopyFileW(testing::ShellRecorderPath().c_str(), (tools + L"after.exe").c_str(), FALSE);
        job.postProcessPath = tools + L"after.exe";
        job.postProcessFolder = tools;
        return tools;
    }

    std::wstring record;
    RecordingDisplay display;
    const RunVoice voice;
    // This relies on member order: display and voice are declared above run and so exist before it
    // is built, and job comes from the base class, which is built first of all.
    CopyRun run{job, display, voice};
    MessageBoxRecorder boxes;
};

TEST_F(CopyWorker, FullCopyIntoNewNestedFolders) {
    Plan(L"a.txt", "new contents of a");
    Plan(L"bin\\data.tar.gz", std::string(3000, 'd'), FILE_ATTRIBUTE_READONLY);
    Plan(L"deep\\er\\est\\readme", std::string(70000, 'r'), FILE_ATTRIBUTE_HIDDEN);
    testing::WriteFile(install / L"a.txt", "old");
    SetFileAttributesW((install / L"a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

    // Look at the copies as they begin: a file that replaces another goes to
    // a file of its own beside it, a new one to its own name; and a read-only
    // destination that is about to be replaced has lost its marks by then.
    static std::vector<std::wstring> copiedTo;
    // These are statics so the lambda below can reach them without captures, as a function passed
    // into the seam must.
    static DWORD replacedAtCopy;
    static std::wstring replaced;
    copiedTo.clear();
    // a.txt is planned first, so it is the only destination that replaces an existing file.
    replaced = install / L"a.txt";
    const ScopedOverride<CopyDataFunction> observe(
        copyDataSeam, [](HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) -> BOOL {
            // Only the first copy samples the attributes, taking them at the moment a.txt's
            // replacement begins.
            if (copiedTo.empty()) {
                replacedAtCopy = GetFileAttributesW(replaced.c_str());
            }
            // The seam sees only handles, so the target's name is recovered from its open handle.
            copiedTo.push_back(FinalPath(target));
            return CopyFileBytes(source, target, progress, data);
        });
    RunWorker();

    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_NE(replacedAtCopy, INVALID_FILE_ATTRIBUTES);
    // The old a.txt was marked read-only and hidden above, and it must have lost both marks before
    // its copy starts.
    EXPECT_EQ(replacedAtCopy & kUnwantedAttributes, 0u);
    ASSERT_EQ(copiedTo.size(), job.entries.size());
    for (std::size_t i = 0; i < copiedTo.size(); ++i) {
        const std::wstring destination = install.path() + job.entries[i].fileName;
        const std::wstring folder = destination.substr(0, destination.find_last_of(L'\\') + 1);
        // Entry 0 replaces a file, so its copy goes to another file in the same folder, which is
        // gone after the run. The entries that are new are written straight to their own names.
        if (i == 0) {
            EXPECT_FALSE(SamePath(copiedTo[i], destination));
            EXPECT_TRUE(SamePath(copiedTo[i].substr(0, folder.size()), folder)) << copiedTo[i];
            EXPECT_FALSE(testing::Exists(copiedTo[i])) << "put in place";
        } else {
            EXPECT_TRUE(SamePath(copiedTo[i], destination)) << copiedTo[i];
        }
    }
    for (const auto& entry : job.entries) {
        const std::wstring destination = install.path() + entry.fileName;
        EXPECT_EQ(ReadFileBytes(destination), ReadFileBytes(entry.sourceFolder + entry.fileName));
        // The source of data.tar.gz was planned read-only and readme hidden, yet no destination
        // may keep either mark.
        EXPECT_EQ(GetFileAttributesW(destination.c_str()) & kUnwantedAttributes, 0u);
    }
    const std::wstring root = install.path();
    // The byte counts are running totals. "new contents of a" is 17 bytes, then 17 + 3000 = 3017,
    // then 3017 + 70000 = 73017. Each file is shown by its last component without its last
    // extension.
    EXPECT_EQ(display.events(), (std::vector<std::wstring>{
                                    L"file " + root + L" a",
                                    L"bytes 17",
                                    L"file " + root + L" data.tar",
                                    L"bytes 3017",
                                    L"file " + root + L" readme",
                                    L"bytes 73017",
                                    L"finished",
                                }));
    EXPECT_EQ(job.copiedBytes, job.totalBytes);
}

// A file bigger than one piece is reported after each piece.
TEST_F(CopyWorker, ProgressAfterEachPieceOfABigFile) {
    constexpr std::size_t kPiece = 1024 * 1024;
    Plan(L"small.bin", std::string(1000, '1'));
    // 2.5 pieces, so the big file is reported after two whole pieces and once more after the half
    // piece left over.
    Plan(L"big.bin", std::string(2 * kPiece + kPiece / 2, '2'));
    Plan(L"empty.bin", "");
    RunWorker();
    const std::wstring root = install.path();
    // The empty file still gets its own report, which repeats the unchanged total of 1000 + 2.5
    // MiB.
    EXPECT_EQ(display.events(), (std::vector<std::wstring>{
                                    L"file " + root + L" small",
                                    L"bytes 1000",
                                    L"file " + root + L" big",
                                    L"bytes " + std::to_wstring(1000 + kPiece),
                                    L"bytes " + std::to_wstring(1000 + 2 * kPiece),
                                    L"bytes " + std::to_wstring(1000 + 2 * kPiece + kPiece / 2),
                                    L"file " + root + L" empty",
                                    L"bytes " + std::to_wstring(1000 + 2 * kPiece + kPiece / 2),
                                    L"finished",
                                }));
    EXPECT_EQ(job.copiedBytes, job.totalBytes);
    EXPECT_EQ(ReadFileBytes(install / L"big.bin"), std::string(2 * kPiece + kPiece / 2, '2'));
    EXPECT_EQ(ReadFileBytes(install / L"empty.bin"), "");
}

// A folder that cannot be made is found before the first copy: the display
// shows the file it is for, the box is owned by the display's window, nothing
// is copied, and the copy still finishes and opens the post-process item.
TEST_F(CopyWorker, FolderFailureIsFoundBeforeTheFirstCopy) {
    Plan(L"1.txt", "1");
    Plan(L"2.txt", "2");
    Plan(L"blocked\\3.txt", "3");
    Plan(L"4.txt", "4");
    // A plain file named blocked sits where blocked\3.txt needs a folder, so making that folder
    // fails with ERROR_ALREADY_EXISTS.
    testing::WriteFile(install / L"blocked", "a file where a folder should be");
    PlanPostProcessProgram();
    // Giving the display a window lets the test check that the folder box is owned by it.
    display.owner = GetDesktopWindow();
    RunWorker();

    // Only the one folder box is shown, with plain MB_OK, so there is no retry for this fault.
    EXPECT_EQ(boxes.boxes(), (std::vector<RecordedBox>{{display.owner, L"ディレクトリの作成に失敗しました",
                                                        L"ファイル転送エラー", MB_OK}}));
    const std::wstring root = install.path();
    // The display is moved to file 3, the one the failing folder is for, and flushed before the
    // box. There are no file or bytes events, because 1.txt and 2.txt are checked but not copied.
    EXPECT_EQ(display.events(), (std::vector<std::wstring>{
                                    L"show " + root + L" 3",
                                    L"failed blocked\\3.txt folder " + std::to_wstring(ERROR_ALREADY_EXISTS) +
                                        L" at " + root + L"blocked\\",
                                    L"flush",
                                    L"box ファイル転送エラー",
                                    L"finished",
                                }));
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"4.txt"}) {
        EXPECT_FALSE(testing::Exists(install / name)) << "nothing copied";
    }
    // One record means the post-process program ran once, even though nothing was copied.
    EXPECT_EQ(testing::WaitForRecords(record).size(), 1u);
}

// Files that other programs hold are found before the first copy and named
// in one box; Retry checks again, Cancel copies nothing.
TEST_F(CopyWorker, FilesInUseAreNamedBeforeTheFirstCopy) {
    constexpr int kFiles = 4;
    for (int i = 0; i < kFiles; ++i) {
        const std::wstring name = L"f" + std::to_wstring(i) + L".dll";
        // Each new and old content is 5 bytes long, which is where the running totals of 5 * (i +
        // 1) in the retry case come from.
        Plan(name, "new " + std::to_string(i));
        testing::WriteFile(install / name, "old " + std::to_string(i));
    }
    const std::wstring root = install.path();
    struct Case {
        const char* name;
        std::vector<int> held;  // the files in use
        int answer;
    };
    // The cases hold the first, a middle and the last file, then two files at once. The last case
    // answers Retry instead of Cancel.
    const Case cases[] = {
        {"the first, Cancel", {0}, IDCANCEL},
        {"a middle one, Cancel", {2}, IDCANCEL},
        {"the last, Cancel", {kFiles - 1}, IDCANCEL},
        {"two named in one box, Cancel", {1, 3}, IDCANCEL},
        {"Retry once the program has let go", {1, 3}, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UniqueFile> held;
        std::vector<std::wstring> named;
        for (const int i : c.held) {
            const std::wstring path = root + L"f" + std::to_wstring(i) + L".dll";
            // The file is opened allowing only reads, so writes and replacement by the worker are
            // refused with ERROR_SHARING_VIOLATION.
            held.emplace_back(
                CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held.back());
            named.push_back(path);
        }
        RecordingDisplay shown;
        shown.owner = GetDesktopWindow();
        CopyRun checked{job, shown, voice};
        MessageBoxRecorder answers(c.answer);
        // Dropping the handles when the box appears lets a Retry answer find every file free on
        // its second check.
        answers.onShow([&](const RecordedBox& box) {
            shown.Add(L"box " + box.caption.value_or(L""));
            held.clear();  // the program ends: a retry finds the files free
        });
        EXPECT_EQ(testing::RunCopyWorker(checked), 0u);
        // For the Cancel cases the handles are still open here, and they are closed before the
        // files are read and rewritten.
        held.clear();

        ASSERT_FALSE(answers.boxes().empty());
        // All held paths appear in one box, built by FilesInUseText from the paths in the order
        // they were opened.
        EXPECT_EQ(answers.boxes()[0], (RecordedBox{shown.owner, FilesInUseText(named), L"ファイル使用中",
                                                   MB_RETRYCANCEL | MB_ICONWARNING}));
        const std::wstring first = L"f" + std::to_wstring(c.held[0]);
        // The display is moved to the first held file, without its extension, before it is flushed
        // and the box shown.
        std::vector<std::wstring> expected{L"show " + root + L" " + first, L"flush", L"box ファイル使用中"};
        if (c.answer == IDCANCEL) {
            std::wstring list;
            for (const std::wstring& path : named) {
                // The failure event lists every held path on its own line. For {1, 3} it reads
                // root\f1.dll, a newline, then root\f3.dll.
                list += (list.empty() ? L"" : L"\n") + path;
            }
            expected.push_back(L"failed " + first + L".dll in use " +
                               std::to_wstring(ERROR_SHARING_VIOLATION) + L" at " + list);
        } else {
            for (int i = 0; i < kFiles; ++i) {
                expected.push_back(L"file " + root + L" f" + std::to_wstring(i));
                expected.push_back(L"bytes " + std::to_wstring(5 * (i + 1)));
            }
        }
        expected.push_back(L"finished");
        EXPECT_EQ(shown.events(), expected);
        // Retry succeeds on the first recheck, so even the retry case shows only one box.
        EXPECT_EQ(answers.boxes().size(), 1u);
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(ReadFileBytes(install / (L"f" + std::to_wstring(i) + L".dll")),
                      (c.answer == IDRETRY ? "new " : "old ") + std::to_string(i));
        }
        // Neither a cancelled run nor a retried one may leave a .tmp file in the install folder.
        EXPECT_FALSE(HoldsTemporaryFiles(root));
        for (int i = 0; i < kFiles; ++i) {
            // The old contents are restored so that the next case starts from the same state.
            testing::WriteFile(install / (L"f" + std::to_wstring(i) + L".dll"), "old " + std::to_string(i));
        }
    }
}

// The free space of a volume against the most the copy needs of it at any
// moment: a box with the drive and both counts, Retry checks again, Cancel
// copies nothing. The volume is told through the seam.
VolumeSpace g_space;
// The path is ignored, so every volume the worker asks about reports the cluster size and free
// bytes of the current case.
bool TheVolume(const std::wstring&, VolumeSpace& space) {
    space = g_space;
    return true;
}

TEST_F(CopyWorker, TooLittleRoomIsFoundBeforeTheFirstCopy) {
    Plan(L"big.dat", std::string(10000, 'b'));
    Plan(L"sub\\new.dat", std::string(5000, 'n'));
    testing::WriteFile(install / L"big.dat", std::string(8000, 'o'));
    const ScopedOverride<VolumeSpaceFunction> volume(volumeSpaceSeam, &TheVolume);
    const std::wstring root = install.path();
    // The first three characters of the install path, such as a letter, a colon and a backslash,
    // which the box and the failure event show as the drive.
    const std::wstring drive = root.substr(0, 3);
    struct Case {
        const char* name;
        std::uint64_t cluster, free;
        bool copied;
    };
    // The most at one moment: the new big.dat written beside the old one (3
    // clusters), then new.dat (2) in the room that the old big.dat (2) gave
    // back: 3 clusters of 4 KiB; with clusters of 64 KiB, 1.
    const Case cases[] = {
        {"room to spare", 4096, 1 << 20, true},
        {"just enough", 4096, 3 * 4096, true},
        {"one byte short", 4096, 3 * 4096 - 1, false},
        {"bigger clusters need more", 65536, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TheVolume reads this global on every call, so setting it here decides what the worker
        // sees in this case.
        g_space = {c.cluster, c.free};
        RecordingDisplay shown;
        CopyRun checked{job, shown, voice};
        // The recorder answers Cancel, so a room box stops the copy for good.
        MessageBoxRecorder answers(IDCANCEL);
        EXPECT_EQ(testing::RunCopyWorker(checked), 0u);
        if (c.copied) {
            EXPECT_TRUE(answers.boxes().empty());
            EXPECT_EQ(ReadFileBytes(install / L"sub\\new.dat"), std::string(5000, 'n'));
        } else {
            // The needed count is the peak of 12288 bytes for 4 KiB clusters, or one cluster of
            // 65536 bytes when every file fits in a single cluster.
            const std::uint64_t needed = c.cluster == 4096 ? 3 * 4096 : 65536;
            EXPECT_EQ(answers.boxes(),
                      (std::vector<RecordedBox>{{nullptr, NoRoomText(drive, needed, c.free), L"空き容量不足",
                                                 MB_RETRYCANCEL | MB_ICONWARNING}}));
            // There is no file event, since the room check comes before the first copy. The
            // failure is laid to big.dat, the first file, and the event carries the drive with
            // both counts.
            EXPECT_EQ(shown.events(), (std::vector<std::wstring>{
                                          L"flush",
                                          L"failed big.dat no room " + std::to_wstring(ERROR_DISK_FULL) +
                                              L" at " + drive + L": " + std::to_wstring(needed) +
                                              L" bytes needed, " + std::to_wstring(c.free) + L" free",
                                          L"finished"}));
            EXPECT_FALSE(testing::Exists(install / L"sub\\new.dat"));
        }
        // The old big.dat is 8000 bytes of 'o' and the new one 10000 bytes of 'b', so the length
        // alone shows which is in place.
        EXPECT_EQ(ReadFileBytes(install / L"big.dat"),
                  std::string(c.copied ? 10000 : 8000, c.copied ? 'b' : 'o'));
        // The old file is put back and the new one deleted, so each case starts from the same
        // disk.
        testing::WriteFile(install / L"big.dat", std::string(8000, 'o'));
        DeleteFileW((install / L"sub\\new.dat").c_str());
    }
}

// A source that goes after the check is found by the copy of its file: the
// box tells the system's text, the trace names the worker.
TEST_F(CopyWorker, CopyFailureReportsTheSystemText) {
    Plan(L"first.txt", "1");
    Plan(L"second.txt", "2");
    Plan(L"third.txt", "3");
    DeleteFileW((program / L"files\\second.txt").c_str());
    RecordingDisplay shown;
    CopyRun failing{job, shown, voice};
    MessageBoxRecorder failureBoxes;
    failureBoxes.onShow([&](const RecordedBox& box) { shown.Add(L"box " + box.caption.value_or(L"")); });
    DebugOutputCapture trace;
    // The shown display has no owner window, so the failure box below is expected with a null
    // owner.
    EXPECT_EQ(testing::RunCopyWorker(failing), 0u);

    const std::wstring systemText = testing::SystemText(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(systemText.empty());
    EXPECT_EQ(failureBoxes.boxes(),
              (std::vector<RecordedBox>{
                  {nullptr, L"◆メッセージ◆\r\nコピーに失敗しました。\r\n\n◆エラー内容◆\r\n" + systemText,
                   L"エラーメッセージ", kWarningStyle}}));
    const std::wstring root = install.path();
    EXPECT_EQ(shown.events(), (std::vector<std::wstring>{
                                  L"file " + root + L" first",
                                  L"bytes 1",
                                  L"file " + root + L" second",
                                  L"failed second.txt copy " + std::to_wstring(ERROR_FILE_NOT_FOUND),
                                  L"flush",
                                  L"box エラーメッセージ",
                                  L"finished",
                              }));
    const std::wstring& text = trace.text();
    // The trace must open with the error banner. It must also hold, after its bracketed line
    // prefix, the worker's source path, the message, the system text and the closing banner, in
    // that order.
    EXPECT_EQ(text.rfind(L"↓↓↓↓↓↓ Error ↓↓↓↓↓↓\n[", 0), 0u) << "trace begins with its banner";
    EXPECT_NE(text.find(L"行目] src/win32/copy/CopyWorker.cpp\nコピーに失敗しました。\n" + systemText +
                        L"↑↑↑↑↑↑ Error ↑↑↑↑↑↑\n"),
              std::wstring::npos);
    EXPECT_FALSE(testing::Exists(install / L"third.txt"));
}

// What the check finds open stays open until its file's turn: a program that
// wants a destination to itself after the check cannot have it, and the
// copy replaces it all the same.
TEST_F(CopyWorker, DestinationsStayOpenFromTheCheckToTheirCopy) {
    Plan(L"first.txt", "new 1");
    Plan(L"second.txt", "new 2");
    testing::WriteFile(install / L"second.txt", "old 2");
    // These are statics so the captureless lambda can use them. taken starts true so that the
    // first copy tries to take the file.
    static std::wstring second;
    static bool taken;
    second = install / L"second.txt";
    taken = true;
    const ScopedOverride<CopyDataFunction> lateProgram(
        copyDataSeam, [](HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) -> BOOL {
            // The lambda tries to open second.txt with no sharing at each copy until one attempt
            // fails. It closes the handle straight away, and taken ends false once any attempt was
            // refused.
            if (taken) {
                const UniqueFile late(
                    CreateFileW(second.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                taken = static_cast<bool>(late);
            }
            return CopyFileBytes(source, target, progress, data);
        });
    RunWorker();
    // Already at first.txt's copy the worker must hold second.txt open from its check, so the
    // exclusive open fails.
    EXPECT_FALSE(taken) << "the program got the file to itself";
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(ReadFileBytes(install / L"second.txt"), "new 2");
}

// The progress routine only counts and hands the count on.
TEST_F(CopyWorker, ProgressRoutineCountsAndContinues) {
    // This total is only a denominator. The counts below go past it, up to 120, and are still
    // reported as given.
    job.totalBytes = 100;
    for (const std::int64_t fileCount : {0, 5, 29, 120}) {
        LARGE_INTEGER count{};
        count.QuadPart = fileCount;
        // The routine is called directly, with the run as its last argument, just as the copy
        // hands it over. Every call must say continue.
        EXPECT_EQ(
            CopyProgressProc(count, count, count, count, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, &run),
            static_cast<DWORD>(PROGRESS_CONTINUE));
    }
    EXPECT_EQ(display.events(),
              (std::vector<std::wstring>{L"bytes 0", L"bytes 5", L"bytes 29", L"bytes 120"}));
    // The byte counter ends at the last count given, 120, rather than at the sum 154 of all four
    // calls.
    EXPECT_EQ(job.copiedBytes, 120u);
}

// Faults at the first, a middle and the last file: the user is told, the
// copy finishes, the files before are new (old, where the check before the
// first copy finds the fault), the failing one is old and whole, the ones
// after are untouched, and no temporary file is left behind.
enum class Fault { FolderIsAFile, SourceVanished, DestinationHeldOpen, DiskFullPartWay, OutOfMemory };

// Each spoiling seam compares the source of every copy with this path and spoils only that one
// copy.
std::wstring g_failingSource;  // the source whose copy the seam spoils

BOOL WINAPI DiskFullHalfWay(HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) {
    // Copies of any other source go through the real byte copy, so the files before the failing
    // one are really written.
    if (!SamePath(FinalPath(source), g_failingSource)) {
        return CopyFileBytes(source, target, progress, data);
    }
    // What fits of the new file is written before the drive is full.
    DWORD written = 0;
    ::WriteFile(target, "new", 3, &written, nullptr);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI NoMemory(HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) {
    if (!SamePath(FinalPath(source), g_failingSource)) {
        return CopyFileBytes(source, target, progress, data);
    }
    // The test expects the worker to report this exception with the system text of
    // ERROR_NOT_ENOUGH_MEMORY, as the case table below shows.
    throw std::bad_alloc();
}

TEST(CopyWorkerFaults, FailingFileStaysOldAndWhole) {
    struct Case {
        const char* name;
        Fault fault;
        DWORD error;  // of the system's text in the box; 0 for the folder box
    };
    const Case cases[] = {
        {"a level of the destination folder is a file", Fault::FolderIsAFile, 0},
        {"the source vanished", Fault::SourceVanished, ERROR_FILE_NOT_FOUND},
        {"the destination is held open without sharing", Fault::DestinationHeldOpen, ERROR_SHARING_VIOLATION},
        {"the drive fills part-way through the file", Fault::DiskFullPartWay, ERROR_DISK_FULL},
        {"memory runs out", Fault::OutOfMemory, ERROR_NOT_ENOUGH_MEMORY},
    };
    constexpr int kFiles = 3;
    for (const Case& c : cases) {
        // Each fault is tried at the first, the middle and the last of three files.
        for (const int failing : {0, 1, kFiles - 1}) {
            SCOPED_TRACE(std::string(c.name) + ", file " + std::to_string(failing + 1));
            testing::PlannedCopy copy;
            const TempFolder& install = copy.install;
            std::vector<std::wstring> names;
            for (int i = 0; i < kFiles; ++i) {
                const std::wstring number = std::to_wstring(i + 1);
                // For this fault the failing file is planned under blocked\, and a plain file
                // named blocked is written in place of its old copy.
                const bool blocked = c.fault == Fault::FolderIsAFile && i == failing;
                names.push_back((blocked ? L"blocked\\f" : L"f") + number + L".txt");
                testing::WriteFile(
                    install / (blocked ? L"blocked" : names.back()),
                    blocked ? "a file where a folder should be" : "old file " + std::to_string(i + 1));
                copy.Plan(names.back(), "new file " + std::to_string(i + 1));
            }
            const std::wstring failingSource = copy.program / (L"files\\" + names[failing]);
            g_failingSource = failingSource;
            UniqueFile held;
            // The override is optional so the seam is replaced only for the two spoiling faults.
            // Resetting it after the run puts the real copy back for the next case.
            std::optional<ScopedOverride<CopyDataFunction>> spoiled;
            switch (c.fault) {
                case Fault::SourceVanished:
                    DeleteFileW(failingSource.c_str());
                    break;
                case Fault::DestinationHeldOpen:
                    held.reset(CreateFileW((install / names[failing]).c_str(), GENERIC_READ, 0, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
                    ASSERT_TRUE(held);
                    break;
                case Fault::DiskFullPartWay:
                    spoiled.emplace(copyDataSeam, &DiskFullHalfWay);
                    break;
                case Fault::OutOfMemory:
                    spoiled.emplace(copyDataSeam, &NoMemory);
                    break;
                case Fault::FolderIsAFile:
                    break;
            }

            RecordingDisplay display;
            display.owner = GetDesktopWindow();
            const RunVoice voice;
            CopyRun run{copy.job, display, voice};
            MessageBoxRecorder boxes;
            boxes.onShow([&](const RecordedBox& box) { display.Add(L"box " + box.caption.value_or(L"")); });
            EXPECT_EQ(testing::RunCopyWorker(run), 0u);
            // The handle is closed and the seam restored before the checks, so reading the files
            // and the next case see the real state.
            held.reset();
            spoiled.reset();

            ASSERT_EQ(boxes.boxes().size(), 1u);
            // A folder that is a file and a destination held open are caught by the checks before
            // the first copy. For these two faults even the files before the failing one stay old.
            const bool foundBeforeTheCopy =
                c.fault == Fault::FolderIsAFile || c.fault == Fault::DestinationHeldOpen;
            if (c.fault == Fault::DestinationHeldOpen) {
                EXPECT_EQ(boxes.boxes()[0],
                          (RecordedBox{display.owner, FilesInUseText({install / names[failing]}),
                                       L"ファイル使用中", MB_RETRYCANCEL | MB_ICONWARNING}));
            } else if (c.error == 0) {
                EXPECT_EQ(boxes.boxes()[0], (RecordedBox{display.owner, L"ディレクトリの作成に失敗しました",
                                                         L"ファイル転送エラー", MB_OK}));
            } else {
                // The remaining faults fail during the copy itself. Their box has a null owner and
                // the system's text for the case's error.
                EXPECT_EQ(boxes.boxes()[0],
                          (RecordedBox{nullptr,
                                       L"◆メッセージ◆\r\nコピーに失敗しました。\r\n\n◆エラー内容◆\r\n" +
                                           testing::SystemText(c.error),
                                       L"エラーメッセージ", kWarningStyle}));
            }
            // The display is brought up to date before the box, and finishes.
            const std::vector<std::wstring> events = display.events();
            // The box's caption is read from the recorded box, because each of the three kinds of
            // box has its own caption.
            const auto box = std::find(events.begin(), events.end(), L"box " + *boxes.boxes()[0].caption);
            ASSERT_NE(box, events.end());
            ASSERT_NE(box, events.begin());
            EXPECT_EQ(*(box - 1), L"flush");
            EXPECT_EQ(events.back(), L"finished");
            for (int i = 0; i < kFiles; ++i) {
                const std::string number = std::to_string(i + 1);
                if (i < failing && !foundBeforeTheCopy) {
                    EXPECT_EQ(ReadFileBytes(install / names[i]), "new file " + number);
                } else if (i != failing || c.fault != Fault::FolderIsAFile) {
                    EXPECT_EQ(ReadFileBytes(install / names[i]), "old file " + number);
                }
            }
            if (c.fault == Fault::FolderIsAFile) {
                EXPECT_EQ(ReadFileBytes(install / L"blocked"), "a file where a folder should be");
            }
            // This holds for every fault, including the drive that fills part-way with 3 bytes
            // written.
            EXPECT_FALSE(HoldsTemporaryFiles(install.path()));
        }
    }
}

TEST(DisplayName, LastComponentWithoutItsLastExtension) {
    struct Case {
        std::wstring fileName, shown;
    };
    // Both backslash and forward slash end a folder, and only the last extension is dropped.
    // ".profile" shows as empty, because the whole name is taken as its extension.
    const Case cases[] = {
        {L"bin\\data.tar.gz", L"data.tar"}, {L"readme", L"readme"},
        {L"sub\\tool.exe", L"tool"},        {L"a/b.txt", L"b"},
        {L"日本語\\説明書.txt", L"説明書"}, {L".profile", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayName(c.fileName), c.shown);
    }
}

}  // namespace
}  // namespace velkast
