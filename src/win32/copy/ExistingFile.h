#pragma once
// What stands at a destination's name, opened as itself (a link there is
// never followed) and the way replacing it needs it: for writing and
// deleting. One open tells whether another program holds it, whether it is
// a file of its own, and its size; and takes its marks off.

#include <windows.h>

#include <cstdint>
#include <string>

#include "win32/files/FileFacts.h"
#include "win32/system/Owners.h"

namespace velkast {

class ExistingFile {
public:
    enum class State {
        Missing,  // nothing stands there
        InUse,    // another program holds it: a sharing or lock violation
        Failed,   // it cannot be opened for another reason; error() tells
        Open,
    };

    // Nothing stands there: the folder is still to be made.
    ExistingFile() = default;
    // A read-only file cannot be opened for writing: it is opened for
    // deleting alone, which is what its replace needs. The folder's final
    // path tells whether the file is one of its own (plain()).
    ExistingFile(const std::wstring& path, const std::wstring& folderFinalPath);
    ExistingFile(ExistingFile&&) = default;
    ExistingFile& operator=(ExistingFile&&) = default;

    State state() const { return state_; }
    DWORD error() const { return error_; }

    // A file of its own, in its folder: no link, no second name of a file
    // elsewhere. A symbolic link shows in the handle's attributes on Windows,
    // in the name's attributes or in the final path under Wine. Only such a
    // file has its marks taken off, and frees its room when it is replaced.
    bool plain() const { return plain_; }
    std::uint64_t size() const { return facts_.size; }

    // Takes the read-only, hidden and system marks off a plain file, through
    // the handle.
    void MakeNormal() const;

    // Lets go of it: a name that is open cannot be replaced.
    void Close() { file_.reset(); }

private:
    bool IsPlainFileIn(const std::wstring& folderFinalPath) const;

    std::wstring path_;
    UniqueFile file_;
    FileFacts facts_;
    State state_ = State::Missing;
    DWORD error_ = ERROR_SUCCESS;
    bool plain_ = false;
};

}  // namespace velkast
