#include "tools/check/CheckText.h"

#include <gtest/gtest.h>

#include <string>

#include "core/script/ScriptWords.h"

namespace velkast::check {
namespace {

// Up to two edits from a header, after folding case, full-width letters and
// spaces, wherever the edits stand; the header itself and texts further off
// are no near miss.
TEST(CheckText, NearMissHeaderAllowsTwoEdits) {
    const wchar_t* const parameter = kParameterHeader;
    const wchar_t* const postProcess = kPostProcessHeader;
    const struct {
        const wchar_t* text;
        const wchar_t* header;  // null: no near miss
    } cases[] = {
        {L"[SetParamter]", nullptr},
        {L"[SetParameter]", parameter},
        {L"SetParamter", parameter},
        {L"[SetParamter]xx", parameter},
        {L"xx[SetParamter]", parameter},
        {L"[SetParamter]xxx", nullptr},
        {L"[etParamte]", parameter},
        {L"[tParamter]x", nullptr},
        {L"[ SET paramter ]", parameter},
        {L"\xFF3BSetParamter\xFF3D", parameter},
        {L"[SetPostProc]", nullptr},
        {L"[SetPostProcess]", nullptr},
        {L"[SetPostProces]", postProcess},
        {L"[SetPostPro]", postProcess},
        {L"[SetParamter][SetParamter]", nullptr},
        {L"", nullptr},
    };
    for (const auto& c : cases) {
        const wchar_t* found = NearMissHeader(c.text);
        if (c.header == nullptr) {
            EXPECT_EQ(found, nullptr) << static_cast<int>(std::wstring(c.text).size());
        } else {
            ASSERT_NE(found, nullptr) << static_cast<int>(std::wstring(c.text).size());
            EXPECT_EQ(std::wstring(found), c.header);
        }
    }
}

// ".." climbs a level, "." and empty names stay; either slash separates.
TEST(CheckText, ClimbsOutCountsLevels) {
    const struct {
        const wchar_t* path;
        bool climbs;
    } cases[] = {
        {L"", false},         {L"a\\b.txt", false}, {L"..\\a", true},
        {L"a\\..\\b", false}, {L"a/../../b", true}, {L"a//.\\\\..\\..", true},
        {L".\\./a", false},   {L"...\\x", false},   {L"a\\b\\..\\..", false},
        {L"\\..", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClimbsOut(c.path), c.climbs) << static_cast<int>(std::wstring(c.path).size());
    }
}

}  // namespace
}  // namespace velkast::check
