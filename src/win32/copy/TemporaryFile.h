#pragma once
// The new file of a copy, written beside its destination under a name that
// nobody can guess, then put in the destination's place by one rename.
//
// It is always a file made new (never a name that stood there already: a
// link planted at the name would lead the writes elsewhere), held without
// sharing, and marked for deletion until it is put in place: a failed copy,
// or a run that is killed, leaves nothing of it behind.

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/base/Seam.h"
#include "win32/platform/Owners.h"

namespace velkast {

// 64 bits from the system's random generator. Tests put their own in the
// seam to make the names known.
std::uint64_t SystemRandom();
using RandomFunction = std::uint64_t (*)();
extern Seam<RandomFunction> temporaryNameSeam;

class TemporaryFile {
public:
    // Makes the file in the folder (full, ending in a backslash); a name that
    // is taken gives way to another random one. When no file could be made,
    // the object is empty and error() tells why.
    explicit TemporaryFile(const std::wstring& folder);
    // Removes the file unless it was put in place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    explicit operator bool() const { return static_cast<bool>(file_); }
    DWORD error() const { return error_; }
    HANDLE handle() const { return file_.get(); }
    // The path it was made at, in the form it was opened by.
    const std::wstring& path() const { return path_; }

    // Gives the file normal attributes and the time of its last change.
    bool Finish(const FILETIME& lastWrite);

    // Renames the file to the destination (a full path), replacing the name
    // that stands there, whatever it is: a link there is replaced, never
    // written through, and its target keeps its bytes and its marks. False,
    // with the system's error set, when it cannot; the file is then still
    // marked for deletion.
    bool PutInPlace(const std::wstring& destination);

private:
    bool MarkForDeletion(bool marked);

    std::wstring path_;
    UniqueFile file_;
    DWORD error_ = ERROR_SUCCESS;
    bool placed_ = false;
};

}  // namespace velkast
