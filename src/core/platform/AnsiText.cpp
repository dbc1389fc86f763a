#include "core/platform/AnsiText.h"

#include <cstring>

#include "core/platform/Platform.h"

namespace velkast {

std::wstring WidenAnsi(const char* text) {
    std::wstring wide;
    WidenAnsi(text, wide);
    return wide;
}

void WidenAnsi(const char* text, std::wstring& wide) {
    if (text == nullptr || *text == '\0') {
        wide.clear();
        return;
    }
    // A byte makes at most one character in the code pages the program meets,
    // so one conversion is enough; the size is asked for only where it is not.
    // The conversion writes every character it counts, so the text is only
    // sized, not emptied, before it.
    wide.resize(std::strlen(text) + 1);
    int written = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, wide.data(),
                                       static_cast<int>(wide.size()));
    if (written == 0) {
        const int needed = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, nullptr, 0);
        if (needed <= 1) {
            wide.clear();
            return;
        }
        wide.assign(static_cast<std::size_t>(needed), L'\0');
        written = platform::AnsiToWide(platform::AnsiPage::Thread, text, -1, wide.data(), needed);
    }
    wide.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
}

}  // namespace velkast
