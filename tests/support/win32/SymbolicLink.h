#pragma once
// Planting a symbolic link, as a user who may write in a folder could: on
// Windows with CreateSymbolicLinkW; under Wine, whose CreateSymbolicLinkW
// makes nothing, as a Unix link, made by the Unix program /bin/ln.

#include <string>

namespace velkast::testing {

// The Unix path of a Windows path (UTF-8), under Wine; empty on Windows or
// where the path has none.
std::string UnixPath(const std::wstring& path);

// Makes link a symbolic link to the file or folder target, which must exist: the link
// counts as made once the target shows through it. Deleting the target
// afterwards leaves a dangling link. False where no link could be made
// (on Windows without the right to make links).
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target);

// Removes a symbolic link to a file or a folder, dangling or not, itself,
// never what it leads to. Under Wine no call of the system does that
// (DeleteFileW on a link to a file deletes the target, a dangling link looks
// absent, moving a link to a folder moves the folder), so the Unix program
// /bin/rm removes it.
bool RemoveLink(const std::wstring& link);

// Under Wine: removes the folder with all it holds, links as links, through
// /bin/rm; false on Windows.
bool RemoveUnixTree(const std::wstring& folder);

}  // namespace velkast::testing
