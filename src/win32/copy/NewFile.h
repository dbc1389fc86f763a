#pragma once
// A file that the copy writes. It is always made new, never opened through
// what stands at its name (a link planted there would lead the writes
// elsewhere), held without sharing, and marked for deletion until it is kept:
// a failed copy, or a run that is killed, leaves nothing of it behind.
//
// A destination that exists is written beside itself under a name that
// nobody can guess, which then takes the destination's place by one rename;
// one where nothing stands is written at its own name.

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/base/Seam.h"
#include "win32/system/Owners.h"

namespace velkast {

// 64 bits from the system's random generator. Tests put their own in the
// seam to make the names known.
std::uint64_t SystemRandom();
using RandomFunction = std::uint64_t (*)();
extern Seam<RandomFunction> temporaryNameSeam;

// Whether a file could not be made new because its name stands already.
bool NameTaken(DWORD error);

class NewFile {
public:
    // A file of a random name in the folder (full, ending in a backslash); a
    // name that is taken gives way to another.
    static NewFile Beside(const std::wstring& folder);
    // A file at the path itself.
    static NewFile At(const std::wstring& path);

    // Removes the file unless it was kept or put in place.
    ~NewFile();
    NewFile(NewFile&&) = default;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // False when no file could be made; error() tells why.
    explicit operator bool() const { return static_cast<bool>(file_); }
    DWORD error() const { return error_; }
    HANDLE handle() const { return file_.get(); }
    // The path it was made at, in the form it was opened by.
    const std::wstring& path() const { return path_; }

    // Gives the file normal attributes and the time of its last change.
    bool Finish(const FILETIME& lastWrite);

    // Renames the file to the destination (a full path), replacing the name
    // that stands there, whatever it is: a link there is replaced, never
    // written through, and its target keeps its bytes and its marks. A file
    // made at the destination itself stays where it is. False, with the
    // system's error set, when it cannot; the file is then still marked for
    // deletion.
    bool PutInPlace(const std::wstring& destination);

private:
    // Unmarks the file where it was made.
    bool Keep();
    NewFile(std::wstring path, UniqueFile file, DWORD error);
    bool MarkForDeletion(bool marked);

    std::wstring path_;
    UniqueFile file_;
    DWORD error_ = ERROR_SUCCESS;
    bool kept_ = false;
};

}  // namespace velkast
