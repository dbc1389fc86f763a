/*
 * Tests reading and writing a package manifest in the line format of sha256sum. ManifestPathKey
 * turns a relative path into the key that files are matched by, in uppercase with forward slashes,
 * or gives none for a path that leaves the package folder or names no file. PackageManifest::Read
 * parses the text into entries of digest and path, or gives none together with a problem text that
 * names the bad line. Judge looks a path up by its key and compares the sum, and ManifestLine
 * writes lines that Read accepts, so the two round-trip.
 */
#include "core/script/PackageManifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkast {
namespace {

// Every byte of the digest is fill.
Sha256Digest Sum(std::uint8_t fill) {
    Sha256Digest digest;
    digest.fill(fill);
    return digest;
}

const std::string kHex1(64, '1');  // the digest Sum(0x11)

TEST(PackageManifest, PathsNameTheSameFileAsWindowsResolvesThem) {
    // A ".." removes the name before it, so other/../files/a.dll keys as FILES/A.DLL, while
    // ../a.dll climbs above the package folder and has no key; trailing dots and spaces come off
    // the last name only, so files/... is left with no name at all.
    const struct {
        std::string path;
        std::optional<std::string> key;
    } cases[] = {
        {"files/a.dll", "FILES/A.DLL"},
        {"files\\a.dll", "FILES/A.DLL"},
        {"Files\\\\A.DLL", "FILES/A.DLL"},
        {"./files//./a.dll", "FILES/A.DLL"},
        {"other/../files/a.dll", "FILES/A.DLL"},
        {"files/a.dll. . ", "FILES/A.DLL"},
        {"files. /a.dll", "FILES. /A.DLL"},      // only the last name loses its dots and spaces
        {"ファイル/ａ.txt", "ファイル/Ａ.TXT"},  // case beyond ASCII too, as Windows compares names
        {"данные/Ω.txt", "ДАННЫЕ/Ω.TXT"},
        {"../a.dll", std::nullopt},
        {"files/../../a.dll", std::nullopt},
        {"", std::nullopt},
        {"files/..", std::nullopt},
        {"files/...", std::nullopt},
    };
    for (const auto& c : cases) {
        // The path printed on a failure tells which case broke.
        EXPECT_EQ(ManifestPathKey(c.path), c.key) << c.path;
    }
}

TEST(PackageManifest, ReadsTheLinesThatSha256sumReads) {
    // An empty paths list means Read must fail; problem is then compared only by prefix, so the
    // rest of the message may add detail.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> paths;  // empty: malformed
        std::wstring problem = {};
    } cases[] = {
        {"TextMode", kHex1 + "  files/a.dll\n", {"files/a.dll"}},
        {"BinaryMode", kHex1 + " *files/a.dll\n", {"files/a.dll"}},
        {"UppercaseDigits", std::string(64, 'A') + "  a\n", {"a"}},
        {"CrLfAndNoLastLineEnd", kHex1 + "  a\r\n" + kHex1 + "  b", {"a", "b"}},
        {"SpacesInPath", kHex1 + "  my files/a b.txt\n", {"my files/a b.txt"}},
        {"EscapedForm", "\\" + kHex1 + "  a\\\\b\\nc\n", {"a\\b\nc"}},
        {"Empty", "", {}, L"it lists no file"},
        {"OneSpace", kHex1 + " a\n", {}, L"line 1 is not a line of sha256sum"},
        {"ShortSum", std::string(63, '1') + "  a\n", {}, L"line 1 is not a line of sha256sum"},
        {"NotHex", std::string(63, '1') + "g  a\n", {}, L"line 1 is not a line of sha256sum"},
        {"NoPath", kHex1 + "  \n", {}, L"line 1 is not a line of sha256sum"},
        {"BlankLine", kHex1 + "  a\n\n" + kHex1 + "  b\n", {}, L"line 2 is not a line of sha256sum"},
        {"UnknownEscape", "\\" + kHex1 + "  a\\tb\n", {}, L"line 1 is not a line of sha256sum"},
        {"BomFirst", "\xEF\xBB\xBF" + kHex1 + "  a\n", {}, L"line 1 is not a line of sha256sum"},
        {"AboveProgramFolder", kHex1 + "  ../a\n", {}, L"line 1 names no file of the package"},
        {"SameFileTwice",
         kHex1 + "  files/a.dll\n" + kHex1 + "  b\n" + kHex1 + "  Files\\A.dll\n",
         {},
         L"line 3 names the file of line 1"},
    };
    for (const auto& c : cases) {
        std::wstring problem;
        const std::optional<PackageManifest> manifest = PackageManifest::Read(c.text, problem);
        ASSERT_EQ(manifest.has_value(), !c.paths.empty()) << c.name;
        if (!manifest) {
            EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << c.name;
            continue;
        }
        std::vector<std::string> paths;
        for (const auto& entry : manifest->entries()) {
            // The 64 "A" digits are the bytes 0xAA; every other well-formed case uses kHex1, which
            // is the bytes 0x11.
            EXPECT_EQ(entry.digest, c.name == std::string("UppercaseDigits") ? Sum(0xAA) : Sum(0x11))
                << c.name;
            // The path is kept as written rather than as its key, so TextMode gives files/a.dll.
            paths.push_back(entry.path);
        }
        EXPECT_EQ(paths, c.paths) << c.name;
    }
}

TEST(PackageManifest, JudgesAFileByItsPathAndSum) {
    std::wstring problem;
    const std::optional<PackageManifest> manifest =
        PackageManifest::Read(ManifestLine(Sum(1), L"files\\a.dll"), problem);
    ASSERT_TRUE(manifest) << problem.size();
    // Judge keys the path it is given, so FILES/a.dll finds the line written as files\a.dll.
    EXPECT_EQ(manifest->Judge(L"FILES/a.dll", Sum(1)), ManifestVerdict::Right);
    EXPECT_EQ(manifest->Judge(L"files\\a.dll", Sum(2)), ManifestVerdict::Different);
    // A file with no digest, one that could not be read, is Different rather than NotListed,
    // because its path is listed.
    EXPECT_EQ(manifest->Judge(L"files\\a.dll", std::nullopt), ManifestVerdict::Different);
    EXPECT_EQ(manifest->Judge(L"files\\b.dll", Sum(1)), ManifestVerdict::NotListed);
    // A path that climbs out of the package folder has no key, so it is never listed.
    EXPECT_EQ(manifest->Judge(L"..\\pkg\\files\\a.dll", Sum(1)), ManifestVerdict::NotListed);
}

// What velkast-pack writes is what sha256sum writes and what the updater reads.
TEST(PackageManifest, WritesLinesAsSha256sumDoes) {
    // 32 pairs of "ab" make the 64 digits of Sum(0xAB).
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        hex += "ab";
    }
    // Two spaces go between the sum and the path, and the backslash is written as a forward slash.
    EXPECT_EQ(ManifestLine(Sum(0xAB), L"files\\a.dll"), hex + "  files/a.dll\n");
    // UTF-8, and the escaped form for a name with a line break.
    EXPECT_EQ(ManifestLine(Sum(0), L"docs\\新機能.txt").substr(64),
              "  docs/\xE6\x96\xB0\xE6\xA9\x9F\xE8\x83\xBD.txt\n");
    // An escaped line starts with a backslash before its 64 digits, so substr(65) skips both and
    // leaves the two spaces and the path, with its line break written as a backslash and n.
    EXPECT_EQ(ManifestLine(Sum(0), L"a\nb").substr(0, 1) + ManifestLine(Sum(0), L"a\nb").substr(65),
              "\\  a\\nb\n");

    std::wstring problem;
    // Reading back what ManifestLine wrote matches both paths to their sums: the one with
    // non-ASCII characters and the escaped one.
    const std::optional<PackageManifest> manifest = PackageManifest::Read(
        ManifestLine(Sum(1), L"docs\\新機能.txt") + ManifestLine(Sum(2), L"a\nb"), problem);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Judge(L"docs\\新機能.txt", Sum(1)), ManifestVerdict::Right);
    EXPECT_EQ(manifest->Judge(L"a\nb", Sum(2)), ManifestVerdict::Right);
}

}  // namespace
}  // namespace velkast
