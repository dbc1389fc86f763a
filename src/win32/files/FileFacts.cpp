#include "win32/files/FileFacts.h"

namespace velkast {

bool ReadFileFacts(HANDLE file, FileFacts& facts) {
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic)) ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof(standard))) {
        return false;
    }
    facts.attributes = basic.FileAttributes;
    facts.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    facts.links = standard.NumberOfLinks;
    facts.lastWrite.dwLowDateTime = basic.LastWriteTime.LowPart;
    facts.lastWrite.dwHighDateTime = static_cast<DWORD>(basic.LastWriteTime.HighPart);
    return true;
}

}  // namespace velkast
