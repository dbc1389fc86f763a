/*
 * Decodes and encodes UTF-8 by hand. Utf8SequenceLength checks one sequence at an offset and gives
 * its length, or 0 when it is not well-formed. FromUtf8 walks the bytes with it, turns each byte
 * at which no well-formed sequence begins into one U+FFFD, and moves on by that one byte. ToUtf8
 * reads code points with CodePointAt, joining surrogate pairs where wchar_t is 16 bits, and writes
 * 1 to 4 bytes for each.
 */
#include "tools/check/Utf8.h"

#include <cstdint>

namespace velkast::check {

// The offset must be below the size. Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF give 0, which
// excludes continuation bytes, overlong two-byte forms and values past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t offset) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(offset);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range is narrowed for some lead bytes. After E0 it must be A0 to BF,
        // which excludes overlong three-byte forms, and after ED it must be 80 to 9F, which
        // excludes surrogates. After F0 it must be 90 or above, which excludes overlong four-byte
        // forms, and after F4 at most 8F, which keeps the value within U+10FFFF. For example, E0
        // 80 80 gives 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut short by the end of the bytes gives 0 without
    // reading past them.
    if (offset + length > bytes.size() || at(offset + 1) < low || at(offset + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (at(offset + k) < 0x80 || at(offset + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

namespace {

// The code point that begins at text[i], and how many units it takes: a
// surrogate pair where wchar_t is UTF-16; a lone surrogate, or a value past
// U+10FFFF, is U+FFFD.
struct CodePoint {
    std::uint32_t code;
    std::size_t units;
};

CodePoint CodePointAt(const std::wstring& text, std::size_t i) {
    auto code = static_cast<std::uint32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                return {0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), 2};
            }
        }
    }
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        code = 0xFFFD;
    }
    return {code, 1};
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    const auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint point = CodePointAt(text, i);
        const std::uint32_t code = point.code;
        i += point.units;
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            put(0xC0 | (code >> 6));
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3F));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    const auto put = [&](std::uint32_t code) {
        if constexpr (sizeof(wchar_t) == 2) {
            if (code >= 0x10000) {
                code -= 0x10000;
                // Where wchar_t is 16 bits, a code point at or above 0x10000 goes out as a
                // surrogate pair; U+1F600 gives D83D DE00.
                out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
                out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
                return;
            }
        }
        out.push_back(static_cast<wchar_t>(code));
    };
    // The bits that the lead byte of a sequence of each length carries.
    static const std::uint32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Only the lead byte is skipped. A cut-off E2 82 at the end of the text therefore
            // gives two U+FFFD, one for each byte.
            put(0xFFFD);
            ++i;
            continue;
        }
        // C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = static_cast<unsigned char>(text[i]) & kLeadBits[length];
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        put(code);
        i += length;
    }
    return out;
}

}  // namespace velkast::check
