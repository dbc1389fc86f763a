/*
 * Runs velkast-pack from its arguments to a CommandResult. The options and the one description
 * operand fill an Arguments record. The description file, if any, is parsed and the command line's
 * values are laid over it, and the result is planned into a PackPlan. The package is written into
 * a staging folder and checked there as velkast-check checks it. It is moved into place only when
 * the checker accepts it. Every problem goes into one Report, and any refusal removes the staging
 * folder and ends with "nothing written". The exit status comes from the report's warnings and the
 * checker's verdict.
 */
#include "tools/pack/PackCommand.h"

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/base/AsciiText.h"
#include "core/paths/PathText.h"
#include "core/script/ScriptWords.h"
#include "tools/pack/PackDescription.h"
#include "tools/pack/PackManifest.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackPlan.h"
#include "tools/pack/PackText.h"
#include "tools/pack/PackVerdict.h"
#include "tools/front/CommandLine.h"

namespace fs = std::filesystem;

namespace velkast::pack {
namespace {

const wchar_t kUsage[] =
    L"usage: velkast-pack [DESCRIPTION] --output FOLDER [options]\n"
    L"Writes an update package: Velkast.exe, Update.up (code page 932, CR LF) and the files of the\n"
    L"update laid out under the folders that the script names; then checks it as velkast-check does.\n"
    L"\n"
    L"  -o, --output FOLDER        the package folder to write\n"
    L"  --replace                  replace the package folder if it exists\n"
    L"  --velkast PATH             the Velkast.exe to ship (default: the one beside velkast-pack)\n"
    L"  --installdir KEY=FOLDER    check with this install root for the key (HKLM\\KEY for\n"
    L"                             HKEY_LOCAL_MACHINE); other keys are checked with an assumed root\n"
    L"  --root-length N            characters of the install root to assume for long paths (default 64)\n"
    L"  --package-folder-length N  characters of the folder the package is unpacked into on the user's\n"
    L"                             machine, to assume for long paths (default 100)\n"
    L"  --include-all              pack also what is never part of an application (.git/, .svn/,\n"
    L"                             Thumbs.db, desktop.ini, .DS_Store, ~$*), which is left out by default\n"
    L"The package, replacing or adding to the description's [package] and [postprocess]:\n"
    L"  --title TEXT  --launch DOCUMENT  --include FOLDER  --exclude PATTERN  --post-process ITEM\n"
    L"One block, replacing the values of the description's only block, or making it:\n"
    L"  --key KEY  --check LIST  --mode required|exclusive|optional|N  --message TEXT\n"
    L"  --folder PACKAGE-FOLDER  --source FOLDER\n"
    L"  --help                     this text\n"
    L"  --version                  the version, the same as Velkast.exe's\n"
    L"\n"
    L"Exit status: 0 written, 1 written with warnings, 2 refused (nothing written), 64 usage error.\n";

// A folder's length for --root-length and --package-folder-length: 3 ("C:\\")
// to 259 characters.
std::optional<std::size_t> PathLength(const std::wstring& value) {
    // At most three digits are read, so std::stoul cannot overflow, and the value is never empty
    // here because NotEmpty refuses that first. Any other text gives 0, which fails the range
    // test. "64" gives 64. "2" and "abc" give none, and "0100" gives none because it has four
    // characters.
    const bool digits = value.size() <= 3 && value.find_first_not_of(L"0123456789") == std::wstring::npos;
    const std::size_t length = digits ? std::stoul(value) : 0;
    // kMaxPath itself is excluded, which matches the "3 to kMaxPath - 1" that the options'
    // messages print.
    if (length < 3 || length >= kMaxPath) {
        return std::nullopt;
    }
    return length;
}

// A folder path without a trailing separator, absolute, in the build's form.
fs::path FolderPath(const fs::path& path) {
    // lexically_normal keeps a trailing separator as an empty last element: with the current
    // folder C:\work, "out\" becomes "C:\work\out\", and its parent "C:\work\out" is taken
    // instead. A root such as "C:\" stays as it is, and RunPackCommand refuses it as an output
    // because its filename stays empty.
    fs::path absolute = fs::absolute(path).lexically_normal();
    if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    // make_preferred writes "/" as "\" on Windows, so every path built here uses one form of
    // separator.
    return absolute.make_preferred();
}

// Everything the command line gives, before it is laid over the description. The lengths start at
// the defaults that the usage text names. block holds only the block values given as options, each
// filled through BlockFields.
struct Arguments {
    std::optional<std::wstring> description;
    std::optional<std::wstring> output;
    std::optional<std::wstring> velkast;
    std::vector<std::wstring> installDirs;
    std::size_t rootLength = kDefaultRootLength;
    std::size_t packageFolderLength = kDefaultPackageFolderLength;
    bool replace = false;
    bool includeAll = false;
    std::optional<Value> title, launch, item;
    std::vector<Value> includes;
    std::vector<Value> excludes;
    BlockDescription block;
};

// An option whose value may not be empty: the call keeps it, or says why it cannot.
front::Option NotEmpty(std::vector<std::wstring> names,
                       std::function<front::Problem(const std::wstring&)> keep) {
    return front::WithValue(
        std::move(names),
        [keep = std::move(keep)](const std::wstring& name,
                                 const std::optional<std::wstring>& value) -> front::Problem {
            // A missing value and an empty one are refused alike, naming the spelling that was
            // used ("-o" or "--output"). Only a non-empty value reaches keep.
            if (!value || value->empty()) {
                return name + L" needs a value";
            }
            return keep(*value);
        });
}

// Keeps the value in the slot.
std::function<front::Problem(const std::wstring&)> Into(std::optional<std::wstring>& slot) {
    // The slot is held by reference, so it must outlive the options, which Arguments does in
    // RunPackCommand. A repeated option overwrites the slot, so the last value given wins.
    return [&slot](const std::wstring& value) {
        slot = value;
        return front::Problem();
    };
}

// An option that gives one value of the description, trimmed; it may be empty.
front::Option DescriptionValue(const std::wstring& name, std::optional<Value>& slot, const fs::path& here) {
    return front::WithValue(
        {name},
        [&slot, here](const std::wstring& given, const std::optional<std::wstring>& value) -> front::Problem {
            // Unlike NotEmpty, an empty value is kept here. Store's empty-value rule does not run
            // for command-line values, because ApplyOverrides copies them without it.
            if (!value) {
                return given + L" needs a value";
            }
            // The origin is the option as spelled, so reports point at the command line rather
            // than at a file line. here makes relative paths start from the current folder.
            slot = Value{Trimmed(*value), Origin{given}, here};
            return std::nullopt;
        });
}

// The options of the command line, each keeping what it is given in the
// arguments; values of the description are relative to the folder here.
std::vector<front::Option> Options(Arguments& arguments, const fs::path& here) {
    std::vector<front::Option> options = {
        front::Flag({L"--replace"}, [&arguments] { arguments.replace = true; }),
        front::Flag({L"--include-all"}, [&arguments] { arguments.includeAll = true; }),
        NotEmpty({L"--output", L"-o"}, Into(arguments.output)),
        NotEmpty({L"--velkast"}, Into(arguments.velkast)),
        NotEmpty({L"--installdir"},
                 [&arguments](const std::wstring& value) {
                     // Kept unchecked and in order; InstallDirProblem judges them once parsing is
                     // done.
                     arguments.installDirs.push_back(value);
                     return front::Problem();
                 }),
        NotEmpty({L"--include"},
                 [&arguments, here](const std::wstring& value) {
                     // include and exclude may repeat. They are kept as given, not trimmed, and
                     // RunPackCommand appends them after the description's own.
                     arguments.includes.push_back(Value{value, Origin{L"--include"}, here});
                     return front::Problem();
                 }),
        NotEmpty({L"--exclude"},
                 [&arguments, here](const std::wstring& value) {
                     arguments.excludes.push_back(Value{value, Origin{L"--exclude"}, here});
                     return front::Problem();
                 }),
        NotEmpty({L"--root-length"},
                 [&arguments](const std::wstring& value) -> front::Problem {
                     // Both length options go through PathLength and refuse with a message that
                     // states the accepted range.
                     const std::optional<std::size_t> length = PathLength(value);
                     if (!length) {
                         return L"--root-length needs a number from 3 to " + std::to_wstring(kMaxPath - 1);
                     }
                     arguments.rootLength = *length;
                     return std::nullopt;
                 }),
        NotEmpty({L"--package-folder-length"},
                 [&arguments](const std::wstring& value) -> front::Problem {
                     const std::optional<std::size_t> length = PathLength(value);
                     if (!length) {
                         return L"--package-folder-length needs a number from 3 to " +
                                std::to_wstring(kMaxPath - 1);
                     }
                     arguments.packageFolderLength = *length;
                     return std::nullopt;
                 }),
        DescriptionValue(L"--title", arguments.title, here),
        DescriptionValue(L"--launch", arguments.launch, here),
        DescriptionValue(L"--post-process", arguments.item, here),
    };
    // Each block field becomes an option named "--" plus its key, writing through the member
    // pointer into arguments.block. The options therefore follow BlockFields with no list of their
    // own.
    for (const BlockField& field : BlockFields()) {
        options.push_back(
            DescriptionValue(L"--" + std::wstring(field.key), arguments.block.*field.value, here));
    }
    return options;
}

}  // namespace

CommandResult RunPackCommand(const std::vector<std::wstring>& args, const fs::path& toolFolder) {
    Arguments arguments;
    const front::Tool tool{L"velkast-pack", kUsage};
    // The only positional argument is the description, and a second one is refused.
    const auto operand = [&](const std::wstring& arg) -> front::Problem {
        if (arguments.description) {
            return L"one description at a time";
        }
        arguments.description = arg;
        return std::nullopt;
    };
    // When ReadCommandLine returns a result, that result ends the run. Otherwise every option and
    // the operand are now stored in arguments.
    if (std::optional<CommandResult> answer =
            front::ReadCommandLine(tool, args, Options(arguments, fs::current_path()), operand)) {
        return *answer;
    }
    if (!arguments.output) {
        return front::UsageError(tool, L"--output FOLDER names the package to write");
    }
    const auto& fields = BlockFields();
    // Without a description, at least one block option must be given so that ApplyOverrides has a
    // block to make. Any single field is enough to pass this test.
    if (!arguments.description && std::none_of(fields.begin(), fields.end(), [&](const BlockField& field) {
            return (arguments.block.*field.value).has_value();
        })) {
        return front::UsageError(
            tool, L"give a description, or the block with --key, --mode, --folder and --source");
    }
    if (const auto problem = InstallDirProblem(arguments.installDirs)) {
        return front::UsageError(tool, *problem);
    }
    // FolderPath keeps a drive root such as "C:\" whole, and its empty filename is what refuses it
    // below.
    const fs::path target = FolderPath(PathOf(*arguments.output));
    if (target.filename().empty()) {
        return front::UsageError(tool, L"--output names no folder that can be made: " + *arguments.output);
    }
    // Checked before the description is read, so that nothing is planned on a system whose ANSI
    // code page is not the one the script is read in.
    if (!AnsiCodePageIs932()) {
        return CommandResult{
            kRefused, L"",
            L"velkast-pack: the system's ANSI code page is not 932 (Shift-JIS), in which the "
            L"updater reads its script: run velkast-pack with a Japanese system locale\n"};
    }

    Report report;
    PackageDescription description;
    description.origin = Origin{L"command line"};
    if (arguments.description) {
        const fs::path file = PathOf(*arguments.description);
        std::ifstream in(file, std::ios::binary);
        // The file is read whole as bytes. A file that cannot be opened yields no bytes, and the
        // is_open test after the read tells this apart from an empty description.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            report.Error(*arguments.description, L"cannot be read");
            return CommandResult{kRefused, L"", report.Text()};
        }
        // A description in UTF-16 or another encoding is refused here, so the parser only ever
        // meets UTF-8.
        if (!IsUtf8Description(bytes, *arguments.description, report)) {
            return CommandResult{kRefused, L"", report.Text() + L"velkast-pack: nothing written\n"};
        }
        // Values from the file take the file's folder as their base, while values from options
        // take the current folder.
        description =
            ParseDescription(bytes, *arguments.description, fs::absolute(file).parent_path(), report);
    }
    // The command line's title, launch and item replace the description's. Its includes and
    // excludes are added after the description's own.
    if (arguments.title) {
        description.title = arguments.title;
    }
    if (arguments.launch) {
        description.launch = arguments.launch;
    }
    if (arguments.item) {
        description.item = arguments.item;
    }
    description.includes.insert(description.includes.end(), arguments.includes.begin(),
                                arguments.includes.end());
    description.excludes.insert(description.excludes.end(), arguments.excludes.begin(),
                                arguments.excludes.end());
    // The result is not checked here. What ApplyOverrides reports stays in the report and is acted
    // on at report.failed() below.
    ApplyOverrides(description, arguments.block, report);

    PackOptions options;
    options.velkast =
        (arguments.velkast ? fs::absolute(PathOf(*arguments.velkast)) : toolFolder / "Velkast.exe")
            .lexically_normal()
            .make_preferred();
    options.rootLength = arguments.rootLength;
    options.packageFolderLength = arguments.packageFolderLength;
    options.includeAll = arguments.includeAll;
    // Planning reports into the same report, so problems of the description, the overrides and the
    // plan all appear in one refusal.
    const PackPlan plan = PlanPackage(description, options, report);

    CommandResult result;
    const OutputFolders folders = OutputFoldersOf(target);
    Recover(folders, report);
    // The current folder and the description's folder are passed to CheckOutputFolder with names
    // for its messages, together with the plan's source folders.
    std::vector<KeptFolder> kept = {{FolderPath(fs::current_path()), L"the current folder"}};
    if (arguments.description) {
        kept.push_back({FolderPath(fs::absolute(PathOf(*arguments.description)).parent_path()),
                        L"the folder of the description"});
    }
    CheckOutputFolder(folders, arguments.replace, plan.sourceFolders, kept, report);
    std::error_code error;
    // Shared by every refusal. The staging folder is removed only when IsPackageFolder recognizes
    // it. result.out is kept, so a refusal after the check still prints the checker's plan.
    const auto refused = [&]() {
        if (IsPackageFolder(folders.staging)) {
            fs::remove_all(folders.staging, error);
        }
        result.status = kRefused;
        result.err = report.Text() + L"velkast-pack: nothing written\n";
        return result;
    };
    // Any error so far refuses before the staging folder is made.
    if (report.failed()) {
        return refused();
    }

    fs::create_directories(folders.staging, error);
    if (error) {
        report.Error(TextOf(folders.staging), L"cannot be made: " + Wide(error.message()));
        return refused();
    }
    // The manifest is written after the package files, into the same staging folder; a failure of
    // either refuses.
    if (!WritePackage(plan, folders.staging, report) || !WriteManifest(plan, folders.staging, report)) {
        return refused();
    }
    // The checker reads the staging folder but is given the target, so its verdict is for the
    // package where it will stand.
    const Verdict verdict =
        CheckPackage(folders.staging, target, arguments.installDirs, arguments.rootLength);
    result.out += UpdaterLine(options.velkast, plan.program) + verdict.assumed + verdict.plan;
    report.Checked(verdict.diagnostics);
    // Only checker statuses 0 and 1 are accepted; any other means the checker reported an error.
    if (verdict.status != 0 && verdict.status != 1) {
        report.Error(TextOf(target / kScriptFileName),
                     L"the updater would refuse this package, as the checker's error above says");
        return refused();
    }
    // Only now does the package reach the target.
    if (!MoveIntoPlace(folders, report)) {
        return refused();
    }
    // The plan's files, and the script, the marker and the manifest.
    std::uintmax_t bytes = 0;
    for (const PackageFile& file : plan.files) {
        // A file whose size cannot be read adds 0 instead of failing, since the package is already
        // in place. error is reset by each successful file_size call.
        const std::uintmax_t size = fs::file_size(file.source, error);
        bytes += error ? 0 : size;
    }
    const std::uintmax_t manifest = fs::file_size(target / kManifestFileName, error);
    bytes += error ? 0 : manifest;
    // The script and the marker are counted from their texts, not from disk. With 10 plan files
    // the line reads "13 files".
    result.out += L"wrote " + TextOf(target) + L": " + std::to_wstring(plan.files.size() + 3) + L" files, " +
                  std::to_wstring(bytes + plan.script.size() + MarkerText().size()) +
                  L" bytes; Update.up has " + std::to_wstring(plan.blocks) + L" blocks and " +
                  std::to_wstring(plan.fileLines) + L" file lines\n";
    result.err = report.Text();
    // Any warning gives 1; otherwise the checker's 0 or 1 stands.
    result.status = report.Count(Severity::Warning) > 0 ? 1 : verdict.status;
    return result;
}

}  // namespace velkast::pack
