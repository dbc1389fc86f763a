/*
 * Finds the peak free space a copy in plan order takes, as a running net of cluster-rounded sizes
 * written less those they replace.
 */
#include "core/copy/RoomNeeded.h"

#include <algorithm>

namespace velkast {
namespace {

std::int64_t InClusters(std::uint64_t bytes, std::uint64_t clusterBytes) {
    const std::uint64_t cluster = std::max<std::uint64_t>(clusterBytes, 1);
    return static_cast<std::int64_t>((bytes + cluster - 1) / cluster * cluster);
}

}  // namespace

std::uint64_t MostRoomNeeded(const std::vector<FileRoom>& files, std::uint64_t clusterBytes) {
    std::int64_t taken = 0;  // by the files put in place so far, less what they replaced
    std::int64_t most = 0;
    for (const FileRoom& file : files) {
        const std::int64_t written = InClusters(file.newBytes, clusterBytes);
        // The peak is read before the old file goes. For example, (8192 new, 4096 old) then (8192
        // new, 0 old) peaks at 4096 + 8192 = 12288.
        most = std::max(most, taken + written);
        taken += written - InClusters(file.oldBytes, clusterBytes);
    }
    return static_cast<std::uint64_t>(most);
}

}  // namespace velkast
