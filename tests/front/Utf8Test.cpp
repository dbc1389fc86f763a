#include "tools/front/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velkast::front {
namespace {

TEST(Utf8, RoundTrip) {
    const std::wstring text = L"ビューア \"x\" \\ é";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(L"ア"), "\xE3\x82\xA2");
}

// Each length of sequence, runs of ASCII between them, and the code points
// that UTF-8 cannot carry.
TEST(Utf8, WritesEachLengthOfSequence) {
    const std::wstring lone(1, static_cast<wchar_t>(0xD800));
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"abc", "abc"},
        {L"\u00E9", "\xC3\xA9"},
        {L"x\u30A2y", "x\xE3\x82\xA2y"},
        {FromUtf8("\xF0\x9F\x98\x80") + L"!", "\xF0\x9F\x98\x80!"},
        {L"a" + lone + L"b",
         "a\xEF\xBF\xBD"
         "b"},
        {lone, "\xEF\xBF\xBD"},
        {L"0123456789abcdef\u00E9"
         L"0123456\u30A2"
         L"89",
         "0123456789abcdef\xC3\xA9"
         "0123456\xE3\x82\xA2"
         "89"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.bytes;
    }
}

// Each byte of a sequence that is not well-formed becomes U+FFFD.
TEST(Utf8, IllFormedBytesBecomeReplacements) {
    const struct {
        std::string bytes;
        bool wellFormed;
        std::wstring text;
    } cases[] = {
        {"a\xFF", false, L"a\xFFFD"},
        {"\xC0\x80", false, L"\xFFFD\xFFFD"},                  // overlong
        {"\xED\xA0\x80", false, L"\xFFFD\xFFFD\xFFFD"},        // a surrogate
        {"\xF4\x90\x80\x80", false, std::wstring(4, 0xFFFD)},  // past U+10FFFF
        {"\xE3\x82", false, L"\xFFFD\xFFFD"},                  // cut short
        {"\xE3\x82\xA2", true, L"ア"},
        {"\xE3\x82\xA2\x82\xA0x", false, L"ア\xFFFD\xFFFDx"},  // Shift-JIS after UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.wellFormed) << c.bytes;
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
    }
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              L"a\xFFFD"
              L"b");
    EXPECT_EQ(ToUtf8(FromUtf8("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

// A character past U+FFFF is one, whether wchar_t holds it in one unit or in
// a surrogate pair; a lone surrogate is one of its own.
TEST(Utf8, SplitsWideTextIntoCharacters) {
    const std::wstring face = FromUtf8("\xF0\x9F\x98\x80");
    const std::wstring lone(1, static_cast<wchar_t>(0xD800));
    const std::wstring text = L"a" + face + L"ア" + lone + L"b";
    const std::vector<WideCharacter> characters = WideCharacters(text);
    const std::vector<std::pair<std::wstring, char32_t>> expected = {
        {L"a", 0x61}, {face, 0x1F600}, {L"ア", 0x30A2}, {lone, 0xD800}, {L"b", 0x62}};
    ASSERT_EQ(characters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(characters[i].units, expected[i].first) << i;
        EXPECT_EQ(characters[i].code, expected[i].second) << i;
    }
}

}  // namespace
}  // namespace velkast::front
