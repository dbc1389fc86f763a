#pragma once
// The package's manifest, Update.sha256 beside the script: one line for each
// file of the package, in the format that sha256sum writes and reads, so that
// a publisher or an administrator can check it by hand (sha256sum -c):
//
//   <64 hexadecimal digits> <a space, or "*"><the path, relative to the program folder>
//
// A line may end in CR LF; the last may lack its line end. A line that
// begins with a backslash is sha256sum's escaped form: its path holds "\\"
// for a backslash and "\n" or "\r" for a line break. The text is UTF-8.
//
// Two paths name the same file as Windows resolves them: "/" and "\" are
// both separators and runs of them count once, "." names the folder it
// stands in and ".." the one above, spaces and dots at the end of the last
// name are dropped, and names compare without regard to case, as Windows
// compares them (NameKey, beyond ASCII too). A path above the program folder
// names no file of the package.
//
// The updater, the checker and the packer apply these rules through this
// file alone.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Sha256Digest.h"

namespace velkast {

// Larger than any manifest of 2048 files could be: such a file is no manifest.
constexpr std::size_t kMaxManifestBytes = 16u << 20;

// What the manifest says of one file of the package.
enum class ManifestVerdict {
    Right,      // listed, and its contents have the listed sum
    Different,  // listed, and its contents have another sum (or none could be had)
    NotListed,  // the manifest has no line for it
    Absent,     // listed, and the package lacks it
    Malformed,  // the manifest itself cannot be read as one
};

class PackageManifest {
public:
    struct Entry {
        std::string path;  // as the line gives it (unescaped), UTF-8
        Sha256Digest digest;
        std::size_t line;  // 1-based
    };

    // The manifest that the text holds; none, with the reason in words,
    // when a line is not such a line, names a file above the program folder
    // or one that an earlier line names, or when no line lists a file.
    static std::optional<PackageManifest> Read(std::string_view text, std::wstring& problem);

    // Every line, in its order.
    const std::vector<Entry>& entries() const { return entries_; }

    // The line for the file at this path, relative to the program folder;
    // null when none lists it.
    const Entry* Find(std::wstring_view relativePath) const;

    // Right, Different or NotListed; a file whose sum could not be had is
    // Different when it is listed.
    ManifestVerdict Judge(std::wstring_view relativePath, const std::optional<Sha256Digest>& actual) const;

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> byKey_;  // index into entries_
};

// How two paths relative to the program folder compare (see above): the
// path in one form, with "/" between names, in NameKey's case; none when it
// names no file of the package.
std::optional<std::string> ManifestPathKey(std::string_view utf8Path);

// The line that sha256sum would write for the file: its sum, two spaces and
// its path relative to the program folder, UTF-8, with "/" between names,
// ending in LF.
std::string ManifestLine(const Sha256Digest& digest, std::wstring_view relativePath);

// The manifest of a package as the updater read it at the start of a run.
struct ManifestReading {
    std::wstring path;                        // where it was read
    std::optional<PackageManifest> manifest;  // none: it cannot be read as a manifest
    std::wstring problem;                     // why not, in words for the log
};

// The manifest that these bytes, read from this path, hold.
ManifestReading ReadManifest(const std::wstring& path, std::string_view bytes);
// A manifest that is there but cannot be read, for this reason.
ManifestReading UnreadableManifest(const std::wstring& path, const std::wstring& reason);

// What the plan builder found of one file of the package.
struct ManifestCheck {
    std::wstring path;  // the file, or the manifest itself when it is Malformed
    ManifestVerdict verdict = ManifestVerdict::Right;
    std::optional<Sha256Digest> expected;  // the listed sum
    std::optional<Sha256Digest> actual;    // the sum of its contents, when they could be read
    std::wstring problem;                  // Malformed: why
};

}  // namespace velkast
