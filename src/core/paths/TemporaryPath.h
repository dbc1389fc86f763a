#pragma once
// Where a new file is written before it takes its destination's name: a name
// in the destination's folder that nobody can guess ahead of the copy.

#include <cstdint>
#include <string>

namespace velkast {

// "~velkast<process id>-<16 hexadecimal digits>.tmp": the process id says
// whose file it is, the random part makes the name unknown until it is made.
std::wstring TemporaryFileName(std::uint32_t processId, std::uint64_t random);

// The path to open for a full path that Windows would refuse in its plain
// form: one of kMaxPath characters or more takes the extended prefix (\\?\C:\...,
// or \\?\UNC\server\share\... for a share); a shorter one, or one that has
// the prefix, stays as it is. The path must be full, with backslashes only and
// no "." or ".." levels, since the extended form takes it literally.
std::wstring ExtendedLengthPath(const std::wstring& fullPath);

// The temporary file's path in a folder (ending in a backslash), in the form
// to open it by.
std::wstring TemporaryPath(const std::wstring& folder, std::uint32_t processId, std::uint64_t random);

}  // namespace velkast
