#pragma once
// Small rules of text that only know ASCII, written once: case folding as
// the registry and the command lines compare, prefixes, trimming, quoting.
// Every other character stays as it is.

#include <algorithm>
#include <string>
#include <string_view>

namespace velkast {

template <typename Char>
constexpr Char AsciiLower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr Char AsciiUpper(Char c) {
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

inline std::wstring AsciiLowered(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return AsciiLower(c); });
    return text;
}

// Equal but for the case of ASCII letters.
template <typename Char>
bool SameIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](Char x, Char y) { return AsciiLower(x) == AsciiLower(y); });
}
inline bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    return SameIgnoringAsciiCase<wchar_t>(a, b);
}

inline bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
inline bool StartsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The text without the blanks at either end.
inline std::wstring Trimmed(std::wstring_view text, std::wstring_view blanks = L" \t") {
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::wstring_view::npos) {
        return std::wstring();
    }
    return std::wstring(text.substr(begin, text.find_last_not_of(blanks) - begin + 1));
}

// The text in double quotes, as it stands.
inline std::wstring Quoted(std::wstring_view text) {
    return L"\"" + std::wstring(text) + L"\"";
}

}  // namespace velkast
