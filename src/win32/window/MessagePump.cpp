/*
 * Two loops for the main thread: one waits for another thread while dispatching every message, the
 * other dispatches only pending paints.
 */
#include "win32/window/MessagePump.h"

namespace velkast {

void WaitForThread(HANDLE thread) {
    for (;;) {
        const DWORD wait = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
        // WAIT_OBJECT_0 + 1 means input arrived; WAIT_OBJECT_0, the thread's end, or a failed wait
        // returns.
        if (wait != WAIT_OBJECT_0 + 1) {
            return;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void PaintPendingWindows() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

}  // namespace velkast
