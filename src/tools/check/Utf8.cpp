#include "tools/check/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velkast::check {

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
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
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
                return {0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), 2};
            }
        }
    }
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        code = 0xFFFD;
    }
    return {code, 1};
}

std::size_t EncodedLength(std::uint32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Reports are nearly all ASCII: they are taken a block of characters at a
// time where the next block holds nothing else, read a word at a time, and
// their bytes packed in the order they are written (on little-endian hosts;
// others go one character at a time).
constexpr std::size_t kBlock = 8;
constexpr std::size_t kUnitBits = 8 * sizeof(wchar_t);
constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(wchar_t);

// The bits of a word that no ASCII character sets, in any of its units.
constexpr std::uint64_t NonAsciiBits() {
    const std::uint64_t unit = (std::uint64_t{1} << kUnitBits) - 1;
    std::uint64_t bits = 0;
    for (std::size_t u = 0; u < kUnitsPerWord; ++u) {
        bits |= (unit & ~std::uint64_t{0x7F}) << (u * kUnitBits);
    }
    return bits;
}

[[gnu::always_inline]] inline bool AsciiBlock(const std::wstring& text,
                                              std::size_t i,
                                              std::uint64_t& packed) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    if (text.size() - i < kBlock) {
        return false;
    }
    std::uint64_t bytes = 0;
    for (std::size_t w = 0; w < kBlock / kUnitsPerWord; ++w) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i + w * kUnitsPerWord, sizeof(word));
        if ((word & NonAsciiBits()) != 0) {
            return false;
        }
        for (std::size_t u = 0; u < kUnitsPerWord; ++u) {
            bytes |= ((word >> (u * kUnitBits)) & 0xFF) << (8 * (w * kUnitsPerWord + u));
        }
    }
    packed = bytes;
    return true;
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    // Reports run to many kilobytes, nearly all ASCII: the string starts with
    // a byte for each character and grows only for the longer sequences.
    // Room for what is left of the text, a byte a character, is kept at all
    // times, so that ASCII is written without a check.
    std::string out(text.size(), '\0');
    std::size_t used = 0;
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (AsciiBlock(text, i, packed)) {
            std::memcpy(out.data() + used, &packed, kBlock);
            used += kBlock;
            i += kBlock;
            continue;
        }
        if (static_cast<std::uint32_t>(text[i]) < 0x80) {
            out[used++] = static_cast<char>(text[i]);
            ++i;
            continue;
        }
        const CodePoint point = CodePointAt(text, i);
        const std::uint32_t code = point.code;
        i += point.units;
        const std::size_t needed = used + EncodedLength(code) + (text.size() - i);
        if (needed > out.size()) {
            out.resize(std::max(needed, 2 * out.size()));
        }
        char* next = out.data() + used;
        const auto put = [&next](std::uint32_t byte) { *next++ = static_cast<char>(byte); };
        if (code < 0x800) {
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
        used = static_cast<std::size_t>(next - out.data());
    }
    out.resize(used);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto put = [&](std::uint32_t code) {
        if constexpr (sizeof(wchar_t) == 2) {
            if (code >= 0x10000) {
                code -= 0x10000;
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
            put(0xFFFD);
            ++i;
            continue;
        }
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
