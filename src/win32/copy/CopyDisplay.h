#pragma once
// What the copy worker tells whoever shows the copy to the user: the copy
// dialog, or a recorder in the tests.

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/copy/CopyEntry.h"

namespace velkast {

// Why the copy stopped, at an entry or before the first.
enum class CopyFailure {
    FolderNotMade,  // a destination folder could not be made or used
    CopyFailed,     // a file could not be opened, copied or put in place
    FilesInUse,     // destinations in use before the first copy, and nobody tried again
    NoRoom,         // too little free space before the first copy, and nobody tried again
};

struct CopyFault {
    CopyFailure why;
    DWORD error;  // the system's code, read right after the failure
    // FolderNotMade: the level that could not be made or used; FilesInUse:
    // the files, one a line; NoRoom: the drive and its counts, for the log.
    std::wstring detail;
};

class CopyDisplay {
public:
    // A file's copy begins: the folder it goes to and the name the user reads.
    virtual void FileStarted(const std::wstring& targetFolder, const std::wstring& displayName) = 0;
    // Before the first copy: the file that a box of the check is about (one
    // in use, one whose folder cannot be made), shown as a file being copied
    // is shown. By default nothing is done.
    virtual void ShowFile(const std::wstring& /*targetFolder*/, const std::wstring& /*displayName*/) {}
    // The bytes copied over the whole plan so far. It runs inside the copy
    // service's progress routine: it returns at once and never waits for
    // another thread.
    virtual void BytesCopied(std::uint64_t copiedBytes) = 0;
    // Shows everything reported so far before it returns: the worker calls it
    // before each of its boxes, so that the user reads the exact state.
    virtual void Flush() = 0;
    // The window that owns the worker's boxes; null when there is none (any
    // more).
    virtual HWND BoxOwner() = 0;
    // The copy has ended, copied through or stopped at a failure: shows the
    // exact final state, the finished heading, and enables Exit.
    virtual void Finished() = 0;
    // The copy stops at this entry (or before the first copy, at the entry
    // that the check found), for this fault. It comes before the box that
    // tells the user, or after the Cancel of a box that offered a retry; the
    // box says all the dialog needs: by default nothing is done.
    virtual void Failed(const CopyEntry& /*entry*/, const CopyFault& /*fault*/) {}
    // After Finished: the post-process item could not be started, for the
    // system's reason. By default nothing is done (the shell told a person).
    virtual void PostProcessFailed(DWORD /*error*/) {}

protected:
    ~CopyDisplay() = default;
};

}  // namespace velkast
