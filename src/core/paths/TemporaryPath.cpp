/*
 * Builds the temporary file's name from the process id and a random value. A full path that
 * reaches the long-path limit gets the extended prefix, so that it can be opened.
 */
#include "core/paths/TemporaryPath.h"

#include "core/paths/PathText.h"

namespace velkast {

std::wstring TemporaryFileName(std::uint32_t processId, std::uint64_t random) {
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex(16, L'0');
    // Fills from the last digit back, one nibble at a time, so all 64 bits show with leading
    // zeros: 0x1F gives fourteen zeros and then "1f".
    for (std::size_t i = hex.size(); i-- > 0; random >>= 4) {
        hex[i] = kDigits[random & 0xF];
    }
    return L"~velkast" + std::to_wstring(processId) + L"-" + hex + L".tmp";
}

std::wstring ExtendedLengthPath(const std::wstring& fullPath) {
    if (!IsLongPath(fullPath) || fullPath.rfind(L"\\\\?\\", 0) == 0) {
        return fullPath;
    }
    if (fullPath.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + fullPath.substr(2);
    }
    return L"\\\\?\\" + fullPath;
}

std::wstring TemporaryPath(const std::wstring& folder, std::uint32_t processId, std::uint64_t random) {
    return ExtendedLengthPath(folder + TemporaryFileName(processId, random));
}

}  // namespace velkast
