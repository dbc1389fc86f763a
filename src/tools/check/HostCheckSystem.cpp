/*
 * Gives the plan builder and the checker a Linux view of the updater's Windows surroundings.
 * LinuxHost reads the script, makes paths absolute, lists the files under a folder and builds a
 * HostCheckSystem from the command line's install-dir options. HostCheckSystem answers registry
 * lookups from those options alone. Every file question goes through LocalPath, which turns the
 * updater's backslashed, case-blind path into the local file Windows would find. Paths that
 * IsLongPath flags are treated as missing and unopenable before the file system is asked.
 */
#include "tools/check/HostCheckSystem.h"

#include <dirent.h>
#include <nettle/sha2.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/base/AsciiText.h"
#include "core/paths/NameCase.h"
#include "core/paths/PathText.h"
#include "core/paths/Token.h"
#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

// This is true for anything stat reaches, folders as well as files.
bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// The entry of the folder whose name is the same to Windows, case aside.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    const std::wstring wanted = front::FromUtf8(name);
    // An empty folder means the current directory, for a relative path's first name. When the
    // folder cannot be opened or no entry matches, the name comes back unchanged. The first
    // matching entry in readdir's order wins.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return name;
    }
    std::string found = name;
    while (const dirent* entry = readdir(dir)) {
        if (SameName(front::FromUtf8(entry->d_name), wanted)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::wstring ErrorText(int code) {
    return front::FromUtf8(std::strerror(code));
}

// Resolves "." and ".." in an absolute path, without asking the file system.
std::wstring Normalised(const std::wstring& path) {
    // A ".." with nothing before it is dropped, so "/a/../../b" gives "/b". When no names remain,
    // the result is "/".
    std::vector<std::wstring> names;
    for (const std::wstring& name : Tokens(path, L"/")) {
        if (name == L"..") {
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (name != L".") {
            names.push_back(name);
        }
    }
    std::wstring result;
    for (const std::wstring& name : names) {
        result += L"/" + name;
    }
    return result.empty() ? L"/" : result;
}

class LinuxHost : public CheckHost {
public:
    // This appends to bytes rather than replacing them. On a read error it returns false with
    // EIO's text, and bytes may then hold part of the file.
    bool ReadFile(const std::wstring& path, std::string& bytes, std::wstring& reason) override {
        std::FILE* file = std::fopen(front::ToUtf8(path).c_str(), "rb");
        if (file == nullptr) {
            reason = ErrorText(errno);
            return false;
        }
        char buffer[65536];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
            bytes.append(buffer, read);
        }
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            reason = ErrorText(EIO);
        }
        return !failed;
    }

    std::wstring AbsolutePath(const std::wstring& path) override {
        if (!path.empty() && path[0] == L'/') {
            return Normalised(path);
        }
        // The relative path is joined to the working directory. If getcwd fails, for example
        // because the directory is longer than the 4096-byte buffer, the path comes back unchanged
        // and still relative.
        std::string folder(4096, '\0');
        if (getcwd(folder.data(), folder.size()) == nullptr) {
            return path;
        }
        // This cuts the buffer at getcwd's terminating NUL.
        folder.resize(std::strlen(folder.c_str()));
        return Normalised(front::FromUtf8(folder) + L"/" + path);
    }

    bool TakesInstallDirs() const override { return true; }

    std::optional<std::vector<std::wstring>> FilesBelow(const std::wstring& folder) override {
        namespace fs = std::filesystem;
        std::error_code error;
        // Names are listed relative to the root, with backslashes. Any error during the walk stops
        // it and gives nullopt rather than a partial list.
        const fs::path root(HostCheckSystem::LocalPath(folder));
        std::vector<std::wstring> files;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error)) {
                std::wstring relative = front::FromUtf8(it->path().lexically_relative(root).string());
                std::replace(relative.begin(), relative.end(), L'/', L'\\');
                files.push_back(relative);
            }
        }
        if (error) {
            return std::nullopt;
        }
        return files;
    }

    std::unique_ptr<PlanSystem> MakeSystem(const std::vector<InstallDirOption>& installDirs) override {
        return std::make_unique<HostCheckSystem>(installDirs);
    }
};

}  // namespace

bool HostCheckSystem::ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) {
    // The first option with the same hive and key wins. A folder of 259 characters is copied,
    // while one of 260 (kMaxPath) makes the lookup fail.
    for (const InstallDirOption& option : installDirs_) {
        if (option.hive == hive && SameIgnoringAsciiCase(option.key, key)) {
            if (option.folder.size() >= kMaxPath) {
                return false;
            }
            std::copy(option.folder.begin(), option.folder.end(), value);
            return true;
        }
    }
    return false;
}

// Windows finds no path of 260 characters or more without long path
// support, which the updater does not ask for: neither does the checker.
bool HostCheckSystem::IsPathMissing(const std::wstring& path) {
    return IsLongPath(path) || !Exists(LocalPath(path));
}

FileOpening HostCheckSystem::OpenForReadSize(const std::wstring& path) {
    const auto failed = [](int code) {
        return FileOpening{std::nullopt, static_cast<std::uint32_t>(code), ErrorText(code)};
    };
    // The checks run in order: length, existence, folder, then a real open, so the error reported
    // is that of the first step that fails.
    if (IsLongPath(path)) {
        return failed(ENAMETOOLONG);
    }
    const std::string local = LocalPath(path);
    struct stat status {};
    if (stat(local.c_str(), &status) != 0) {
        return failed(errno);
    }
    // Windows opens no folder as a file.
    if (S_ISDIR(status.st_mode)) {
        return failed(EISDIR);
    }
    // The file is opened and closed at once only to prove it can be read. The size comes from
    // stat.
    const int file = open(local.c_str(), O_RDONLY);
    if (file < 0) {
        return failed(errno);
    }
    close(file);
    return FileOpening{static_cast<std::uint64_t>(status.st_size), 0, {}};
}

FileDigest HostCheckSystem::OpenForReadDigest(const std::wstring& path) {
    const FileOpening opening = OpenForReadSize(path);
    if (!opening.size) {
        return FileDigest{opening, std::nullopt};
    }
    // The file is opened a second time to hash it. A failure here carries errno's code, and a read
    // error carries EIO.
    std::FILE* file = std::fopen(LocalPath(path).c_str(), "rb");
    if (file == nullptr) {
        return FileDigest{FileOpening{std::nullopt, static_cast<std::uint32_t>(errno), ErrorText(errno)},
                          std::nullopt};
    }
    sha256_ctx context;
    sha256_init(&context);
    std::vector<std::uint8_t> piece(1 << 16);
    std::size_t read = 0;
    while ((read = std::fread(piece.data(), 1, piece.size(), file)) > 0) {
        sha256_update(&context, read, piece.data());
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return FileDigest{FileOpening{std::nullopt, EIO, ErrorText(EIO)}, std::nullopt};
    }
    Sha256Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return FileDigest{opening, digest};
}

std::wstring HostCheckSystem::ShownPath(const std::wstring& path) const {
    std::wstring shown = path;
    std::replace(shown.begin(), shown.end(), L'\\', L'/');
    return shown;
}

std::unique_ptr<CheckHost> MakeLocalHost() {
    return std::make_unique<LinuxHost>();
}

std::string HostCheckSystem::LocalPath(const std::wstring& path) {
    std::wstring slashed = path;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    // Trailing spaces and dots are stripped from the last name only, and not when it is "." or
    // "..". For example, "dir\file.txt. " becomes "dir/file.txt".
    const std::size_t lastBegin = slashed.rfind(L'/') == std::wstring::npos ? 0 : slashed.rfind(L'/') + 1;
    const std::wstring last = slashed.substr(lastBegin);
    if (last != L"." && last != L"..") {
        while (slashed.size() > lastBegin && (slashed.back() == L' ' || slashed.back() == L'.')) {
            slashed.pop_back();
        }
    }

    const std::string text = front::ToUtf8(slashed);
    std::string local = !text.empty() && text[0] == '/' ? "/" : "";
    std::size_t begin = 0;
    // The loop runs while begin <= size so that the name after the final slash is read too. Empty
    // names from doubled slashes are skipped, so "a//b" gives "a/b".
    while (begin <= text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = text.substr(begin, end - begin);
        if (!name.empty()) {
            // A separator is added unless local is empty or already ends at "/".
            if (!local.empty() && local.back() != '/') {
                local.push_back('/');
            }
            // Each name is kept as written when it exists under the path built so far, and
            // otherwise replaced by its case-blind match. For example, "/data/Readme.TXT" becomes
            // "/data/readme.txt" when only the latter exists. A name with no match stays as
            // written, and every name after it is then looked up under a missing folder.
            const bool plain = name == "." || name == ".." || Exists(local + name);
            local += plain ? name : FindNoCase(local, name);
        }
        begin = end + 1;
    }
    // A trailing slash in the given path is kept.
    if (!text.empty() && text.back() == '/' && (local.empty() || local.back() != '/')) {
        local.push_back('/');
    }
    return local;
}

}  // namespace velkast::check
