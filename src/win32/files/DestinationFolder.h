#pragma once
// The folder that a file is copied into, held open from the install root
// down while the file is written there.
//
// Anybody who may create a folder below an install root may as well create a
// link (a junction, a symbolic link, a mount point) and send the elevated
// copy anywhere. So every level from the install root down to the folder is
// opened as itself, never through a link: a level that is a link is used only
// when an administrator made it (IsTrustedLink). And each level stays open,
// without letting anybody rename or delete it, until another folder is
// entered: what was checked is what the file is written into.

#include <windows.h>

#include <string>
#include <vector>

#include "win32/system/Owners.h"

namespace velkast {

// The error of a level that is a link which nobody trusted made: the system's
// code for a path through an untrusted mount point.
constexpr DWORD kUntrustedLinkError = 448;  // ERROR_UNTRUSTED_MOUNT_POINT

// Why a folder could not be entered.
struct FolderFault {
    DWORD error = ERROR_SUCCESS;  // the system's code
    std::wstring level;           // the level that failed: made, opened or trusted
};

class DestinationFolder {
public:
    // Makes the folder (an absolute path, with or without its final
    // backslash) the one that files go into: the levels from the install root
    // down to it are made where missing and opened; levels above the install
    // root are made as CreateDirectoryTree makes them, without a look at what
    // they are. A folder that climbs out of the install root with ".." is held
    // from the deepest level the two share. The levels that the folder shares
    // with the one entered before stay open. False, with fault() telling why,
    // when the path is refused, a level cannot be made or opened, is a file,
    // or is a link that is not trusted; nothing is held then.
    bool Enter(const std::wstring& installRoot, const std::wstring& folder);

    // Looks at the folder as Enter would, making nothing: the levels that
    // exist are checked and held, and where one is missing the rest is
    // taken to be makeable (path() is then empty). False, with fault()
    // telling why, where Enter would fail at a level that exists.
    bool Look(const std::wstring& installRoot, const std::wstring& folder);

    // The folder entered (or looked at, where it exists), full and ending in
    // a backslash.
    const std::wstring& path() const { return path_; }
    // Where the folder really is (its final path), ending in a backslash.
    const std::wstring& finalPath() const { return finalPath_; }
    const FolderFault& fault() const { return fault_; }

private:
    struct Level {
        std::wstring path;
        UniqueFile handle;  // the level itself (for a link: the link)
        UniqueFile target;  // for a trusted link: the folder it leads to
    };

    enum class Reach { Entered, Missing, Failed };

    Reach Walk(const std::wstring& installRoot, const std::wstring& folder, bool makeMissing);
    Reach Hold(const std::wstring& level, bool isRoot, bool makeMissing);
    Reach Fail(const std::wstring& level, DWORD error);

    std::vector<Level> levels_;
    std::wstring path_;
    std::wstring finalPath_;
    FolderFault fault_;
};

}  // namespace velkast
