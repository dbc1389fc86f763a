/*
 * Manages the package folder and the two folders beside it that a run uses, named by
 * OutputFoldersOf. WritePackage writes into the staging folder, MoveIntoPlace sets the target
 * aside and renames staging into its place, and Recover deals with what an interrupted run leaves
 * behind. The marker that WritePackage writes first is what IsPackageFolder tests before anything
 * is replaced or removed. Holds compares folders both by how they are spelled and through the file
 * system.
 */
#include "tools/pack/PackOutput.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/script/ScriptWords.h"
#include "tools/pack/PackText.h"

namespace fs = std::filesystem;

namespace velkast::pack {
namespace {

// Appended to the target's own name: "Pkg" gives "Pkg.velkast-tmp" and "Pkg.velkast-old" in the
// same parent folder.
constexpr wchar_t kStagingSuffix[] = L".velkast-tmp";
constexpr wchar_t kOldSuffix[] = L".velkast-old";

// The marker's first line, by which it is known.
constexpr char kMarkerSignature[] = "This folder is an update package written by velkast-pack.";

bool IsEmptyFolder(const fs::path& folder) {
    // A folder that is missing or cannot be listed sets error, so it counts as not empty.
    std::error_code error;
    return fs::is_empty(folder, error) && !error;
}

// Removes a folder beside the target that a run of velkast-pack left; true
// when it is gone.
bool RemoveOwnFolder(const fs::path& folder, Report& report) {
    // Only a folder with the marker, or one with nothing in it, is removed; any other folder stays
    // and is reported.
    if (!IsPackageFolder(folder) && !IsEmptyFolder(folder)) {
        report.Error(TextOf(folder),
                     L"stands where velkast-pack keeps a package while it works, but has no " +
                         std::wstring(kMarkerFileName) +
                         L": velkast-pack did not write it and leaves it alone; "
                         L"move it away, then run velkast-pack again");
        return false;
    }
    std::error_code error;
    fs::remove_all(folder, error);
    return !error;
}

}  // namespace

OutputFolders OutputFoldersOf(const fs::path& target) {
    const std::wstring name = TextOf(target.filename());
    // Both folders share the target's parent, so each rename between them happens within one
    // folder.
    return OutputFolders{target, target.parent_path() / PathOf(name + kStagingSuffix),
                         target.parent_path() / PathOf(name + kOldSuffix)};
}

const std::string& MarkerText() {
    static const std::string text =
        std::string(kMarkerSignature) +
        "\r\n"
        "\r\n"
        "velkast-pack --replace replaces a folder only when it holds this file,\r\n"
        "or when it is empty, so that it never removes a folder of anything else.\r\n"
        "Velkast.exe does not read this file and no line of Update.up names it:\r\n"
        "the update works the same without it, and it is never copied to the\r\n"
        "user's machine.\r\n";
    return text;
}

bool IsPackageFolder(const fs::path& folder) {
    // A missing or unreadable marker leaves first empty, and empty never equals the signature.
    std::ifstream in(folder / PathOf(kMarkerFileName), std::ios::binary);
    std::string first;
    std::getline(in, first);
    // The trailing CR is dropped, so a first line that ends in CR LF, as MarkerText writes it,
    // matches, and so does one that ends in LF.
    if (!first.empty() && first.back() == '\r') {
        first.pop_back();
    }
    return first == kMarkerSignature;
}

bool Holds(const fs::path& outer, const fs::path& inner) {
    // Lexically, inner equal to outer gives "." and inner below outer gives a path that does not
    // start with "..": outer "C:\out" and inner "C:\out\pkg" give "pkg". An empty result, as with
    // different roots, leaves the question to the file system.
    const fs::path relative = inner.lexically_relative(outer);
    if (!relative.empty() && *relative.begin() != "..") {
        return true;
    }
    std::error_code error;
    // The file system check needs outer to exist as a folder; otherwise only the lexical answer
    // counts.
    if (!fs::is_directory(outer, error)) {
        return false;
    }
    // Walks inner and each of its parents up to the root, asking whether the file system takes it
    // for outer. A path that does not exist fails equivalent and is passed over.
    for (fs::path at = inner; !at.empty(); at = at.parent_path()) {
        if (fs::equivalent(at, outer, error)) {
            return true;
        }
        if (at == at.parent_path()) {
            break;
        }
    }
    return false;
}

void CheckOutputFolder(const OutputFolders& folders,
                       bool replace,
                       const std::vector<fs::path>& sources,
                       const std::vector<KeptFolder>& kept,
                       Report& report) {
    const fs::path& target = folders.target;
    const std::wstring where = TextOf(target);
    bool inTheWay = false;
    // Every source that overlaps is reported, while the kept folders stop at the first one that
    // the target holds.
    for (const fs::path& source : sources) {
        if (Holds(target, source) || Holds(source, target)) {
            report.Error(where, L"the package folder and the folder " + TextOf(source) +
                                    L", whose files it takes, lie one inside the other");
            inTheWay = true;
        }
    }
    for (const KeptFolder& folder : kept) {
        if (Holds(target, folder.path)) {
            // When the kept folder also holds the target, the two are one folder, so the message
            // says "is" rather than "holds".
            report.Error(
                where, (Holds(folder.path, target) ? L"is " + folder.what
                                                   : L"holds " + folder.what + L", " + TextOf(folder.path)) +
                           L": a package is written into a folder of its own, and this one "
                           L"would be replaced; give --output a new folder");
            inTheWay = true;
            break;
        }
    }
    // After any overlap, the existence checks below are skipped.
    if (inTheWay) {
        return;
    }
    std::error_code error;
    // A target that does not exist yet needs no further check.
    if (!fs::exists(target, error)) {
        return;
    }
    if (!fs::is_directory(target, error)) {
        report.Error(where, L"exists and is not a folder");
    } else if (!IsPackageFolder(target) && !IsEmptyFolder(target)) {
        report.Error(where, L"exists and is no package that velkast-pack wrote (it has no " +
                                std::wstring(kMarkerFileName) +
                                L") nor an empty folder: velkast-pack replaces no other folder, so "
                                L"that nothing of it is lost; give --output a new folder");
    } else if (!replace) {
        // Only an empty folder, or a package that velkast-pack wrote, reaches this point, and it
        // still needs --replace.
        report.Error(where, L"exists: give --replace to replace it");
    }
}

void Recover(const OutputFolders& folders, Report& report) {
    std::error_code error;
    // The staging folder is handled first: whatever it holds was never put in place.
    if (fs::exists(folders.staging, error) && RemoveOwnFolder(folders.staging, report)) {
        report.Note(TextOf(folders.staging), L"removed, left by an interrupted run");
    }
    if (!fs::exists(folders.old, error)) {
        return;
    }
    // With a target present, the old folder is only a leftover, and it is removed if it is
    // velkast-pack's. With no target, the old folder is the package that was set aside, and it is
    // renamed back under the target's name, but only when it holds the marker or is empty.
    if (fs::exists(folders.target, error)) {
        RemoveOwnFolder(folders.old, report);
    } else if (IsPackageFolder(folders.old) || IsEmptyFolder(folders.old)) {
        fs::rename(folders.old, folders.target, error);
        report.Note(TextOf(folders.target), L"put back, set aside by an interrupted run");
    }
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed before the check, so a failure of the final flush shows in its state.
    out.close();
    return static_cast<bool>(out);
}

fs::path InPackage(const fs::path& folder, std::wstring name) {
    // Backslashes become slashes, which std::filesystem splits into folders on every platform:
    // "bin\app.dll" becomes folder / "bin" / "app.dll".
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return folder / PathOf(name);
}

bool WritePackage(const PackPlan& plan, const fs::path& folder, Report& report) {
    // The marker first: a folder that a run leaves half written is then known as velkast-pack's.
    const fs::path marker = folder / PathOf(kMarkerFileName);
    if (!WriteBytes(marker, MarkerText())) {
        report.Error(TextOf(marker), L"cannot be written");
        return false;
    }
    std::error_code error;
    // One error_code serves every step. Each step runs only when the ones before it succeeded, and
    // the first failure ends the write, naming the file.
    for (const PackageFile& file : plan.files) {
        const fs::path target = InPackage(folder, file.name);
        // Creating folders that already exist is no error, so files that share a folder need no
        // check.
        fs::create_directories(target.parent_path(), error);
        if (!error) {
            // A file that already stands at the target is replaced rather than making the copy
            // fail.
            fs::copy_file(file.source, target, fs::copy_options::overwrite_existing, error);
        }
        if (!error) {
            // A read-only source stays removable in the package.
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
        }
        if (!error) {
            // The updater's copy keeps a file's time; so does the package.
            const fs::file_time_type time = fs::last_write_time(file.source, error);
            if (!error) {
                fs::last_write_time(target, time, error);
            }
        }
        if (error) {
            report.Error(TextOf(file.source),
                         L"cannot be copied to " + TextOf(target) + L": " + Wide(error.message()));
            return false;
        }
    }
    const fs::path script = folder / kScriptFileName;
    if (!WriteBytes(script, plan.script)) {
        report.Error(TextOf(script), L"cannot be written");
        return false;
    }
    return true;
}

bool MoveIntoPlace(const OutputFolders& folders, Report& report) {
    std::error_code error;
    // Whether a target stood decides both the set-aside and the undo below.
    const bool replacing = fs::exists(folders.target, error);
    if (replacing) {
        fs::rename(folders.target, folders.old, error);
        if (error) {
            report.Error(TextOf(folders.target),
                         L"cannot be set aside to be replaced: " + Wide(error.message()));
            return false;
        }
    }
    // After the set-aside, the target name is free for the staging folder.
    fs::rename(folders.staging, folders.target, error);
    if (error) {
        report.Error(TextOf(folders.target), L"cannot be put in place: " + Wide(error.message()));
        std::error_code ignored;
        if (replacing) {
            // The set-aside package is renamed back, so a failed swap leaves the target as it was.
            // A failure here goes unreported, and on a later run Recover puts back a set-aside
            // package when no target stands.
            fs::rename(folders.old, folders.target, ignored);
        }
        return false;
    }
    if (replacing) {
        // The new package already stands, so a failure to remove the old one is only a warning. On
        // a later run, Recover removes that leftover if it holds the marker.
        fs::remove_all(folders.old, error);
        if (error) {
            report.Warning(TextOf(folders.old),
                           L"the replaced package cannot be removed: " + Wide(error.message()));
        }
    }
    return true;
}

}  // namespace velkast::pack
