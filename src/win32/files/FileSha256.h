#pragma once
// The SHA-256 digest of a file's contents, through Windows' CNG. bcrypt.dll
// is no known system DLL: it is loaded by name from the system folder alone,
// on first use, and never imported, so that no DLL planted in the program's
// (download) folder is loaded in its place.

#include <windows.h>

#include <optional>

#include "core/base/Sha256Digest.h"

namespace velkast {

// Reads the open file from its current position to its end, piece by piece,
// and answers the digest of what it read; none, with the system's error,
// when the file cannot be read or CNG cannot hash. Between pieces it lets
// this thread's windows paint (win32/window/MessagePump.h).
std::optional<Sha256Digest> FileSha256(HANDLE file, DWORD& error);

}  // namespace velkast
