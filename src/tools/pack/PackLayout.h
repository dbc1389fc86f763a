#pragma once
// Places in the package: a folder or file that the description names, read
// as names inside the package, and the package's files under their names.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/pack/PackDescription.h"
#include "tools/pack/PackPlan.h"
#include "tools/pack/PackReport.h"

namespace velkast::pack {

// A place in the package as the description names it: names separated by
// backslashes or slashes. None, with the reason reported, when it is not
// a place inside the package that Windows can name.
std::optional<std::vector<std::wstring>> PackagePath(const Value& value, const wchar_t* what, Report& report);

// The files of the package under their names, each name once (as Windows
// compares names: NameKey), never both a file and a folder.
class Layout {
public:
    // False, with the reason reported, when the name is taken: by another
    // file (the same file twice is taken once), or as a folder, or a folder
    // of it is a file.
    bool Add(const std::vector<std::wstring>& names,
             const std::filesystem::path& source,
             const std::wstring& where,
             Report& report);
    bool HasFile(const std::vector<std::wstring>& names) const;

    std::vector<PackageFile> files;

private:
    std::map<std::wstring, std::size_t> files_;
    std::set<std::wstring> folders_;
};

}  // namespace velkast::pack
