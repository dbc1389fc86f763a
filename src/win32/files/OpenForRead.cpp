/*
 * Opens existing files so others may read but not write them, and reports an open file's size, 0
 * on failure or negative.
 */
#include "win32/files/OpenForRead.h"

namespace velkast {

UniqueFile TryOpenForRead(const wchar_t* path, DWORD& error) {
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    error = file ? ERROR_SUCCESS : GetLastError();
    return file;
}

std::uint64_t OpenFileSize(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace velkast
