#pragma once
// What the copy needs to know of an open file or folder, asked of the handle
// alone. (GetFileInformationByHandle also asks the volume for its serial
// number, which costs more than all the rest under Wine.)

#include <windows.h>

#include <cstdint>

namespace velkast {

struct FileFacts {
    DWORD attributes = 0;
    std::uint64_t size = 0;
    DWORD links = 0;  // names of the file
    FILETIME lastWrite{};
};

// False, with the system's error set, when the system cannot tell.
bool ReadFileFacts(HANDLE file, FileFacts& facts);

}  // namespace velkast
