#pragma once
// Other forms of characters, for names and texts that code page 932 cannot
// hold as given: the composed form of a decomposed name (NFD, as macOS
// writes names), and the characters to write instead of those that the
// code page turns into others.

#include <optional>
#include <string>

namespace velkast::pack {

// The text with every pair of a letter and a combining mark that code page
// 932 holds composed (か and U+3099 as が, ハ and U+309A as パ, Cyrillic
// Й, ё…) written composed, as NFC writes it; everything else as it is. Code
// page 932 holds no Latin letter with an accent, so no such pair is composed.
std::wstring ComposedForCodePage932(const std::wstring& text);

// The character that code page 932 holds in the place of one that it turns
// into another ("¥" into "\", "〜" into "～"): the full-width form that
// Japanese Windows writes for it; none for any other character.
std::optional<char32_t> CodePage932Substitute(char32_t code);

}  // namespace velkast::pack
