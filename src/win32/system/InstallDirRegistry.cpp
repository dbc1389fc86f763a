/*
 * Reads a key's INSTALLDIR value, first from the 64-bit view and then from the 32-bit view, and
 * leaves the buffer zero-filled whenever nothing could be read.
 */
#include <windows.h>

#include "win32/system/InstallDirRegistry.h"

#include <algorithm>

#include "win32/system/Owners.h"

namespace velkast {

bool ReadInstallDirValue(RegistryHive hive, const std::wstring& key, PathBuffer& value) {
    const HKEY root = hive == RegistryHive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        // Cleared on each pass, so a failed query in one view leaves none of its bytes behind for
        // the next view or for the caller.
        std::fill(std::begin(value), std::end(value), L'\0');
        UniqueRegKey opened;
        LSTATUS status = RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.put());
        if (status == ERROR_SUCCESS) {
            DWORD size = sizeof(value);
            status = RegQueryValueExW(opened.get(), L"INSTALLDIR", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(value), &size);
            if (status == ERROR_SUCCESS) {
                return true;
            }
        }
        // Only a missing key or value moves the search on to the 32-bit view; denied access or a
        // value too large for the buffer ends it.
        if (status != ERROR_FILE_NOT_FOUND) {
            break;
        }
    }
    std::fill(std::begin(value), std::end(value), L'\0');
    return false;
}

}  // namespace velkast
