/*
 * Walks the plan once, in order. For each entry it checks the destination folder through
 * DestinationFolder, opens what stands at the destination through ExistingFile, and files the
 * sizes under their volume. Afterwards it weighs each volume's peak need against its free space. A
 * folder or open failure returns at once. Files in use are gathered and returned after the walk,
 * and room is weighed only when none is in use.
 */
#include "win32/copy/PreFlight.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/copy/RoomNeeded.h"
#include "core/paths/PathText.h"
#include "win32/copy/ExistingFile.h"
#include "win32/files/FinalPath.h"

namespace velkast {
namespace {

// Keeps the trailing backslash: C:\a\b.txt gives C:\a\. A path without a backslash gives an empty
// folder, because npos + 1 wraps to 0.
std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// A source whose attributes cannot be read counts as 0 bytes and adds no need.
std::uint64_t SourceSize(const CopyEntry& entry) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW((entry.sourceFolder + entry.fileName).c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The root of the volume that holds the folder, which need not exist yet.
std::wstring VolumeRoot(const std::wstring& folder) {
    // The buffer holds at least MAX_PATH characters, and two more than the folder for a trailing
    // backslash and the terminator.
    std::wstring root(std::max<std::size_t>(folder.size() + 2, MAX_PATH), L'\0');
    if (!GetVolumePathNameW(folder.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        return {};
    }
    root.resize(root.find(L'\0'));
    return root;
}

// The files of the plan, by the volume they go to, both in plan order.
class Volumes {
public:
    struct Volume {
        std::wstring root;
        std::vector<FileRoom> files;
    };

    // The system is asked for a folder's root once. An empty root, from a failed ask, leaves the
    // file out of every volume, so that volume goes unchecked. Volumes keep the order in which
    // they were first seen.
    void Add(const std::wstring& folder, FileRoom room) {
        auto known = rootOfFolder_.find(folder);
        if (known == rootOfFolder_.end()) {
            known = rootOfFolder_.emplace(folder, VolumeRoot(folder)).first;
        }
        const std::wstring& root = known->second;
        if (root.empty()) {
            return;
        }
        auto volume =
            std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.root == root; });
        if (volume == volumes_.end()) {
            volume = volumes_.insert(volumes_.end(), Volume{root, {}});
        }
        volume->files.push_back(room);
    }
    const std::vector<Volume>& all() const { return volumes_; }

private:
    std::map<std::wstring, std::wstring> rootOfFolder_;  // asked of the system once a folder
    std::vector<Volume> volumes_;
};

}  // namespace

std::wstring DestinationPath(const CopyEntry& entry) {
    std::wstring path = entry.targetFolder + entry.fileName;
    ToBackslashes(path);
    return FullPathName(path);
}

// Both calls must succeed. For example, 8 sectors per cluster of 512 bytes give clusterBytes 4096,
// and the Ex call gives the free space available to this caller.
bool QueryVolumeSpace(const std::wstring& root, VolumeSpace& space) {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    ULARGE_INTEGER freeToCaller{};
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) ||
        !GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, nullptr, nullptr)) {
        return false;
    }
    space.clusterBytes = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector;
    space.freeBytes = freeToCaller.QuadPart;
    return true;
}

Seam<VolumeSpaceFunction> volumeSpaceSeam{&QueryVolumeSpace};

PreFlight CheckPlan(const CopyJob& job, DestinationFolder& folders) {
    PreFlight result;
    Volumes volumes;
    std::set<std::wstring> seen;  // destinations looked at: one handle each
    for (std::size_t i = 0; i < job.entries.size(); ++i) {
        const CopyEntry& entry = job.entries[i];
        const std::wstring destination = DestinationPath(entry);
        const std::wstring folder = FolderOf(destination);
        if (!folders.Look(entry.targetFolder, folder)) {
            result.verdict = PreFlight::Verdict::FolderFailed;
            result.entry = i;
            result.error = folders.fault().error;
            result.level = folders.fault().level;
            return result;
        }
        FileRoom room{SourceSize(entry), 0};
        // One slot is added for each entry, so destinations[i] belongs to entry i. The slot stays
        // empty for a destination seen before.
        std::optional<ExistingFile>& looked = result.destinations.emplace_back();
        if (folders.path().empty()) {
            // In a folder still to be made, no file stands yet.
            looked.emplace();
        } else {
            // The file is opened under the folder path that DestinationFolder gives, joined to the
            // name part of the destination.
            ExistingFile existing(folders.path() + destination.substr(folder.size()), folders.finalPath());
            const bool firstLook = seen.insert(destination).second;
            switch (existing.state()) {
                case ExistingFile::State::InUse:
                    if (firstLook) {
                        // entry keeps the index of the first file in use only.
                        result.entry = result.inUse.empty() ? i : result.entry;
                        result.inUse.push_back(destination);
                    }
                    break;
                case ExistingFile::State::Failed:
                    result.verdict = PreFlight::Verdict::OpenFailed;
                    result.entry = i;
                    result.error = existing.error();
                    return result;
                case ExistingFile::State::Open:
                case ExistingFile::State::Missing:
                    // A link or a second name frees nothing when it is replaced.
                    room.oldBytes = existing.plain() ? existing.size() : 0;
                    break;
            }
            // On a repeated destination the ExistingFile closes at the end of this scope, but its
            // room is still counted below.
            if (firstLook) {
                looked.emplace(std::move(existing));
            }
        }
        volumes.Add(folder, room);
    }
    if (!result.inUse.empty()) {
        result.verdict = PreFlight::Verdict::InUse;
        return result;
    }
    for (const Volumes::Volume& volume : volumes.all()) {
        VolumeSpace space;
        // A volume the system cannot tell about is skipped, never failed.
        if (!volumeSpaceSeam.get()(volume.root, space)) {
            continue;
        }
        // For example, a need of 5000 bytes against 4096 free stops the copy with NoRoom, and the
        // result names the volume's root.
        const std::uint64_t needed = MostRoomNeeded(volume.files, space.clusterBytes);
        if (needed > space.freeBytes) {
            result.verdict = PreFlight::Verdict::NoRoom;
            result.drive = volume.root;
            result.neededBytes = needed;
            result.freeBytes = space.freeBytes;
            return result;
        }
    }
    return result;
}

}  // namespace velkast
