#pragma once
// UTF-8, in which the tools write their reports and read their arguments on
// Linux, whatever the width of wchar_t (UTF-16 on Windows, UTF-32 on Linux).
// The conversions are utfcpp's; what does not convert becomes U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace velkast::front {

std::string ToUtf8(const std::wstring& text);
// Each byte at which no well-formed sequence begins becomes one U+FFFD.
std::wstring FromUtf8(const std::string& text);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// One character of wide text: one unit, or where wchar_t is UTF-16 a
// surrogate pair; a lone surrogate is a character of its own, with its value.
struct WideCharacter {
    std::wstring units;
    char32_t code = 0;
};
std::vector<WideCharacter> WideCharacters(const std::wstring& text);

}  // namespace velkast::front
