#pragma once
// The command line of velkast-check, apart from the process: the arguments
// in, the texts for standard output and standard error and the exit status
// out. The host (the Linux or the Windows program, or a test) reads files
// and provides the system.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/ScriptCheck.h"
#include "tools/front/Command.h"

namespace velkast::check {

// The result and exit statuses that both tools share (tools/front/Command.h).
using front::CommandResult;
using front::kUsageError;

// An install root given on the command line: --installdir KEY=FOLDER.
struct InstallDirOption {
    RegistryHive hive = RegistryHive::CurrentUser;
    std::wstring key;
    std::wstring folder;
};

// KEY=FOLDER, the key perhaps beginning with its hive (HKLM\\KEY); none, for
// the usage error below, when either side is empty.
std::optional<InstallDirOption> ParseInstallDir(const std::wstring& spec);
constexpr wchar_t kInstallDirNeeds[] = L"--installdir needs KEY=FOLDER";

class CheckHost {
public:
    virtual ~CheckHost() = default;
    // The whole file, or false with the system's reason.
    virtual bool ReadFile(const std::wstring& path, std::string& bytes, std::wstring& reason) = 0;
    // The path made absolute.
    virtual std::wstring AbsolutePath(const std::wstring& path) = 0;
    // Whether install roots come from the command line (the host build)
    // rather than from the registry (Windows).
    virtual bool TakesInstallDirs() const = 0;
    virtual std::unique_ptr<PlanSystem> MakeSystem(const std::vector<InstallDirOption>& installDirs) = 0;
    // Every file below the folder, relative to it with backslashes; none
    // when the host cannot list them.
    virtual std::optional<std::vector<std::wstring>> FilesBelow(const std::wstring& /*folder*/) {
        return std::nullopt;
    }
};

CommandResult RunCheckCommand(const std::vector<std::wstring>& args, CheckHost& host);

// The package's manifest at this path (Update.sha256 beside the script), as
// the updater reads it at start-up: none when there is no such file, and
// one that cannot be read as such when it cannot be read at all. The path
// given to the report is the shown one; the file is read at filePath.
std::optional<ManifestReading> ReadPackageManifest(const std::wstring& path,
                                                   const std::wstring& filePath,
                                                   PlanSystem& system,
                                                   CheckHost& host);

// The host of this build: the real files and, on Windows, the registry.
std::unique_ptr<CheckHost> MakeLocalHost();

}  // namespace velkast::check
