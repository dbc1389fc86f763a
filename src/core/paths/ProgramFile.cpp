/*
 * Says whether a path names a program by its extension. The extension is the text after the last
 * dot, with no slash after it, and must be exe, com, bat or cmd in any ASCII case.
 */
#include "core/paths/ProgramFile.h"

#include "core/base/AsciiText.h"

namespace velkast {

bool IsProgramFile(const std::wstring& path) {
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos) {
        return false;
    }
    const std::wstring extension = AsciiLowered(path.substr(dot + 1));
    return extension == L"exe" || extension == L"com" || extension == L"bat" || extension == L"cmd";
}

}  // namespace velkast
