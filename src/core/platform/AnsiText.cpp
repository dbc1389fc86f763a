#include "core/platform/AnsiText.h"

#include <cstring>

#include "core/platform/Platform.h"

namespace velkast {

std::wstring WidenAnsi(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::wstring();
    }
    // A byte makes at most one character in the code pages the program meets,
    // so one conversion is enough; the size is asked for only where it is not.
    std::wstring wide(std::strlen(text) + 1, L'\0');
    int written = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, wide.data(),
                                       static_cast<int>(wide.size()));
    if (written == 0) {
        const int needed = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, nullptr, 0);
        if (needed <= 1) {
            return std::wstring();
        }
        wide.assign(static_cast<std::size_t>(needed), L'\0');
        written = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, wide.data(), needed);
    }
    wide.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return wide;
}

}  // namespace velkast
