#include "win32/files/DestinationFolder.h"

#include "win32/files/FileFacts.h"
#include "win32/files/FinalPath.h"
#include "win32/files/LinkTrust.h"
#include "win32/files/DirectoryTree.h"

namespace velkast {
namespace {

// Traverse access counts for sharing, so that, without FILE_SHARE_DELETE,
// nobody can open the level to rename or delete it while it is held; read
// control is for the owner of a link.
constexpr DWORD kLevelAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kLevelSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

UniqueFile OpenLevel(const std::wstring& path, bool followLink) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return UniqueFile(
        CreateFileW(path.c_str(), kLevelAccess, kLevelSharing, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The full form of an accepted folder path, ending in a backslash: "." and
// ".." levels resolved as the system resolves them. A path in extended form
// is taken literally, as the system takes it.
std::wstring FullFolderPath(const std::wstring& folder) {
    const std::wstring accepted = AcceptedFolderPath(folder.c_str());
    std::wstring full = accepted.empty() ? accepted : FullPathName(accepted);
    if (!full.empty() && full.back() != L'\\') {
        full.push_back(L'\\');
    }
    return full;
}

// The levels to hold: the install root (or the deepest level that it and the
// folder share), then each level below it down to the folder. Empty when
// either path is refused.
std::vector<std::wstring> LevelsBelow(const std::wstring& installRoot, const std::wstring& folder) {
    const std::wstring root = FullFolderPath(installRoot);
    const std::wstring full = FullFolderPath(folder);
    if (root.empty() || full.empty()) {
        return {};
    }
    // The shared part ends after a backslash that both have at the same place.
    std::size_t shared = 0;
    for (std::size_t end = full.find(L'\\'); end != std::wstring::npos && end < root.size();
         end = full.find(L'\\', end + 1)) {
        if (root[end] != L'\\' || !SamePath(root.substr(0, end), full.substr(0, end))) {
            break;
        }
        shared = end + 1;
    }
    if (shared == 0) {
        return {};
    }
    std::vector<std::wstring> levels{full.substr(0, shared)};
    for (std::size_t end = full.find(L'\\', shared); end != std::wstring::npos;
         end = full.find(L'\\', end + 1)) {
        levels.push_back(full.substr(0, end + 1));
    }
    return levels;
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A level's name as an entry of the level above it; a volume's root stays
// as it is.
std::wstring WithoutFinalBackslash(const std::wstring& level) {
    if (level.size() < 2 || level.back() != L'\\' || level[level.size() - 2] == L':') {
        return level;
    }
    return level.substr(0, level.size() - 1);
}

// A file stands where the level must be (its name with the final backslash
// is not even a valid name then).
bool IsFile(const std::wstring& level) {
    const DWORD attributes = GetFileAttributesW(WithoutFinalBackslash(level).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

DestinationFolder::Reach DestinationFolder::Fail(const std::wstring& level, DWORD error) {
    fault_ = {error, level};
    levels_.clear();
    path_.clear();
    finalPath_.clear();
    return Reach::Failed;
}

bool DestinationFolder::Enter(const std::wstring& installRoot, const std::wstring& folder) {
    return Walk(installRoot, folder, true) == Reach::Entered;
}

bool DestinationFolder::Look(const std::wstring& installRoot, const std::wstring& folder) {
    return Walk(installRoot, folder, false) != Reach::Failed;
}

DestinationFolder::Reach DestinationFolder::Walk(const std::wstring& installRoot,
                                                 const std::wstring& folder,
                                                 bool makeMissing) {
    fault_ = {};
    const std::vector<std::wstring> wanted = LevelsBelow(installRoot, folder);
    if (wanted.empty()) {
        return Fail(folder, ERROR_BAD_PATHNAME);
    }
    std::size_t kept = 0;
    while (kept < levels_.size() && kept < wanted.size() && levels_[kept].path == wanted[kept]) {
        ++kept;
    }
    // Closed from the innermost out.
    while (levels_.size() > kept) {
        levels_.pop_back();
    }
    for (std::size_t i = kept; i < wanted.size(); ++i) {
        const Reach reach = Hold(wanted[i], i == 0, makeMissing);
        if (reach != Reach::Entered) {
            if (reach == Reach::Missing) {
                path_.clear();
                finalPath_.clear();
            }
            return reach;
        }
    }
    if (path_ != wanted.back()) {
        path_ = wanted.back();
        const Level& innermost = levels_.back();
        finalPath_ = FinalPath(innermost.target ? innermost.target.get() : innermost.handle.get());
        if (!finalPath_.empty() && finalPath_.back() != L'\\') {
            finalPath_.push_back(L'\\');
        }
    }
    return Reach::Entered;
}

DestinationFolder::Reach DestinationFolder::Hold(const std::wstring& level, bool isRoot, bool makeMissing) {
    UniqueFile handle = OpenLevel(level, false);
    if (!handle && IsMissing(GetLastError())) {
        if (!makeMissing) {
            return Reach::Missing;
        }
        // The levels above it are held: the name is made where it was looked for.
        const bool made =
            isRoot ? CreateDirectoryTree(level.c_str())
                   : CreateDirectoryW(level.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
        if (!made) {
            return Fail(level, GetLastError());
        }
        handle = OpenLevel(level, false);
    }
    if (!handle) {
        const DWORD error = GetLastError();
        return Fail(level, IsFile(level) ? ERROR_ALREADY_EXISTS : error);
    }
    FileFacts facts;
    if (!ReadFileFacts(handle.get(), facts)) {
        return Fail(level, GetLastError());
    }
    if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // A file stands where the folder must be, as making it would say.
        return Fail(level, ERROR_ALREADY_EXISTS);
    }
    // Named without its final backslash, which would lead through the link.
    UniqueFile target;
    if (IsLinkByHandleOrName(facts, WithoutFinalBackslash(level))) {
        if (!IsTrustedLink(handle.get())) {
            return Fail(level, kUntrustedLinkError);
        }
        target = OpenLevel(level, true);
        if (!target) {
            return Fail(level, GetLastError());
        }
        if (!ReadFileFacts(target.get(), facts) || (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return Fail(level, ERROR_DIRECTORY);
        }
    }
    levels_.push_back({level, std::move(handle), std::move(target)});
    return Reach::Entered;
}

}  // namespace velkast
