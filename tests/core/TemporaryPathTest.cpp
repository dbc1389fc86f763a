#include "core/paths/TemporaryPath.h"

#include <gtest/gtest.h>

#include <string>

namespace velkast {
namespace {

TEST(TemporaryFileName, ProcessIdAndSixteenHexDigits) {
    EXPECT_EQ(TemporaryFileName(4242, 0x0123456789ABCDEFull), L"~velkast4242-0123456789abcdef.tmp");
    EXPECT_EQ(TemporaryFileName(7, 0), L"~velkast7-0000000000000000.tmp");
    EXPECT_EQ(TemporaryFileName(4294967295u, ~0ull), L"~velkast4294967295-ffffffffffffffff.tmp");
}

// A destination the plan accepts has up to 259 characters; its temporary
// file's name is longer than the destination's, and must still open on
// Windows without long path support.
TEST(TemporaryPath, TakesTheExtendedFormWhereItReaches260Characters) {
    const std::wstring name = TemporaryFileName(4242, 1);
    struct Case {
        std::wstring folder;
        std::wstring expected;
    };
    const std::wstring drive = L"C:\\" + std::wstring(259 - 3 - name.size() - 1, L'd') + L"\\";
    const std::wstring driveLonger = L"C:\\" + std::wstring(259 - 3 - name.size(), L'e') + L"\\";
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(240, L's') + L"\\";
    const std::wstring extended = L"\\\\?\\C:\\" + std::wstring(250, L'x') + L"\\";
    const Case cases[] = {
        {L"C:\\Program Files\\App\\", L"C:\\Program Files\\App\\" + name},
        {drive, drive + name},  // 259 characters: the plain form
        {driveLonger, L"\\\\?\\" + driveLonger + name},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(240, L's') + L"\\" + name},
        {L"\\\\server\\share\\App\\", L"\\\\server\\share\\App\\" + name},
        {extended, extended + name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "folder of " << c.folder.size() << " characters");
        EXPECT_EQ(TemporaryPath(c.folder, 4242, 1), c.expected);
    }
    EXPECT_EQ((drive + name).size(), 259u);
}

}  // namespace
}  // namespace velkast
