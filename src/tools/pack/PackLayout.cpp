/*
 * Turns places named in the description into package paths, and keeps the package's files under
 * names compared as Windows compares them. PackagePath splits and checks one place. Layout::Add
 * then claims a file name: files_ maps the NameKey of each file's joined name to its index in the
 * public files vector, and folders_ holds the NameKey of every folder above a file. Add refuses a
 * name that another file or a folder already holds, or one under a folder that is already a file.
 * Files must be added through Add, or files and the two lookups stop agreeing.
 */
#include "tools/pack/PackLayout.h"

#include <system_error>

#include "core/paths/NameCase.h"
#include "tools/pack/PackText.h"
#include "tools/pack/PackTree.h"

namespace fs = std::filesystem;

namespace velkast::pack {

// A place in the package as the description names it: names separated by
// backslashes or slashes. None, with the reason reported, when it is not
// a place inside the package that Windows can name.
std::optional<std::vector<std::wstring>> PackagePath(const Value& value,
                                                     const wchar_t* what,
                                                     Report& report) {
    const std::wstring& text = value.text;
    // A leading separator would make the place absolute, so the text is refused before it is
    // split.
    if (!text.empty() && (text[0] == L'\\' || text[0] == L'/')) {
        report.Error(value.origin, std::wstring(what) + L" " + OneLineQuoted(text) +
                                       L" is not a place in the package: write it relative to the package");
        return std::nullopt;
    }
    std::vector<std::wstring> names;
    bool valid = true;
    // The loop runs while begin <= size, so the text after the last separator is a name too. Empty
    // names from doubled or trailing separators are skipped, as is ".": "docs//./x.txt/" gives
    // {"docs","x.txt"}. Empty text gives no names at all, which the callers report.
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find_first_of(L"\\/", begin);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring name = text.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty() || name == L".") {
            continue;
        }
        // A bad name does not stop the loop, so every bad name in the text is reported before
        // nothing is returned.
        if (name == L"..") {
            report.Error(value.origin,
                         std::wstring(what) + L" " + OneLineQuoted(text) + L" climbs out of the package");
            valid = false;
        } else if (const auto problem = WindowsNameProblem(name)) {
            report.Error(value.origin, std::wstring(what) + L" " + OneLineQuoted(text) + L" holds the name " +
                                           OneLineQuoted(name) + L": " + *problem);
            valid = false;
        }
        names.push_back(name);
    }
    if (!valid) {
        return std::nullopt;
    }
    return names;
}

bool Layout::Add(const std::vector<std::wstring>& names,
                 const fs::path& source,
                 const std::wstring& where,
                 Report& report) {
    const std::wstring name = Joined(names);
    const std::wstring key = NameKey(name);
    // A second Add of a taken name is accepted only when both sources are set and the file system
    // takes them for the same file; nothing is added then. A failed equivalence check counts as
    // two different files.
    if (const auto found = files_.find(key); found != files_.end()) {
        const PackageFile& other = files.at(found->second);
        std::error_code error;
        if (!source.empty() && !other.source.empty() && fs::equivalent(source, other.source, error)) {
            return true;
        }
        // Names that differ in case only are one name to Windows.
        const std::wstring caseOnly =
            other.name == name ? L"" : L" (Windows takes " + OneLineQuoted(name) + L" for the same name)";
        report.Error(where,
                     L"would be " + OneLineQuoted(other.name) + L" in the package, which " +
                         (other.source.empty() ? L"velkast-pack writes itself"
                                               : L"is already " + OneLineQuoted(TextOf(other.source))) +
                         caseOnly);
        return false;
    }
    if (folders_.count(key) != 0) {
        report.Error(where, L"would be " + OneLineQuoted(name) + L" in the package, which is a folder there");
        return false;
    }
    // Every proper prefix of names is a folder: for {"a","b","c.txt"} the joined {"a"} and
    // {"a","b"} must not be files already.
    for (std::size_t i = 1; i < names.size(); ++i) {
        const std::vector<std::wstring> folder(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i));
        if (files_.count(NameKey(Joined(folder))) != 0) {
            report.Error(where, L"would be " + OneLineQuoted(name) + L" in the package, where " +
                                    OneLineQuoted(Joined(folder)) + L" is a file");
            return false;
        }
    }
    // Folders are recorded only after every check has passed, so a refused Add leaves files_,
    // folders_ and files unchanged.
    for (std::size_t i = 1; i < names.size(); ++i) {
        folders_.insert(NameKey(Joined({names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i)})));
    }
    // The index is taken before push_back, so it is the new file's position in files.
    files_[key] = files.size();
    files.push_back(PackageFile{name, source});
    return true;
}

bool Layout::HasFile(const std::vector<std::wstring>& names) const {
    return files_.count(NameKey(Joined(names))) != 0;
}

}  // namespace velkast::pack
