#pragma once

#include <string>

namespace velkast {

// A NUL-terminated text in the calling thread's ANSI code page, widened, as
// the readers of the update script's fields take them. Null gives empty text.
std::wstring WidenAnsi(const char* text);

// The same, written into the given text in place of what it held; a reader
// that widens field after field keeps the room of one for the next.
void WidenAnsi(const char* text, std::wstring& wide);

}  // namespace velkast
