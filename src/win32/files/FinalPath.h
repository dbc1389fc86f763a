#pragma once
// Where an open file or folder really is: the path the system reached it by,
// after every link on the way.

#include <windows.h>

#include <string>

namespace velkast {

// The final path of the handle in its plain form (C:\..., \\server\share\...),
// without the extended prefix the system gives it; empty when the system
// cannot tell.
std::wstring FinalPath(HANDLE handle);

// The full path as the system resolves a path it opens: from the current
// folder, with "." and ".." levels and forward slashes resolved; one in
// extended form (\\?\...) stays as it is. Empty when the system refuses it.
std::wstring FullPathName(const std::wstring& path);

// Whether two paths are written alike, as Windows compares names: without
// regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace velkast
