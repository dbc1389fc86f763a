#pragma once
// What velkast-pack leaves out of the folders that it takes files from:
// files that are never part of an application (a version control system's
// folders, the caches and lock files that Windows, macOS and office programs
// leave beside documents), unless --include-all asks for them, and what the
// description's "exclude" patterns name.
//
// A pattern names a file or folder by its name, at any depth: "*" stands for
// any characters of a name, "?" for one, ASCII case is ignored. A pattern
// that ends in "/" (or "\") names folders only; one that holds "/" (or "\")
// elsewhere names a path below the folder that files are taken from
// ("docs/drafts/").

#include <string>
#include <vector>

namespace velkast::pack {

// What leaves out a file or folder: one of the built-in patterns, or a
// pattern of the description.
struct Exclusion {
    std::wstring pattern;
    bool builtIn = false;
};

class Exclusions {
public:
    Exclusions() = default;
    Exclusions(bool builtIn, const std::vector<std::wstring>& patterns);

    // The exclusion that leaves out the file or folder named by the names
    // below the folder that files are taken from; null when none does.
    const Exclusion* Excluding(const std::vector<std::wstring>& names, bool folder) const;

private:
    std::vector<Exclusion> exclusions_;
};

// The built-in patterns, in the order they are tried.
const std::vector<std::wstring>& BuiltInExclusions();

}  // namespace velkast::pack
