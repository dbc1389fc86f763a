/*
 * Turns a package description into a PackPlan: the files to copy under their package names, the
 * script's text and bytes, the source folders, the keys and counts. Planner does this in one Run,
 * claiming names in a single Layout in this order: Velkast.exe, the script's and marker's names,
 * the included folders, then each block's files. A later name that clashes with an earlier one is
 * therefore reported against the later one. The launch and post-process lines are built only after
 * every block, so they can name a file that a block ships. Every problem goes to the Report and
 * planning carries on; the script bytes are made only when nothing failed.
 */
#include "tools/pack/PackPlan.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/base/AsciiText.h"
#include "core/copy/CopyJob.h"
#include "core/paths/PathText.h"
#include "core/script/ScriptWords.h"
#include "core/script/CheckList.h"
#include "core/script/LaunchLine.h"
#include "tools/pack/PackBlockValues.h"
#include "tools/pack/PackLayout.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackText.h"
#include "tools/pack/PackTree.h"

namespace fs = std::filesystem;

namespace velkast::pack {
namespace {

constexpr wchar_t kProgramName[] = L"Velkast.exe";
constexpr wchar_t kDefaultTitle[] = L"Update";
constexpr wchar_t kNoMessage[] = L"-";

// A relative path is taken from value.base and then normalised: base "D:\desc" with "..\app" gives
// "D:\app" on Windows.
fs::path Resolved(const Value& value) {
    const fs::path path = LocalPathOf(value.text);
    return (path.is_absolute() ? path : value.base / path).lexically_normal().make_preferred();
}

// Reports the text unless it stands as one line of the script that the
// updater reads exactly as written.
bool CheckLine(const std::wstring& line,
               const std::wstring& what,
               const std::wstring& where,
               Report& report) {
    if (const auto problem = ScriptLineProblem(line)) {
        report.Error(where, what + L" " + OneLineQuoted(line) + L" cannot be written as it is: " + *problem);
        return false;
    }
    return true;
}

class Planner {
public:
    // The built-in exclusions apply unless includeAll is set; the description's excludes always
    // apply.
    Planner(const PackageDescription& description, const PackOptions& options, Report& report)
        : description_(description), options_(options), report_(report) {
        std::vector<std::wstring> patterns;
        for (const Value& exclude : description.excludes) {
            patterns.push_back(exclude.text);
        }
        exclusions_ = Exclusions(!options.includeAll, patterns);
    }

    PackPlan Run() {
        Program();
        // The script and the marker are claimed with no source, so an included or shipped file of
        // either name is refused as one that velkast-pack writes itself. The updater program's
        // path stands as where for both.
        layout_.Add({kScriptFileName}, fs::path(), TextOf(options_.velkast), report_);
        layout_.Add({kMarkerFileName}, fs::path(), TextOf(options_.velkast), report_);
        // Includes are added before blocks, so a block file whose package name an include already
        // holds is refused, unless it is the same file.
        for (const Value& include : description_.includes) {
            Include(include);
        }
        std::vector<std::wstring> blockLines;
        std::size_t most = 0;
        std::size_t plain = 0;
        // Block adds to plan_.fileLines, so the difference is this block's count.
        for (const BlockDescription& block : description_.blocks) {
            const std::size_t before = plan_.fileLines;
            const bool exclusive = Block(block, blockLines);
            const std::size_t count = plan_.fileLines - before;
            // An exclusive block whose install root is verified ends the pass at the next block.
            if (exclusive) {
                // Non-exclusive lines count toward every pass. Trace: blocks of 3 plain, 5
                // exclusive, 2 plain and 4 exclusive lines give most 8 after the second block,
                // plain 5 after the third, most 9 after the fourth, and 9 at the end.
                most = std::max(most, plain + count);
            } else {
                plain += count;
            }
        }
        // The non-exclusive blocks alone can be the largest pass, as when no block is exclusive.
        most = std::max(most, plain);
        if (most > kMaxCopyEntries) {
            report_.Error(description_.origin,
                          std::to_wstring(most) +
                              L" file lines can be accepted in one run: the updater takes " +
                              std::to_wstring(kMaxCopyEntries) + L" at most");
        }
        if (description_.blocks.empty()) {
            report_.Error(description_.origin, L"no block: the package would have nothing to copy");
        }

        // The launch line is built only now, after every block, so HasFile also sees the files
        // that blocks ship. It is the script's first line.
        std::vector<std::wstring> lines = {LaunchLine()};
        Comments(description_.comments, lines);
        if (description_.item) {
            // Before every block: the updater then reads it whatever the blocks
            // decide, and checks it with every file line.
            lines.push_back(L"");
            Comments(description_.itemComments, lines);
            lines.push_back(kPostProcessHeader);
            lines.push_back(PostProcessLine(*description_.item));
        }
        lines.insert(lines.end(), blockLines.begin(), blockLines.end());

        // HasFile compares names as Windows does, so a file named "report.txt" counts too.
        if (!layout_.HasFile({kReportFileName})) {
            // A package without it is complete: the updater then opens nothing at Exit.
            report_.Note(description_.origin,
                         L"the package has no Report.txt: the updater opens it when 終了 (Exit) is "
                         L"pressed after a copy, and nothing without it");
        }
        for (const std::wstring& line : lines) {
            // Every line ends in CR LF, the last one included.
            plan_.scriptText += line + L"\r\n";
        }
        // With any error reported, ScriptBytes is not tried and plan_.script stays empty; a failed
        // encoding leaves it empty too.
        if (!report_.failed()) {
            const auto bytes = ScriptBytes(plan_.scriptText);
            if (!bytes) {
                report_.Error(description_.origin, L"the script cannot be written in code page 932");
            }
            plan_.script = bytes.value_or(std::string());
        }
        // layout_.files keeps the order of the Add calls, so plan.files lists files in the order
        // they were claimed.
        for (const PackageFile& file : layout_.files) {
            // Update.up is written, not copied.
            if (!file.source.empty()) {
                plan_.files.push_back(file);
            }
        }
        return plan_;
    }

private:
    void Program() {
        // The program is claimed before anything else, so no included or shipped file can take its
        // name in the package's top folder.
        plan_.program = CheckUpdaterProgram(options_.velkast, report_);
        layout_.Add({kProgramName}, options_.velkast, TextOf(options_.velkast), report_);
    }

    void Include(const Value& include) {
        const fs::path root = Resolved(include);
        // The root is recorded in plan_.sourceFolders whatever ListTree finds in it.
        plan_.sourceFolders.push_back(root);
        const Tree tree = ListTree(root, report_, exclusions_);
        NoteLeftOut(root, tree, report_);
        for (const TreeFile& file : tree.files) {
            // A file with a bad Windows name is reported by Names and skipped. The others go into
            // the package's top folder under their names below the root.
            if (Names(file)) {
                layout_.Add(file.names, file.path, TextOf(file.path), report_);
            }
        }
    }

    // True when every name of the file can be a name on Windows.
    bool Names(const TreeFile& file) {
        // Names stops at the first bad name, so each file gets one such error at most.
        for (const std::wstring& name : file.names) {
            if (const auto problem = WindowsNameProblem(name)) {
                report_.Error(TextOf(file.path), L"the name " + OneLineQuoted(name) +
                                                     L" cannot be copied to Windows: " + *problem);
                return false;
            }
        }
        return true;
    }

    void Comments(const std::vector<Value>& comments, std::vector<std::wstring>& lines) {
        for (const Value& comment : comments) {
            // A comment that cannot be written is reported but is still appended.
            if (const auto problem = CodePageProblem(comment.text)) {
                report_.Error(comment.origin, L"the comment " + OneLineQuoted(comment.text) +
                                                  L" cannot be written: " + *problem);
            }
            // An empty comment gives "//" alone; any other gives "// " followed by the text.
            lines.push_back(comment.text.empty() ? L"//" : L"// " + comment.text);
        }
    }

    std::wstring LaunchLine() {
        // Without a title, "Update" is used, with the description's origin.
        const Value title =
            description_.title.value_or(Value{kDefaultTitle, description_.origin, fs::path()});
        std::wstring document;
        if (description_.launch) {
            // names is nullopt when PackagePath has already reported a problem, so the checks
            // below run only on a valid path.
            const auto names = PackagePath(*description_.launch, L"the launch document", report_);
            if (names && names->empty()) {
                report_.Error(description_.launch->origin, L"the launch document names no file");
            } else if (names && !layout_.HasFile(*names)) {
                report_.Error(description_.launch->origin,
                              L"the launch document " + OneLineQuoted(Joined(*names)) +
                                  L" is no file of the package: include it, or name one that a block ships");
            }
            // Without a valid path, the launch line falls back to the text as written.
            document = names ? Joined(*names) : description_.launch->text;
        }
        const std::wstring line = L"[" + title.text + L"]" + document;
        const Origin& where = description_.launch ? description_.launch->origin : title.origin;
        // The finished line is read back with LaunchDocument and must give exactly document; the
        // message names "]" in the title as the cause.
        if (CheckLine(line, L"the launch line", where.Text(), report_) && LaunchDocument(line) != document) {
            report_.Error(
                where,
                L"the updater would read the launch line " + OneLineQuoted(line) + L" as naming " +
                    (LaunchDocument(line).empty() ? L"no document" : OneLineQuoted(LaunchDocument(line))) +
                    L": \"]\" ends the title and the document");
        }
        return line;
    }

    std::wstring PostProcessLine(const Value& item) {
        const auto names = PackagePath(item, L"the post-process item", report_);
        if (names && names->empty()) {
            report_.Error(item.origin, L"the post-process item names no file");
        } else if (names && !layout_.HasFile(*names)) {
            report_.Error(item.origin,
                          L"the post-process item " + OneLineQuoted(Joined(*names)) +
                              L" is no file of the package: include it, or name one that a block "
                              L"ships");
        }
        // Without a valid path, the item's text as written follows kRootMarker.
        const std::wstring line = kRootMarker + (names ? Joined(*names) : item.text);
        CheckLine(line, L"the post-process line", item.origin.Text(), report_);
        return line;
    }

    // Appends the block's lines; true when its root mode is exclusive.
    bool Block(const BlockDescription& block, std::vector<std::wstring>& lines) {
        // Every block is counted in plan_.blocks, even a block with errors.
        ++plan_.blocks;
        // A block's lines, in order: a blank line, its comments, the header, the key, the check
        // list, the mode, the message, the folder line, then one line per file. A missing value
        // still takes its line (an empty key, mode "0", message "-"), so this order always holds.
        lines.push_back(L"");
        Comments(block.comments, lines);
        lines.push_back(kParameterHeader);

        if (!block.key) {
            report_.Error(block.origin,
                          L"the block has no key: the registry key whose INSTALLDIR names the "
                          L"install root");
        } else {
            Key(*block.key);
        }
        // The key line, empty or not, is also kept in plan_.keys.
        lines.push_back(block.key ? block.key->text : L"");
        plan_.keys.push_back(lines.back());

        lines.push_back(CheckListLine(block.check));
        CheckLine(lines.back(), L"the check list",
                  block.check ? block.check->origin.Text() : block.origin.Text(), report_);

        std::optional<std::wstring> mode;
        if (!block.mode) {
            report_.Error(block.origin, L"the block has no mode: required, exclusive, optional or a number");
        } else if (!(mode = RootModeNumber(block.mode->text))) {
            report_.Error(block.mode->origin, L"the mode " + OneLineQuoted(block.mode->text) +
                                                  L" is none of required, exclusive, optional or a number "
                                                  L"from 0 to 255");
        }
        lines.push_back(mode.value_or(L"0"));
        CheckCheckList(block, mode, report_);

        // mode holds the decimal text of the mode number, so a required block is recognised by
        // comparing it with kRootRequired as text.
        if (!block.message && mode == std::to_wstring(kRootRequired)) {
            report_.Error(block.origin,
                          L"a required block needs a message: the updater shows it when the "
                          L"application is not installed");
        }
        // Without a message, the line is "-".
        const Value message = block.message.value_or(Value{kNoMessage, block.origin, fs::path()});
        CheckLine(message.text, L"the message", message.origin.Text(), report_);
        lines.push_back(message.text);

        std::vector<std::wstring> folder;
        if (block.folder) {
            // A folder that PackagePath rejects, already reported, falls back to the package's top
            // folder.
            folder = PackagePath(*block.folder, L"the folder", report_).value_or(std::vector<std::wstring>());
        } else if (block.source) {
            report_.Error(block.origin,
                          L"the block has a source but no folder: name the package folder for its "
                          L"files (\"folder =\" with nothing for the package's own)");
        }
        // {"app","bin"} gives the joined names followed by a backslash. No folder gives "", so the
        // folder line is kRootMarker alone and the block's files sit in the package's top folder.
        const std::wstring folderText = Joined(folder) + (folder.empty() ? L"" : L"\\");
        lines.push_back(kRootMarker + folderText);
        CheckLine(lines.back(), L"the folder line",
                  block.folder ? block.folder->origin.Text() : block.origin.Text(), report_);

        if (block.source) {
            Files(*block.source, folder, folderText, lines);
        }
        // Only a mode that parsed to kRootExclusive's number makes the block exclusive; a missing
        // or bad mode does not.
        return mode == std::to_wstring(kRootExclusive);
    }

    void Key(const Value& key) {
        // A key that fails the line check gets no further checks.
        if (!CheckLine(key.text, L"the registry key", key.origin.Text(), report_)) {
            return;
        }
        CheckRegistryKey(key, report_);
        if (HiveNamedIn(key.text)) {
            report_.Error(key.origin, L"the registry key " + OneLineQuoted(key.text) +
                                          L" names its hive: the updater looks under HKEY_CURRENT_USER and "
                                          L"HKEY_LOCAL_MACHINE itself, so write the key without it");
        }
    }

    void Files(const Value& source,
               const std::vector<std::wstring>& folder,
               const std::wstring& folderText,
               std::vector<std::wstring>& lines) {
        const fs::path root = Resolved(source);
        plan_.sourceFolders.push_back(root);
        const Tree tree = ListTree(root, report_, exclusions_);
        NoteLeftOut(root, tree, report_);
        // The script names files only, so an empty folder is reported and nothing is added for it.
        for (const fs::path& empty : tree.emptyFolders) {
            report_.Warning(TextOf(empty),
                            L"an empty folder: a script names files only, so the update cannot "
                            L"make it");
        }
        for (const TreeFile& file : tree.files) {
            // The file is counted before any check, so a rejected file still counts toward the
            // limit that Run checks.
            ++plan_.fileLines;
            const std::wstring where = TextOf(file.path);
            const std::wstring line = Joined(file.names);
            // The line is appended even when a check below rejects the file, since Run encodes no
            // script once an error is reported.
            lines.push_back(line);
            // A file line equal to a block header would be read as the start of a new section.
            if (line == kParameterHeader || line == kPostProcessHeader) {
                report_.Error(where,
                              L"its file line " + OneLineQuoted(line) + L" would read as a block header");
                continue;
            }
            // A file whose line cannot be written, or whose names Windows cannot take, is not
            // added to the layout.
            if (!CheckLine(line, L"its file line", where, report_) || !Names(file)) {
                continue;
            }
            if (!PathsFit(folderText, line, where)) {
                continue;
            }
            // The file's package name is the block's folder followed by its names below the source
            // root: folder {"app"} and {"bin","x.dll"} give {"app","bin","x.dll"}.
            std::vector<std::wstring> names = folder;
            names.insert(names.end(), file.names.begin(), file.names.end());
            layout_.Add(names, file.path, where, report_);
        }
    }

    // Whether the file's source path, in a package folder as long as assumed,
    // and its destination, under an install root as long as assumed, stay
    // below the length that Windows opens without long path support.
    bool PathsFit(const std::wstring& folderText, const std::wstring& line, const std::wstring& where) {
        // The source path adds the folder text and the line to the package folder's length. The
        // destination adds only the line to the install root's length.
        const std::wstring inPackage = folderText + line;
        const std::size_t source = options_.packageFolderLength + inPackage.size();
        const std::size_t destination = options_.rootLength + line.size();
        // room is how many characters are left below kMaxPath: a base of 40 leaves kMaxPath − 41.
        const auto room = [](std::size_t base) { return std::to_wstring(kMaxPath - 1 - base); };
        bool fits = true;
        // Both checks always run, so a file too long both ways gets two errors.
        if (source >= kMaxPath) {
            report_.Error(
                where, L"unpacked into a folder of " + std::to_wstring(options_.packageFolderLength) +
                           L" characters (--package-folder-length), its source path is " +
                           std::to_wstring(source) + L" characters long: the updater opens no path of " +
                           std::to_wstring(kMaxPath) + L" characters or more; " +
                           room(options_.packageFolderLength) + L" are left for " + OneLineQuoted(inPackage) +
                           L", which has " + std::to_wstring(inPackage.size()));
            fits = false;
        }
        if (destination >= kMaxPath) {
            report_.Error(where,
                          L"installed under an install root of " + std::to_wstring(options_.rootLength) +
                              L" characters (--root-length), its path is " + std::to_wstring(destination) +
                              L" characters long: Windows copies to no path of " + std::to_wstring(kMaxPath) +
                              L" characters or more; " + room(options_.rootLength) + L" are left for " +
                              OneLineQuoted(line) + L", which has " + std::to_wstring(line.size()));
            fits = false;
        }
        return fits;
    }

    // Held by reference, so the description, options and report must outlive the Planner;
    // PlanPackage uses it within one expression.
    const PackageDescription& description_;
    const PackOptions& options_;
    Report& report_;
    Layout layout_;
    Exclusions exclusions_;
    PackPlan plan_;
};

}  // namespace

PackPlan PlanPackage(const PackageDescription& description, const PackOptions& options, Report& report) {
    // A fresh Planner per call, and Run is called once on it, since Run adds to plan_ and layout_.
    return Planner(description, options, report).Run();
}

}  // namespace velkast::pack
