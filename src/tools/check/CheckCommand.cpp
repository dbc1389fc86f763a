/*
 * Runs the velkast-check command line without touching the process. RunCheckCommand parses the
 * arguments with front::ReadCommandLine and reads the script through the host. It then hands the
 * script's bytes, the program folder, a host-made PlanSystem, the package manifest and the
 * folder's file list to CheckScript. The resulting report decides the exit status and is formatted
 * as text or JSON. The host decides whether --installdir is accepted, and the usage text is built
 * to match that choice.
 */
#include "tools/check/CheckCommand.h"

#include <optional>

#include "core/paths/ProgramFolder.h"
#include "core/script/ScriptWords.h"
#include "tools/check/CheckFormat.h"
#include "tools/front/CommandLine.h"

namespace velkast::check {
namespace {

// With installDirs the usage line and option list include --installdir. Without it, a sentence
// says the roots come from the registry instead.
std::wstring Usage(bool installDirs) {
    std::wstring text =
        L"usage: velkast-check [--json] [--program-folder FOLDER]" +
        std::wstring(installDirs ? L" [--installdir KEY=FOLDER]..." : L"") +
        L" Update.up\n"
        L"Reads an update script as the updater does and reports the plan it would build, or the message\n"
        L"with which it would refuse the script, and every pitfall found, one a line:\n"
        L"  Update.up:LINE: error|warning|note: text\n"
        L"\n"
        L"  --json                     the report as JSON\n"
        L"  --program-folder FOLDER    the folder the updater runs from (default: the script's folder)\n";
    if (installDirs) {
        text +=
            L"  --installdir KEY=FOLDER    the INSTALLDIR value of the registry key KEY under "
            L"HKEY_CURRENT_USER\n"
            L"                             (write HKLM\\KEY for HKEY_LOCAL_MACHINE); may be repeated\n";
    } else {
        text += L"Install roots are read from the registry, as the updater reads them.\n";
    }
    text +=
        L"  --help                     this text\n"
        L"  --version                  the version, the same as Velkast.exe's\n"
        L"\n"
        L"Exit status: 0 accepted without warnings, 1 accepted with warnings, 2 refused, 64 usage error.\n";
    return text;
}

}  // namespace

std::optional<InstallDirOption> ParseInstallDir(const std::wstring& spec) {
    const std::size_t equals = spec.find(L'=');
    // Rejects a spec with no '=', an empty key ("=D") or an empty folder ("K="). Only the first
    // '=' splits, so "K=a=b" gives key "K" and folder "a=b".
    if (equals == std::wstring::npos || equals == 0 || equals + 1 == spec.size()) {
        return std::nullopt;
    }
    InstallDirOption option;
    option.key = spec.substr(0, equals);
    option.folder = spec.substr(equals + 1);
    // A leading hive name is cut off the key and sets the hive; otherwise the key stays under the
    // default CurrentUser hive.
    if (const std::optional<HiveInKey> named = HiveNamedIn(option.key)) {
        option.key.erase(0, named->length);
        option.hive = named->hive;
    }
    // A spec whose key was nothing but a hive prefix leaves an empty key here and counts as
    // malformed.
    if (option.key.empty()) {
        return std::nullopt;
    }
    return option;
}

std::optional<ManifestReading> ReadPackageManifest(const std::wstring& path,
                                                   const std::wstring& filePath,
                                                   PlanSystem& system,
                                                   CheckHost& host) {
    // A file the system reports missing means no manifest at all (nullopt). A file that exists but
    // cannot be read gives a reading that records the host's reason.
    if (system.IsPathMissing(filePath)) {
        return std::nullopt;
    }
    std::string bytes;
    std::wstring reason;
    if (!host.ReadFile(filePath, bytes, reason)) {
        return UnreadableManifest(path, reason);
    }
    return ReadManifest(path, bytes);
}

CommandResult RunCheckCommand(const std::vector<std::wstring>& args, CheckHost& host) {
    bool json = false;
    std::optional<std::wstring> programFolder;
    std::vector<InstallDirOption> installDirs;
    std::optional<std::wstring> script;
    // The usage text is built here because its --installdir part depends on the host.
    const front::Tool tool{L"velkast-check", Usage(host.TakesInstallDirs())};
    const std::vector<front::Option> options = {
        front::Flag({L"--json"}, [&] { json = true; }),
        front::WithValue(
            {L"--program-folder"},
            [&](const std::wstring&, const std::optional<std::wstring>& value) -> front::Problem {
                if (!value || value->empty()) {
                    return L"--program-folder needs a folder";
                }
                programFolder = value;
                return std::nullopt;
            }),
        front::WithValue(
            {L"--installdir"},
            [&](const std::wstring&, const std::optional<std::wstring>& value) -> front::Problem {
                // Builds that read install roots from the registry refuse the option outright,
                // before looking at its value.
                if (!host.TakesInstallDirs()) {
                    return L"--installdir is for the host build; on Windows the registry is read";
                }
                // A missing value and a malformed KEY=FOLDER both give the same kInstallDirNeeds
                // problem.
                const std::optional<InstallDirOption> option = value ? ParseInstallDir(*value) : std::nullopt;
                if (!option) {
                    return kInstallDirNeeds;
                }
                installDirs.push_back(*option);
                // The folder is stored absolute, so the system sees the same root whatever the
                // working directory.
                installDirs.back().folder = host.AbsolutePath(option->folder);
                return std::nullopt;
            }),
    };
    // The only positional argument is the script; a second one is a problem rather than being
    // silently replaced.
    const auto operand = [&](const std::wstring& arg) -> front::Problem {
        if (script) {
            return L"one script at a time";
        }
        script = arg;
        return std::nullopt;
    };
    // When ReadCommandLine produces a result itself, that result ends the command before any file
    // is read.
    if (std::optional<CommandResult> answer = front::ReadCommandLine(tool, args, options, operand)) {
        return *answer;
    }
    if (!script) {
        return front::UsageError(tool, L"no script given");
    }

    std::string bytes;
    std::wstring reason;
    CheckReport report;
    // An unreadable script still yields a report, so its output and exit status come from the
    // report like any other.
    if (!host.ReadFile(*script, bytes, reason)) {
        report = UnreadableScript(*script, reason);
    } else {
        // The folder as the updater would name it: the --program-folder value, or else the folder
        // holding the script.
        const std::wstring folder = programFolder ? ProgramFolderOf(host.AbsolutePath(*programFolder))
                                                  : ProgramFolderOfFile(host.AbsolutePath(*script));
        const std::unique_ptr<PlanSystem> system = host.MakeSystem(installDirs);
        // The manifest as the updater names it, read where it is on this machine.
        std::wstring local = programFolder ? host.AbsolutePath(*programFolder) : host.AbsolutePath(*script);
        // Without --program-folder the absolute script path is cut back to its folder, keeping the
        // trailing slash. For a path with no slash, find_last_of gives npos, and npos + 1 wraps to
        // 0, erasing the whole text.
        if (!programFolder) {
            local.erase(local.find_last_of(L"/\\") + 1);
        }
        // The slash is added only to a non-empty folder, so an empty local makes the manifest name
        // relative to the working directory.
        if (!local.empty() && local.back() != L'/' && local.back() != L'\\') {
            local += L'/';
        }
        const std::optional<ManifestReading> manifest =
            ReadPackageManifest(folder + kManifestFileName, local + kManifestFileName, *system, host);
        // A host that cannot list files passes null, as does a missing manifest.
        const std::optional<std::vector<std::wstring>> files = host.FilesBelow(folder);
        report = CheckScript(bytes, *script, folder, *system, manifest ? &*manifest : nullptr,
                             files ? &*files : nullptr);
    }
    // Standard error stays empty; every finding goes into the formatted report on standard output.
    return CommandResult{report.ExitStatus(), json ? FormatJson(report) : FormatText(report), L""};
}

}  // namespace velkast::check
