// What the check before the first copy works out: the room a copy needs, and
// the texts of its boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copy/PreFlightBoxes.h"
#include "core/copy/RoomNeeded.h"

namespace velkast {
namespace {

// Cluster sizes below are multiples of this.
constexpr std::uint64_t kKiB = 1024;

// Each FileRoom pairs the new file's bytes with the bytes of the file it replaces. The answer is
// the peak of a running total that adds each new file's rounded size, then takes away the old
// one's. In the middle case: 4 KiB, 12 KiB, 16 KiB with the 100-byte file rounded up, then down by
// 64 KiB, so 16 KiB.
TEST(MostRoomNeeded, TheFullestMomentInWholeClusters) {
    struct Case {
        const char* name;
        std::vector<FileRoom> files;
        std::uint64_t cluster;
        std::uint64_t needed;
    };
    const Case cases[] = {
        {"nothing to copy", {}, 4 * kKiB, 0},
        {"one new file, rounded up to its clusters", {{5000, 0}}, 4 * kKiB, 8 * kKiB},
        {"an empty file takes no cluster", {{0, 0}}, 4 * kKiB, 0},
        {"new files add up", {{4096, 0}, {4097, 0}, {1, 0}}, 4 * kKiB, 16 * kKiB},
        // The old file stays until the new one is in place: both at once.
        {"a replace needs the new file's room while the old one stands", {{8192, 8192}}, 4 * kKiB, 8 * kKiB},
        {"a smaller file frees room for the next one", {{4096, 40960}, {32768, 0}}, 4 * kKiB, 4 * kKiB},
        {"a bigger file's growth counts for the files after it",
         {{40960, 4096}, {4096, 4096}},
         4 * kKiB,
         40 * kKiB},
        {"the fullest moment is in the middle",
         {{4096, 0}, {8192, 0}, {100, 65536}, {4096, 0}},
         4 * kKiB,
         16 * kKiB},
        {"bigger clusters take more", {{1, 0}, {1, 0}}, 64 * kKiB, 128 * kKiB},
        {"a cluster size of 0 counts bytes", {{10, 0}, {5, 3}}, 0, 15},
        {"files over 4 GiB", {{5ull << 30, 1ull << 30}}, 4 * kKiB, 5ull << 30},
    };
    // The cluster size of 0 case keeps exact bytes: 10, then 15 at its peak, then 12 once the
    // 3-byte old file goes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MostRoomNeeded(c.files, c.cluster), c.needed);
    }
}

// Up to ten paths are listed one per line. Past ten, a line counts the rest, and exactly ten adds
// no count.
TEST(PreFlightBoxes, FilesInUseNamesTenThenCountsTheRest) {
    const std::wstring head = L"次のファイルは他のプログラムが使用しているため、更新できません。\n\n";
    const std::wstring tail =
        L"\n\nファイルを使用しているプログラムを終了してから［再試行］を押してください。［キャンセル］を押す"
        L"と、"
        L"ファイルを何もコピーせずに中止します。";
    EXPECT_EQ(FilesInUseText({L"C:\\Program Files\\Example\\viewer.exe"}),
              head + L"C:\\Program Files\\Example\\viewer.exe" + tail);
    std::vector<std::wstring> files;
    std::wstring named;
    // Thirteen paths; named gathers the first ten joined by line breaks, as the box lists them.
    for (int i = 1; i <= 13; ++i) {
        files.push_back(L"C:\\App\\f" + std::to_wstring(i) + L".dll");
        if (i <= 10) {
            named += (i == 1 ? L"" : L"\n") + files.back();
        }
    }
    EXPECT_EQ(FilesInUseText(files), head + named + L"\nほか 3 個" + tail);
    files.resize(10);
    EXPECT_EQ(FilesInUseText(files), head + named + tail);
}

// Both byte counts are shown grouped in threes with commas.
TEST(PreFlightBoxes, NoRoomTellsTheDriveAndBothCounts) {
    EXPECT_EQ(
        NoRoomText(L"C:\\", 1234567890, 234567890),
        L"ドライブ C:\\ の空き容量が足りません。\n必要な空き容量: 1,234,567,890 バイト\n現在の空き容量: "
        L"234,567,890 バイト\n\n空き容量を増やしてから［再試行］を押してください。［キャンセル］を押すと、"
        L"ファイルを何もコピーせずに中止します。");
}

}  // namespace
}  // namespace velkast
