/*
 * Fetches the system's message for an error code through FormatMessageW, into a buffer that
 * LocalBuffer frees; with no buffer the text is empty.
 */
#include "win32/ui/SystemErrorText.h"

#include "win32/system/Owners.h"

namespace velkast {

std::wstring SystemErrorText(DWORD code) {
    LocalBuffer text;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(text.put()), 0, nullptr);
    return text ? std::wstring(text.get()) : std::wstring();
}

}  // namespace velkast
