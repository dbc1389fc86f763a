#pragma once
// What the copy needs to know of an open file or folder, asked of the handle
// alone. (GetFileInformationByHandle also asks the volume for its serial
// number, which costs more than all the rest under Wine.)

#include <windows.h>

#include <cstdint>
#include <string>

namespace velkast {

struct FileFacts {
    DWORD attributes = 0;
    std::uint64_t size = 0;
    DWORD links = 0;  // names of the file
};

// False, with the system's error set, when the system cannot tell.
bool ReadFileFacts(HANDLE file, FileFacts& facts);

// Whether the file or folder opened as itself at this name (without a final
// backslash) is a link: on Windows its handle shows it; Wine opens what a link
// leads to, and only the name's attributes can show it there.
bool IsLinkByHandleOrName(const FileFacts& facts, const std::wstring& name);

}  // namespace velkast
