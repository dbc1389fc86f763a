/*
 * Sends each document opening to the test handler in the seam when one is set, and otherwise to
 * ShellExecuteW with the open verb.
 */
#include <windows.h>
#include <shellapi.h>

#include "win32/ui/ShellSeam.h"

namespace velkast {

Seam<ShellOpenHandler*> shellOpenSeam{nullptr};

void OpenWithShell(const std::wstring& path) {
    if (ShellOpenHandler* handler = shellOpenSeam.get()) {
        handler->Open(path);
        return;
    }
    ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velkast
