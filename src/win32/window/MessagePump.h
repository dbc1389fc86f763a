#pragma once
// Keeping the main thread's windows alive while it waits or works.

#include <windows.h>

namespace velkast {

// Pumps the thread's messages until the other thread has ended, so that a
// thread that sends messages to this thread's windows can finish. A quit
// message met on the way is left unanswered, as the modal loop left it.
void WaitForThread(HANDLE thread);

// Lets this thread's windows paint what they have to, and nothing else: the
// work on this thread that calls it (reading every file of the package while
// the plan is built) goes on at once, and no input or posted message runs
// inside it.
void PaintPendingWindows();

}  // namespace velkast
