// The seams through which tests stand in for the user and the system: the
// message box here, as the one that other threads use too.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "support/win32/MessageBoxRecorder.h"
#include "win32/copy/CopyFileSeam.h"
#include "win32/ui/MessageBoxSeam.h"

namespace velkast {
namespace {

using testing::MessageBoxRecorder;
using testing::RecordedBox;

// The box is shown on a worker thread, and the recorder made on the test thread answers it, so the
// handler it sets is seen by every thread.
TEST(MessageBoxSeam, BoxFromAnotherThreadReachesTheRecorder) {
    MessageBoxRecorder boxes(IDCANCEL);
    int answer = 0;
    std::thread worker([&] { answer = ShowMessageBox(nullptr, L"作業スレッド", L"", MB_OKCANCEL); });
    worker.join();

    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(boxes.boxes(), (std::vector<RecordedBox>{{nullptr, L"作業スレッド", L"", MB_OKCANCEL}}));
}

// A recorder made without an answer gives IDOK, even to MB_YESNO.
TEST(MessageBoxSeam, PassesArgumentsThroughAndKeepsNullCaptionApart) {
    MessageBoxRecorder boxes;
    const HWND desktop = GetDesktopWindow();
    EXPECT_EQ(ShowMessageBox(desktop, L"本文", nullptr, MB_YESNO), IDOK);
    EXPECT_EQ(ShowMessageBox(nullptr, L"", L"", MB_OK), IDOK);
    // A null caption is recorded as nullopt, apart from an empty one, which stays an empty string.
    EXPECT_EQ(boxes.boxes(), (std::vector<RecordedBox>{
                                 {desktop, L"本文", std::nullopt, MB_YESNO},
                                 {nullptr, L"", L"", MB_OK},
                             }));
}

// Recorders nest: the inner one takes every box while it lives, and the outer sees only the box
// after it ends.
TEST(MessageBoxSeam, ScopeRestoresThePreviousHandler) {
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner(IDYES);
        EXPECT_EQ(ShowMessageBox(nullptr, L"内側", nullptr, MB_YESNO), IDYES);
        EXPECT_EQ(inner.boxes().size(), 1u);
    }
    EXPECT_EQ(ShowMessageBox(nullptr, L"外側", nullptr, MB_OK), IDOK);
    EXPECT_EQ(outer.boxes(), (std::vector<RecordedBox>{{nullptr, L"外側", std::nullopt, MB_OK}}));
}

// Fails with ERROR_DISK_FULL as the last error, so the test sees both the failure and its reason
// come back through CopyFileData.
BOOL WINAPI RefuseCopy(HANDLE, HANDLE, LPPROGRESS_ROUTINE, LPVOID) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI AcceptCopy(HANDLE, HANDLE, LPPROGRESS_ROUTINE, LPVOID) {
    return TRUE;
}

TEST(ScopedOverride, NestedOverridesComeBackInReverseOrder) {
    // Kept to check that the seam comes back to the real function once both overrides end.
    const CopyDataFunction real = copyDataSeam.get();
    {
        const ScopedOverride<CopyDataFunction> outer(copyDataSeam, &RefuseCopy);
        EXPECT_FALSE(CopyFileData(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        {
            const ScopedOverride<CopyDataFunction> inner(copyDataSeam, &AcceptCopy);
            EXPECT_TRUE(CopyFileData(nullptr, nullptr, nullptr, nullptr));
        }
        // Ending the inner override puts back the outer's function, not the real one.
        EXPECT_EQ(copyDataSeam.get(), &RefuseCopy);
    }
    EXPECT_EQ(copyDataSeam.get(), real);
}

}  // namespace
}  // namespace velkast
