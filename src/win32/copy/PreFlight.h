#pragma once
// The check of the whole plan when the copy starts, before the first file
// changes: what can be known then to stop the copy half-way (a folder that
// cannot be made, a file that another program holds, a drive without room)
// is found then, so that the application is never left half old, half new
// for it. It changes nothing.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "core/copy/CopyJob.h"
#include "win32/copy/ExistingFile.h"
#include "win32/files/DestinationFolder.h"

namespace velkast {

// Where the entry's file goes, as the copy opens it: a full path, with
// backslashes only and "." and ".." levels resolved.
std::wstring DestinationPath(const CopyEntry& entry);

// What a volume offers: the size of its clusters, and the free space that
// this process may use.
struct VolumeSpace {
    std::uint64_t clusterBytes = 0;
    std::uint64_t freeBytes = 0;
};

// Asks the system about the volume with this root; false when it cannot tell
// (the volume is then not checked). Tests put their own in the seam.
bool QueryVolumeSpace(const std::wstring& root, VolumeSpace& space);
using VolumeSpaceFunction = bool (*)(const std::wstring& root, VolumeSpace& space);
extern Seam<VolumeSpaceFunction> volumeSpaceSeam;

struct PreFlight {
    enum class Verdict {
        Ready,
        FolderFailed,  // a destination folder cannot be made or used
        OpenFailed,    // a destination cannot be opened, for a reason but its use
        InUse,         // destinations that other programs hold
        NoRoom,        // a volume without room for the copy
    };
    Verdict verdict = Verdict::Ready;
    std::size_t entry = 0;        // of a folder or open failure, or the first file in use
    DWORD error = ERROR_SUCCESS;  // of a folder or open failure
    std::wstring level;           // of a folder failure
    std::vector<std::wstring> inUse;
    std::wstring drive;  // the root of a volume without room, and its counts
    std::uint64_t neededBytes = 0;
    std::uint64_t freeBytes = 0;
    // For each entry looked at: what stands at its destination, still open
    // for the copy to take; empty where the copy looks again (a destination
    // that an earlier entry has too: that one's copy replaces it).
    std::vector<std::optional<ExistingFile>> destinations;
};

// Checks, in plan order, that every destination folder exists or can be made
// (the folders keep the levels they looked at), and that every destination
// that exists can be opened for writing and deleting; then that each volume
// has room for the copy at its fullest moment (MostRoomNeeded). A folder or
// open failure is told at once; the files in use are told all together.
PreFlight CheckPlan(const CopyJob& job, DestinationFolder& folders);

}  // namespace velkast
