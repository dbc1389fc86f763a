#pragma once
// The boxes of the check that runs before the first file is copied, for what
// the user can mend and then try again: files that other programs hold, and
// a drive without room. Both have Retry and Cancel.

#include <cstdint>
#include <string>
#include <vector>

namespace velkast {

constexpr wchar_t kFilesInUseCaption[] = L"ファイル使用中";
constexpr wchar_t kNoRoomCaption[] = L"空き容量不足";

// The most files the box names; the rest are counted.
constexpr std::size_t kFilesInUseNamed = 10;

// Names the files in use, one a line (up to kFilesInUseNamed, then how many
// more), and says what to do.
std::wstring FilesInUseText(const std::vector<std::wstring>& files);

// The drive (its root path) that lacks room, what the copy needs of it and
// what it has, in bytes.
std::wstring NoRoomText(const std::wstring& drive, std::uint64_t neededBytes, std::uint64_t freeBytes);

}  // namespace velkast
