#pragma once
// Names compared as Windows' file systems compare them: each character taken
// to its simple uppercase form (Unicode's, in the Basic Multilingual Plane),
// so that "ＲＥＡＤＭＥ.txt" and "ｒｅａｄｍｅ.txt", or "Ω" and "ω", are one
// name. The updater's script never holds a character beyond that plane.

#include <string>
#include <string_view>

namespace velkast {

wchar_t NameUpcase(wchar_t c);

// The name in the form in which names compare.
std::wstring NameKey(std::wstring_view name);

bool SameName(std::wstring_view a, std::wstring_view b);

}  // namespace velkast
