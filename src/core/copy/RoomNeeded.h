#pragma once
// How much free space the copy takes of a volume: each file is written in
// full beside the one it replaces, which goes only once the new one is in
// place, so the most room is needed at some file's last byte, not at the end.

#include <cstdint>
#include <vector>

namespace velkast {

// One file of the plan on the volume.
struct FileRoom {
    std::uint64_t newBytes = 0;  // what the copy writes
    std::uint64_t oldBytes = 0;  // what stands there now and goes; 0 for a new file
};

// The most free space the files, copied in this order, take at any moment,
// counted in whole clusters of the given size (a file of 0 bytes takes none);
// 0 when the copy frees more than it takes all along.
std::uint64_t MostRoomNeeded(const std::vector<FileRoom>& files, std::uint64_t clusterBytes);

}  // namespace velkast
