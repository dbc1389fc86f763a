/*
 * Builds the texts of the two Retry and Cancel boxes; each has a lead-in of its own and ends in
 * the shared sentence kRetryOrCancel.
 */
#include "core/copy/PreFlightBoxes.h"

#include "core/copy/ByteCount.h"

namespace velkast {
namespace {

constexpr wchar_t kRetryOrCancel[] =
    L"［再試行］を押してください。［キャンセル］を押すと、ファイルを何もコピーせずに中止します。";

}  // namespace

std::wstring FilesInUseText(const std::vector<std::wstring>& files) {
    std::wstring text = L"次のファイルは他のプログラムが使用しているため、更新できません。\n";
    // With 13 files, 10 are named and a last line counts the other 3.
    for (std::size_t i = 0; i < files.size() && i < kFilesInUseNamed; ++i) {
        text += L"\n" + files[i];
    }
    if (files.size() > kFilesInUseNamed) {
        text += L"\nほか " + std::to_wstring(files.size() - kFilesInUseNamed) + L" 個";
    }
    return text + L"\n\nファイルを使用しているプログラムを終了してから" + kRetryOrCancel;
}

std::wstring NoRoomText(const std::wstring& drive, std::uint64_t neededBytes, std::uint64_t freeBytes) {
    // Two strings, because FormatByteCount writes into the one it is given and returns that one.
    std::wstring needed;
    std::wstring free;
    return L"ドライブ " + drive + L" の空き容量が足りません。\n必要な空き容量: " +
           FormatByteCount(needed, neededBytes) + L" バイト\n現在の空き容量: " +
           FormatByteCount(free, freeBytes) + L" バイト\n\n空き容量を増やしてから" + kRetryOrCancel;
}

}  // namespace velkast
