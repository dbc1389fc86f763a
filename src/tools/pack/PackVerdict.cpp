#include "tools/pack/PackVerdict.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/base/AsciiText.h"
#include "core/paths/PathText.h"
#include "core/paths/ProgramFolder.h"
#include "core/script/ScriptWords.h"
#include "tools/check/CheckCommand.h"
#include "tools/check/CheckFormat.h"
#include "tools/check/ScriptCheck.h"
#include "tools/pack/PackText.h"

namespace velkast::pack {
namespace {

// A folder of exactly the length, ending in a backslash, that names itself
// as assumed.
std::wstring AssumedRoot(std::size_t index, std::size_t length) {
    const std::wstring number = std::to_wstring(index);
    for (const std::wstring& stem : {L"C:\\Program Files (x86)\\Assumed root " + number, L"C:\\R" + number}) {
        if (stem.size() + 1 <= length) {
            return stem + std::wstring(length - stem.size() - 1, L'_') + L"\\";
        }
    }
    return L"C:\\R" + number + L"\\";
}

// The checker's system for a package being written: the install roots of
// the package's author (those given on the command line, and for every other
// key one assumed, which holds every name of a check list), and the files of
// the package read from where they are being written.
class PackageSystem : public PlanSystem {
public:
    PackageSystem(std::unique_ptr<PlanSystem> files,
                  std::vector<check::InstallDirOption> given,
                  std::size_t rootLength,
                  std::wstring package,
                  std::wstring written)
        : files_(std::move(files)),
          given_(std::move(given)),
          rootLength_(rootLength),
          package_(std::move(package)),
          written_(std::move(written)) {}

    bool ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) override {
        bool named = false;
        for (const check::InstallDirOption& option : given_) {
            if (!SameIgnoringAsciiCase(option.key, key)) {
                continue;
            }
            named = true;
            if (option.hive == hive && option.folder.size() < kMaxPath) {
                std::copy(option.folder.begin(), option.folder.end(), value);
                return true;
            }
        }
        if (named || hive != RegistryHive::CurrentUser) {
            return false;
        }
        const std::wstring root = Assumed(key);
        std::copy(root.begin(), root.end(), value);
        return true;
    }

    bool IsPathMissing(const std::wstring& path) override {
        return !IsAssumed(path) && files_->IsPathMissing(Written(path));
    }

    FileOpening OpenForReadSize(const std::wstring& path) override {
        return files_->OpenForReadSize(Written(path));
    }

    FileDigest OpenForReadDigest(const std::wstring& path) override {
        return files_->OpenForReadDigest(Written(path));
    }

    std::wstring ShownPath(const std::wstring& path) const override {
        return IsAssumed(path) ? path : files_->ShownPath(path);
    }

    // The roots assumed, one a line.
    std::wstring AssumedRoots() const {
        std::wstring text;
        for (const auto& [key, root] : assumed_) {
            text += L"assumed install root of " + key + L": " + root +
                    L" (not on this machine; every name of the check list taken as there)\n";
        }
        return text;
    }

private:
    std::wstring Assumed(const std::wstring& key) {
        for (const auto& [assumedKey, root] : assumed_) {
            if (SameIgnoringAsciiCase(assumedKey, key)) {
                return root;
            }
        }
        assumed_.emplace_back(key, AssumedRoot(assumed_.size() + 1, rootLength_));
        return assumed_.back().second;
    }

    // Where a path of the package is while it is being written.
    std::wstring Written(const std::wstring& path) const {
        if (package_.empty() || path.compare(0, package_.size(), package_) != 0) {
            return path;
        }
        return written_ + path.substr(package_.size());
    }

    bool IsAssumed(const std::wstring& path) const {
        return std::any_of(assumed_.begin(), assumed_.end(),
                           [&](const auto& assumed) { return path.rfind(assumed.second, 0) == 0; });
    }

    std::unique_ptr<PlanSystem> files_;
    std::vector<check::InstallDirOption> given_;
    std::size_t rootLength_;
    std::wstring package_;  // the program folder that the checker is given
    std::wstring written_;  // and where its files are meanwhile
    std::vector<std::pair<std::wstring, std::wstring>> assumed_;  // key, root
};

}  // namespace

std::optional<std::wstring> InstallDirProblem(const std::vector<std::wstring>& installDirs) {
    for (const std::wstring& installDir : installDirs) {
        if (!check::ParseInstallDir(installDir)) {
            return std::wstring(check::kInstallDirNeeds);
        }
    }
    return std::nullopt;
}

Verdict CheckPackage(const std::filesystem::path& written,
                     const std::filesystem::path& package,
                     const std::vector<std::wstring>& installDirs,
                     std::size_t rootLength) {
    const std::unique_ptr<check::CheckHost> host = check::MakeLocalHost();
    std::vector<check::InstallDirOption> given;
    for (const std::wstring& installDir : installDirs) {
        if (std::optional<check::InstallDirOption> option = check::ParseInstallDir(installDir)) {
            option->folder = host->AbsolutePath(option->folder);
            given.push_back(*option);
        }
    }
    const std::wstring programFolder = ProgramFolderOf(host->AbsolutePath(TextOf(package)));
    PackageSystem system(host->MakeSystem({}), given, rootLength, programFolder,
                         ProgramFolderOf(host->AbsolutePath(TextOf(written))));

    // The script and the manifest are named as the updater will find them,
    // and read from where they are.
    const std::wstring scriptName = TextOf(package / kScriptFileName);
    const std::optional<ManifestReading> manifest = check::ReadPackageManifest(
        programFolder + kManifestFileName, TextOf(written / kManifestFileName), system, *host);
    std::string bytes;
    std::wstring reason;
    check::CheckReport report =
        host->ReadFile(TextOf(written / kScriptFileName), bytes, reason)
            ? check::CheckScript(bytes, scriptName, programFolder, system, manifest ? &*manifest : nullptr)
            : check::UnreadableScript(scriptName, reason);
    // velkast-pack judges path lengths itself, for the folders of the user's
    // machine (--package-folder-length, --root-length); the checker's
    // warnings measure the folders of this one, which differ from one system
    // to another.
    std::erase_if(report.diagnostics,
                  [](const check::Diagnostic& d) { return d.code == check::DiagnosticCode::LongPath; });
    // The checker's text in two: its plan alone, for standard output, and its
    // diagnostics alone, which velkast-pack writes with its own messages. The
    // verdict is velkast-pack's to say.
    check::CheckReport plan = report;
    plan.diagnostics.clear();
    plan.accepted = false;
    plan.refusal.reset();
    check::CheckReport diagnostics = plan;
    diagnostics.launch.reset();
    diagnostics.diagnostics = report.diagnostics;
    return Verdict{report.ExitStatus(), check::FormatText(plan), check::FormatText(diagnostics),
                   system.AssumedRoots()};
}

}  // namespace velkast::pack
