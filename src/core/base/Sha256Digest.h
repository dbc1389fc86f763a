#pragma once
// A SHA-256 digest, and its text as sha256sum writes it: 64 hexadecimal
// digits, lowercase.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkast {

using Sha256Digest = std::array<std::uint8_t, 32>;

template <typename Char = wchar_t>
std::basic_string<Char> DigestHex(const Sha256Digest& digest) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::basic_string<Char> text;
    for (const std::uint8_t byte : digest) {
        text.push_back(static_cast<Char>(kDigits[byte >> 4]));
        text.push_back(static_cast<Char>(kDigits[byte & 0x0F]));
    }
    return text;
}

// The digest that 64 hexadecimal digits (of either case) spell; none for
// any other text.
inline std::optional<Sha256Digest> DigestFromHex(std::string_view text) {
    const auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    Sha256Digest digest{};
    if (text.size() != digest.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = value(text[2 * i]);
        const int low = value(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

}  // namespace velkast
