/*
 * Converts between UTF-8 and wide text with utfcpp. WideCharacters splits wide text into
 * characters, pairing surrogates only where wchar_t is 16 bits. ToUtf8 appends each character's
 * code and writes U+FFFD where utfcpp rejects the code. FromUtf8 converts each well-formed run and
 * puts one U+FFFD in place of each byte that stops a run.
 */
#include "tools/front/Utf8.h"

#include <iterator>
#include <type_traits>
#include <utf8cpp/utf8.h>

namespace velkast::front {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsLeadSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of a surrogate pair, as utfcpp joins it.
char32_t PairCode(wchar_t lead, wchar_t trail) {
    const std::u16string pair{static_cast<char16_t>(lead), static_cast<char16_t>(trail)};
    // The pair is joined by a round trip through UTF-8. It is only called with a lead surrogate
    // followed by a trail surrogate, so the result holds exactly one code point.
    return utf8::utf8to32(utf8::utf16to8(pair)).front();
}

// Well-formed UTF-8 into wide text: UTF-16 or UTF-32, as wide as wchar_t.
void AppendWide(std::string::const_iterator begin, std::string::const_iterator end, std::wstring& out) {
    if constexpr (sizeof(wchar_t) == 2) {
        utf8::utf8to16(begin, end, std::back_inserter(out));
    } else {
        utf8::utf8to32(begin, end, std::back_inserter(out));
    }
}

}  // namespace

std::vector<WideCharacter> WideCharacters(const std::wstring& text) {
    std::vector<WideCharacter> characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (sizeof(wchar_t) == 2 && IsLeadSurrogate(text[i]) && i + 1 < text.size() &&
            IsTrailSurrogate(text[i + 1])) {
            characters.push_back({text.substr(i, 2), PairCode(text[i], text[i + 1])});
            ++i;
        } else {
            // Through the unsigned type of its width: wchar_t is signed on Linux.
            using Unit = std::conditional_t<sizeof(wchar_t) == 2, char16_t, char32_t>;
            // A lone surrogate keeps its own value here; ToUtf8 later replaces it with U+FFFD.
            characters.push_back({text.substr(i, 1), static_cast<Unit>(text[i])});
        }
    }
    return characters;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const WideCharacter& character : WideCharacters(text)) {
        try {
            utf8::append(character.code, std::back_inserter(out));
        } catch (const utf8::invalid_code_point&) {
            // A lone surrogate, or a value past U+10FFFF.
            utf8::append(kReplacement, std::back_inserter(out));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (auto begin = text.begin();;) {
        // find_invalid gives the first byte at which no valid sequence begins, so the run before
        // it is well-formed. Skipping just that one byte makes "a\xFFb" become "a", U+FFFD, "b".
        const auto invalid = utf8::find_invalid(begin, text.end());
        AppendWide(begin, invalid, out);
        if (invalid == text.end()) {
            return out;
        }
        out.push_back(static_cast<wchar_t>(kReplacement));
        begin = std::next(invalid);
    }
}

bool IsUtf8(std::string_view bytes) {
    return utf8::is_valid(bytes.begin(), bytes.end());
}

}  // namespace velkast::front
