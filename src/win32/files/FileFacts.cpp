/*
 * Reads an open file's attributes, size and name count through two handle-only queries, and tells
 * whether an entry is a link from the handle's attributes merged with those found by name.
 */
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
    return true;
}

bool IsLinkByHandleOrName(const FileFacts& facts, const std::wstring& name) {
    const DWORD named = GetFileAttributesW(name.c_str());
    // A name that cannot be looked up adds no bits, so the handle's attributes alone decide then.
    const DWORD attributes = facts.attributes | (named == INVALID_FILE_ATTRIBUTES ? 0 : named);
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace velkast
