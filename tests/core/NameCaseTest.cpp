// Names compare as Windows' file systems compare them: case aside, in every
// script that code page 932 holds, and nothing else aside.

#include "core/paths/NameCase.h"

#include <gtest/gtest.h>

#include <string>

namespace velkast {
namespace {

TEST(NameCase, OneNameWhateverItsCase) {
    const struct {
        std::wstring a;
        std::wstring b;
        bool same;
    } cases[] = {
        {L"readme.TXT", L"README.txt", true},
        {L"ＲＥＡＤＭＥ.txt", L"ｒｅａｄｍｅ.txt", true},  // full-width Latin
        {L"Ω", L"ω", true},                                // Greek
        {L"ДАННЫЕ", L"данные", true},                      // Cyrillic
        {L"Ⅳ", L"ⅳ", true},                                // Roman numerals
        {L"Ä", L"ä", true},
        {L"ア", L"ァ", false},  // a small kana is another letter
        {L"ｱ", L"ア", false},   // half-width and full-width kana differ
        {L"A", L"Ａ", false},   // so do half-width and full-width Latin
        {L"ß", L"SS", false},   // an uppercase form of two letters is no simple mapping
        {L"a", L"ab", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << testing::PrintToString(c.a);
        EXPECT_EQ(NameKey(c.a) == NameKey(c.b), c.same);
    }
    EXPECT_EQ(NameKey(L"ｄｌｌ\\x.dll"), L"ＤＬＬ\\X.DLL");
}

}  // namespace
}  // namespace velkast
