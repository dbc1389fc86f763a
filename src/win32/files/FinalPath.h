#pragma once
// Where an open file or folder really is: the path the system reached it by,
// after every link on the way.

#include <windows.h>

#include <string>

namespace velkast {

// A path in its plain form: "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as
// "\\server\share"; any other path as it is.
std::wstring PlainForm(const std::wstring& path);

// The final path of the handle in its plain form (C:\..., \\server\share\...),
// without the extended prefix the system gives it; empty when the system
// cannot tell (the system's error is then set).
std::wstring FinalPath(HANDLE handle);

// The full path as the system resolves a path it opens: from the current
// folder, with "." and ".." levels and forward slashes resolved; one in
// extended form (\\?\...) stays as it is. Empty, with the system's error
// set, when the system refuses it.
std::wstring FullPathName(const std::wstring& path);

// The path with its short 8.3 names made long, as far as it exists; empty,
// with the system's error set, where the system cannot tell.
std::wstring LongPathName(const std::wstring& path);

// Whether two paths are written alike, as Windows compares names: without
// regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace velkast
