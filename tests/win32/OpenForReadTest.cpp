// Opening files for reading against the real file system under Wine; boxes
// go to the recorder.

#include <windows.h>

#include "win32/files/OpenForRead.h"
#include "win32/system/Win32PlanSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/win32/MessageBoxRecorder.h"
#include "support/win32/SystemText.h"
#include "support/win32/TempFolder.h"
#include "core/platform/DebugOutput.h"

namespace velkast {
namespace {

using testing::MessageBoxRecorder;
using testing::RecordedBox;
using testing::TempFolder;

// The style the plan box uses for a failed open: an OK button and an information icon, with no
// foreground or topmost flags.
constexpr UINT kOpenFailureStyle = MB_OK | MB_ICONINFORMATION;

// Opens an existing file with the given access and sharing. It is held as a UniqueFile so the
// handle stays open for the whole test while TryOpenForRead competes with it.
UniqueFile OpenOther(const std::wstring& path, DWORD access, DWORD share) {
    return UniqueFile(
        CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(OpenForRead, FailureGivesTheSystemsCodeAndTheBoxItsText) {
    TempFolder temp;
    testing::WriteFile(temp / L"書込中.up", "data");
    // The writer shares reading and writing. An open that will not let others write therefore
    // fails with ERROR_SHARING_VIOLATION, as the third case expects.
    const UniqueFile writer =
        OpenOther(temp / L"書込中.up", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer);

    const struct {
        std::wstring path;
        DWORD code;
    } cases[] = {
        {temp / L"ない.up", ERROR_FILE_NOT_FOUND},
        {temp / L"ないフォルダ\\Update.up", ERROR_PATH_NOT_FOUND},
        {temp / L"書込中.up", ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::wstring reason = testing::SystemText(c.code);
        ASSERT_FALSE(reason.empty());
        MessageBoxRecorder boxes;
        DebugOutputCapture trace;

        DWORD error = ERROR_SUCCESS;
        // Failure is reported only through the out parameter, and this call shows no box of its
        // own.
        EXPECT_FALSE(TryOpenForRead(c.path.c_str(), error));
        EXPECT_EQ(error, c.code);
        EXPECT_TRUE(boxes.boxes().empty());

        // The plan builder's system gives the code and its text; its voice
        // says the text in the system's box.
        Win32PlanSystem system;
        const FileOpening opening = system.OpenForReadSize(c.path);
        EXPECT_FALSE(opening.size);
        EXPECT_EQ(opening.error, c.code);
        const RunVoice voice;
        PlanBoxes(voice, nullptr).ShowOpenFailure(c.path, opening);
        EXPECT_EQ(boxes.boxes(), (std::vector<RecordedBox>{{nullptr, reason, L"エラー", kOpenFailureStyle}}));
        // Neither the failed open nor the box writes any debug trace.
        EXPECT_EQ(trace.text(), L"");
    }
}

TEST(OpenForRead, OpensFilesOthersOnlyRead) {
    TempFolder temp;
    testing::WriteFile(temp / L"Update.up", "plain");
    testing::WriteFile(temp / L"読込中.up", "shared");
    // This handle shares reading only. The second open succeeds only if it asks for read access
    // alone and itself allows others to read.
    const UniqueFile reader = OpenOther(temp / L"読込中.up", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader);

    const struct {
        std::wstring path;
        std::string contents;
    } cases[] = {
        {temp / L"Update.up", "plain"},
        {temp / L"読込中.up", "shared"},
    };
    for (const auto& c : cases) {
        MessageBoxRecorder boxes;
        DebugOutputCapture trace;

        // The error starts as a failure code, so the check below proves that success overwrites it
        // with ERROR_SUCCESS.
        DWORD error = ERROR_GEN_FAILURE;
        const UniqueFile file = TryOpenForRead(c.path.c_str(), error);

        ASSERT_TRUE(file) << c.contents;
        EXPECT_EQ(error, DWORD{ERROR_SUCCESS});
        EXPECT_NE(file.get(), INVALID_HANDLE_VALUE);
        // The 16-byte buffer holds either content whole, so one read returns all of it.
        char buffer[16] = {};
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr));
        EXPECT_EQ(std::string(buffer, read), c.contents);
        EXPECT_EQ(OpenFileSize(file.get()), c.contents.size());
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(trace.text(), L"");
    }
}

}  // namespace
}  // namespace velkast
