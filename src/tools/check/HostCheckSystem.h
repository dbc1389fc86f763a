#pragma once
// The plan builder's system on Linux, for the checker: install roots come
// from the command line, and the updater's Windows paths are mapped onto the
// local file system.

#include <string>
#include <vector>

#include "tools/check/CheckCommand.h"
#include "core/script/PlanSystem.h"

namespace velkast::check {

class HostCheckSystem : public PlanSystem {
public:
    explicit HostCheckSystem(std::vector<InstallDirOption> installDirs)
        : installDirs_(std::move(installDirs)) {}

    // The folder given for the key (ASCII case ignored, as the registry
    // ignores it) and the hive; a value of 260 characters or more is as
    // good as none, as the registry's 520-byte buffer would not take it.
    bool ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) override;
    bool IsPathMissing(const std::wstring& path) override;
    // The error is errno's.
    FileOpening OpenForReadSize(const std::wstring& path) override;
    // SHA-256 by Nettle's.
    FileDigest OpenForReadDigest(const std::wstring& path) override;
    // Backslashes shown as slashes.
    std::wstring ShownPath(const std::wstring& path) const override;

    // The local file that the updater's path names, as Windows would find
    // it: backslashes are separators, spaces and dots at the end of the last
    // name are dropped, and a name that does not exist as written is matched
    // regardless of case, as Windows compares names.
    static std::string LocalPath(const std::wstring& path);

private:
    std::vector<InstallDirOption> installDirs_;
};

}  // namespace velkast::check
