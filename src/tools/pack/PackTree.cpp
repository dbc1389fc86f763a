/*
 * Walks a local folder into a Tree: its files in tree.files, each with its chain of names from the
 * root, the outermost folders with no file below them in emptyFolders, and the entries an
 * exclusion removed in leftOut. ListTree checks the root, then ListFolder recurses with one shared
 * names stack, pushing each entry's name while it is handled and popping it afterwards. Every
 * entry's name first goes through PackageName, which may replace it with its composed form.
 * NoteLeftOut then sums up leftOut in at most two notes.
 */
#include "tools/pack/PackTree.h"

#include <algorithm>
#include <system_error>

#include "tools/pack/PackCharacterForms.h"
#include "tools/pack/PackText.h"

namespace fs = std::filesystem;

namespace velkast::pack {
namespace {

// The name of a file or folder in the package: as it is, or composed when
// only its composed form fits code page 932 (a decomposed name, as macOS
// writes names), with a note.
std::wstring PackageName(const fs::path& path, Report& report) {
    const std::wstring name = TextOf(path.filename());
    const std::wstring composed = ComposedForCodePage932(name);
    // The name is rewritten only when composing changes it, the name as it is has no code page 932
    // bytes, and the composed form does. In every other case it stays as it is.
    if (composed == name || ScriptBytes(name) || !ScriptBytes(composed)) {
        return name;
    }
    report.Note(TextOf(path),
                L"its name is decomposed (NFD, as macOS writes names), which code page 932 "
                L"cannot represent: it is packed composed (NFC), as " +
                    OneLineQuoted(composed));
    return composed;
}

// Lists one folder; false when nothing below it is a file. A folder whose
// files are all left out is not empty: nothing of it was meant to go.
bool ListFolder(const fs::path& folder,
                std::vector<std::wstring>& names,
                Tree& tree,
                Report& report,
                const Exclusions& exclusions) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        report.Error(TextOf(folder), L"cannot be listed: " + Wide(error.message()));
        // Returning true keeps the caller from also recording this folder as empty; the error
        // already stands in the report.
        return true;
    }
    // leftOut grows across the whole recursion. Its size here lets the check after the loop tell
    // whether anything directly in this folder was excluded.
    const std::size_t leftOutBefore = tree.leftOut.size();
    std::vector<std::pair<std::wstring, fs::path>> files;
    std::vector<std::pair<std::wstring, fs::path>> folders;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::path path = it->path();
        const std::wstring name = PackageName(path, report);
        // symlink_status looks at the link itself and status follows it; both are needed to tell a
        // link to a folder from a real folder.
        const fs::file_status link = fs::symlink_status(path, error);
        const fs::file_status status = fs::status(path, error);
        // The entry's name is pushed only for the exclusion test, so the exclusions see its full
        // chain from the root.
        names.push_back(name);
        const Exclusion* const excluded = exclusions.Excluding(names, fs::is_directory(status));
        names.pop_back();
        if (excluded) {
            // The parent names joined, then the entry, with a trailing backslash for a folder:
            // names {"bin"} and folder "cache" give "bin\cache\".
            tree.leftOut.push_back(LeftOut{Joined(names) + (names.empty() ? L"" : L"\\") + name +
                                               (fs::is_directory(status) ? L"\\" : L""),
                                           excluded->builtIn});
        } else if (fs::is_directory(status) && fs::is_symlink(link)) {
            report.Error(TextOf(path), L"a link to a folder: give the folder itself");
        } else if (fs::is_directory(status)) {
            folders.emplace_back(name, path);
        } else if (fs::is_regular_file(status)) {
            files.emplace_back(name, path);
        } else {
            report.Error(TextOf(path), L"neither a file nor a folder");
        }
    }
    if (error) {
        report.Error(TextOf(folder), L"cannot be listed: " + Wide(error.message()));
    }
    // Pairs sort by package name first, so a folder's files come in name order and then its
    // subfolders in name order.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& [name, path] : files) {
        names.push_back(name);
        tree.files.push_back(TreeFile{names, path});
        names.pop_back();
    }
    // An excluded entry counts as content, so a folder whose files were all left out is never
    // reported as empty.
    bool any = !files.empty() || tree.leftOut.size() > leftOutBefore;
    for (const auto& [name, path] : folders) {
        names.push_back(name);
        // The recursion may record empty folders further down; this count lets them be dropped if
        // the whole subfolder turns out to be empty.
        const std::size_t emptyBefore = tree.emptyFolders.size();
        if (ListFolder(path, names, tree, report, exclusions)) {
            any = true;
        } else {
            // Only the outermost empty folder is named.
            tree.emptyFolders.resize(emptyBefore);
            tree.emptyFolders.push_back(path);
        }
        names.pop_back();
    }
    return any;
}

}  // namespace

Tree ListTree(const fs::path& root, Report& report, const Exclusions& exclusions) {
    Tree tree;
    std::error_code error;
    // With an error code, a failure reads as false, and the message gives the reason. Without one,
    // the path is simply not a folder. Either way the tree comes back with no files and no empty
    // folders.
    if (!fs::is_directory(root, error)) {
        report.Error(TextOf(root), error ? L"cannot be read: " + Wide(error.message()) : L"is not a folder");
        return tree;
    }
    std::vector<std::wstring> names;
    if (!ListFolder(root, names, tree, report, exclusions)) {
        // When nothing below the root holds a file, every empty subfolder has already been
        // recorded. Replacing them with the root alone keeps only the outermost one.
        tree.emptyFolders = {root};
    }
    return tree;
}

void NoteLeftOut(const fs::path& root, const Tree& tree, Report& report) {
    constexpr std::size_t kShownMax = 10;
    std::vector<LeftOut> leftOut = tree.leftOut;
    std::sort(leftOut.begin(), leftOut.end(),
              [](const LeftOut& a, const LeftOut& b) { return a.name < b.name; });
    for (const bool builtIn : {true, false}) {
        std::wstring list;
        std::size_t count = 0;
        for (const LeftOut& left : leftOut) {
            // count keeps growing past the limit, so it ends as the full total. With 13 built-in
            // entries, ten are named, followed by " and 3 more".
            if (left.builtIn == builtIn && count++ < kShownMax) {
                list += (list.empty() ? L"" : L", ") + OneLineQuoted(left.name);
            }
        }
        if (count > kShownMax) {
            list += L" and " + std::to_wstring(count - kShownMax) + L" more";
        }
        if (count > 0) {
            report.Note(TextOf(root), builtIn ? L"left out, as never part of an application: " + list +
                                                    L" (--include-all packs them)"
                                              : L"left out by the description's \"exclude\": " + list);
        }
    }
}

// {"a", "b", "c"} gives "a\b\c"; an empty list gives an empty text.
std::wstring Joined(const std::vector<std::wstring>& names) {
    std::wstring joined;
    for (const std::wstring& name : names) {
        joined += (joined.empty() ? L"" : L"\\") + name;
    }
    return joined;
}

}  // namespace velkast::pack
