/*
 * Parses the text of a package manifest in sha256sum format into its entries and an index keyed by
 * a normalised path, and writes single lines in that format. Read splits the text into lines,
 * ReadLine checks each line's layout and unescapes its path, and ManifestPathKey reduces the path
 * to the key under which byKey_ records the entry's position in entries_. Find and Judge look a
 * relative path up through the same key, so a lookup matches a line whenever both resolve to the
 * same file. ReadManifest and UnreadableManifest wrap the outcome with the manifest's path and, on
 * failure, a reason for the log.
 */
#include "core/script/PackageManifest.h"

#include "core/base/AsciiText.h"
#include "core/paths/NameCase.h"
#include "core/text/Utf8Text.h"

namespace velkast {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::wstring LineText(std::size_t line) {
    return L"line " + std::to_wstring(line);
}

// sha256sum's escaped path: "\\", "\n" and "\r" stand for themselves; any
// other backslash makes the line malformed.
std::optional<std::string> Unescaped(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            out.push_back(path[i]);
            continue;
        }
        // A backslash as the last character escapes nothing, so the path is malformed.
        if (++i == path.size()) {
            return std::nullopt;
        }
        switch (path[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// One line without its line end: its sum and its path.
std::optional<PackageManifest::Entry> ReadLine(std::string_view line, std::size_t number) {
    // In the escaped form the backslash stands before the sum; dropping it makes the 64 digits
    // start at index 0 either way.
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) {
        line.remove_prefix(1);
    }
    constexpr std::size_t kHex = 64;
    // The shortest line is 67 characters: 64 digits, a space, a space or "*", and at least one
    // character of path; the mode character is checked but not kept.
    if (line.size() < kHex + 3 || line[kHex] != ' ' || (line[kHex + 1] != ' ' && line[kHex + 1] != '*')) {
        return std::nullopt;
    }
    const std::optional<Sha256Digest> digest = DigestFromHex(line.substr(0, kHex));
    // The path starts at index 66; only an escaped line is unescaped, so an unescaped line keeps
    // any backslash as a separator.
    std::optional<std::string> path(std::string(line.substr(kHex + 2)));
    if (escaped) {
        path = Unescaped(*path);
    }
    if (!digest || !path) {
        return std::nullopt;
    }
    return PackageManifest::Entry{*path, *digest, number};
}

}  // namespace

std::optional<std::string> ManifestPathKey(std::string_view utf8Path) {
    std::vector<std::string> names;
    std::size_t begin = 0;
    // The test is "<=" so that the name after the last separator, even an empty one, is visited;
    // setting begin to size + 1 ends the loop. Example: "a//./b/../c" gives the names "a" and "c",
    // while "../x" has no name to pop and names nothing.
    while (begin <= utf8Path.size()) {
        std::size_t end = begin;
        while (end < utf8Path.size() && !IsSeparator(utf8Path[end])) {
            ++end;
        }
        const std::string_view name = utf8Path.substr(begin, end - begin);
        if (name == "..") {
            if (names.empty()) {
                return std::nullopt;
            }
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        begin = end + 1;
    }
    if (names.empty()) {
        return std::nullopt;
    }
    std::string& last = names.back();
    // Only the last name is trimmed: "dir/file.txt. " becomes "dir/file.txt", and a last name of
    // "..." trims to nothing and names no file.
    while (!last.empty() && (last.back() == ' ' || last.back() == '.')) {
        last.pop_back();
    }
    if (last.empty()) {
        return std::nullopt;
    }
    std::string key;
    for (const std::string& name : names) {
        if (!key.empty()) {
            key.push_back('/');
        }
        key += name;
    }
    // Names compare as Windows compares them, case aside.
    return EncodeUtf8(NameKey(DecodeUtf8(key)));
}

std::optional<PackageManifest> PackageManifest::Read(std::string_view text, std::wstring& problem) {
    PackageManifest manifest;
    std::size_t number = 0;
    // The loop ends once the text is used up, so a final line end adds no empty line; an empty
    // line inside the text still fails ReadLine.
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no LF left, this line takes the rest of the text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::optional<Entry> entry = ReadLine(line, number);
        if (!entry) {
            problem = LineText(number) +
                      L" is not a line of sha256sum: 64 hexadecimal digits, a space, a space or \"*\" and "
                      L"the file's path";
            return std::nullopt;
        }
        const std::optional<std::string> key = ManifestPathKey(entry->path);
        if (!key) {
            problem = LineText(number) + L" names no file of the package";
            return std::nullopt;
        }
        // The index is taken before push_back, so it is the new entry's position; a key already
        // present keeps its first line, and the error names both lines.
        const auto [at, added] = manifest.byKey_.emplace(*key, manifest.entries_.size());
        if (!added) {
            problem =
                LineText(number) + L" names the file of " + LineText(manifest.entries_[at->second].line);
            return std::nullopt;
        }
        manifest.entries_.push_back(std::move(*entry));
    }
    // Empty text reaches here with no entries.
    if (manifest.entries_.empty()) {
        problem = L"it lists no file";
        return std::nullopt;
    }
    return manifest;
}

const PackageManifest::Entry* PackageManifest::Find(std::wstring_view relativePath) const {
    // A path that resolves above the program folder or to nothing has no key and is never found.
    const std::optional<std::string> key = ManifestPathKey(EncodeUtf8(relativePath));
    if (!key) {
        return nullptr;
    }
    const auto found = byKey_.find(*key);
    return found == byKey_.end() ? nullptr : &entries_[found->second];
}

ManifestVerdict PackageManifest::Judge(std::wstring_view relativePath,
                                       const std::optional<Sha256Digest>& actual) const {
    const Entry* entry = Find(relativePath);
    if (entry == nullptr) {
        return ManifestVerdict::NotListed;
    }
    // A listed file whose digest could not be had is Different, never Right.
    return actual && *actual == entry->digest ? ManifestVerdict::Right : ManifestVerdict::Different;
}

std::string ManifestLine(const Sha256Digest& digest, std::wstring_view relativePath) {
    std::string path;
    bool escaped = false;
    // Windows backslashes become "/", so no literal backslash is written and only line breaks need
    // escaping. Example: "a<LF>b" becomes "\" + sum + "  a\nb" + LF, which ReadLine unescapes back
    // to the same path.
    for (const char c : EncodeUtf8(relativePath)) {
        if (c == '\\') {
            path.push_back('/');
        } else if (c == '\n' || c == '\r') {
            path += c == '\n' ? "\\n" : "\\r";
            escaped = true;
        } else {
            path.push_back(c);
        }
    }
    std::string line = escaped ? "\\" : "";
    line += DigestHex<char>(digest);
    line += "  ";
    line += path;
    line.push_back('\n');
    return line;
}

ManifestReading ReadManifest(const std::wstring& path, std::string_view bytes) {
    // The problem stays empty unless Read fails and fills it.
    ManifestReading reading{path, std::nullopt, {}};
    reading.manifest = PackageManifest::Read(bytes, reading.problem);
    return reading;
}

ManifestReading UnreadableManifest(const std::wstring& path, const std::wstring& reason) {
    // No manifest is set, so callers see the same shape as a malformed one, with the reason
    // prefixed.
    return ManifestReading{path, std::nullopt, L"it cannot be read: " + reason};
}

}  // namespace velkast
