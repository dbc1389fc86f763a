#pragma once
// Where velkast-pack writes a package, and what it may replace there. The
// package is made in a folder beside the output folder and renamed into
// place once the checker has accepted it; a package that it replaces is set
// aside first and removed only after the new one stands in its place. Every
// package holds a small text file, the marker, by which a later run knows a
// folder that velkast-pack wrote: no other folder is ever replaced, but an
// empty one.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/PackPlan.h"
#include "tools/pack/PackReport.h"

namespace velkast::pack {

// The marker, in the package's top folder. The updater never reads it: no
// line of the script names it, so it is never copied to a user's machine.
constexpr wchar_t kMarkerFileName[] = L"velkast-pack.txt";

// The output folder and the two folders beside it that a run uses.
struct OutputFolders {
    std::filesystem::path target;   // the package
    std::filesystem::path staging;  // FOLDER.velkast-tmp: the package being written
    std::filesystem::path old;      // FOLDER.velkast-old: the package being replaced
};
OutputFolders OutputFoldersOf(const std::filesystem::path& target);

// A folder that must stay where it is, whatever the output folder.
struct KeptFolder {
    std::filesystem::path path;
    std::wstring what;  // "the current folder", "the folder of the description"
};

// Reports why the output folder cannot take the package: it and a folder
// whose files the package takes lie one inside the other; it is, or holds, a
// kept folder; it is a file; it exists and --replace was not given; or it is
// neither a package that velkast-pack wrote nor an empty folder.
void CheckOutputFolder(const OutputFolders& folders,
                       bool replace,
                       const std::vector<std::filesystem::path>& sources,
                       const std::vector<KeptFolder>& kept,
                       Report& report);

// What an interrupted run left beside the target: a folder being written is
// removed; a package set aside while the new one took its place is put back
// unless the new one is there. Folders of those names that velkast-pack did
// not write are left alone, and reported.
void Recover(const OutputFolders& folders, Report& report);

// Writes the package into the folder: the marker first, then every file of
// the plan with its modification time, and Update.up last.
bool WritePackage(const PackPlan& plan, const std::filesystem::path& folder, Report& report);

// The bytes written whole into the file; false when they could not be.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Where a file of the package (its name with backslashes) is in the folder.
std::filesystem::path InPackage(const std::filesystem::path& folder, std::wstring name);

// Puts the written package in place of the target, setting aside and then
// removing the package that stands there.
bool MoveIntoPlace(const OutputFolders& folders, Report& report);

// The marker's text, as velkast-pack writes it (ASCII, CR LF).
const std::string& MarkerText();

// True when the folder holds velkast-pack's marker.
bool IsPackageFolder(const std::filesystem::path& folder);

// True when inner is the folder outer or lies below it, also through
// another spelling of a name that the file system takes for the same.
bool Holds(const std::filesystem::path& outer, const std::filesystem::path& inner);

}  // namespace velkast::pack
