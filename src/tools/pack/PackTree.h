#pragma once
// The files of a folder of the local file system, as velkast-pack lays them
// out in a package: every file below the folder, with its path relative to
// it, in a fixed order (the files of a folder by name, then its subfolders
// by name).

#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/PackExclusions.h"
#include "tools/pack/PackReport.h"

namespace velkast::pack {

struct TreeFile {
    std::vector<std::wstring> names;  // the folders below the root, then the file's name
    std::filesystem::path path;       // where it is
};

// A file or folder that an exclusion left out.
struct LeftOut {
    std::wstring name;  // below the root, with backslashes; a folder's ends in one
    bool builtIn = false;
};

struct Tree {
    std::vector<TreeFile> files;
    // Folders without a file anywhere below them (the root included).
    std::vector<std::filesystem::path> emptyFolders;
    std::vector<LeftOut> leftOut;
};

// The tree below the folder, less what the exclusions leave out. What cannot
// be listed, a link to a folder and anything that is neither a file nor a
// folder are reported as errors.
Tree ListTree(const std::filesystem::path& root, Report& report, const Exclusions& exclusions = Exclusions());

// A note of what the tree left out, if anything, at its root.
void NoteLeftOut(const std::filesystem::path& root, const Tree& tree, Report& report);

// The names joined with backslashes.
std::wstring Joined(const std::vector<std::wstring>& names);

}  // namespace velkast::pack
