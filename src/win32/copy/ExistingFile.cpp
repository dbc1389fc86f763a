/*
 * Opens what stands at a destination's name without following a link there, sorts the outcome into
 * open, missing, in use or failed, and records whether it is a plain file of the folder. The
 * constructor does all the probing: IsPlainFileIn needs file_ and facts_ already set, and
 * MakeNormal acts only on the plain_ worked out then.
 */
#include "win32/copy/ExistingFile.h"

#include "win32/files/FinalPath.h"

namespace velkast {
namespace {

// No write right here, so a read-only file can still be opened. DELETE serves the rename over it,
// and the attribute rights serve reading its facts and clearing its marks.
constexpr DWORD kReplaceAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

UniqueFile OpenAsItself(const std::wstring& path, DWORD access) {
    return UniqueFile(CreateFileW(path.c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

ExistingFile::ExistingFile(const std::wstring& path, const std::wstring& folderFinalPath) : path_(path) {
    // Writing tells a program that holds the file without letting others
    // write (a running program among them); deleting, one that does not let
    // others delete, which the rename over it needs.
    file_ = OpenAsItself(path, GENERIC_WRITE | kReplaceAccess);
    // Only a read-only file gets the second try. Any other denial keeps ERROR_ACCESS_DENIED, set
    // again at the else because GetFileAttributesW may change the last error.
    if (!file_ && GetLastError() == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            file_ = OpenAsItself(path, kReplaceAccess);
        } else {
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    // A failure of ReadFileFacts also falls through to the sorting below, with its own last error.
    if (file_ && ReadFileFacts(file_.get(), facts_)) {
        state_ = State::Open;
        plain_ = IsPlainFileIn(folderFinalPath);
        return;
    }
    error_ = GetLastError();
    // A file in any state but Open holds no handle.
    file_.reset();
    if (error_ == ERROR_FILE_NOT_FOUND || error_ == ERROR_PATH_NOT_FOUND) {
        state_ = State::Missing;
    } else if (error_ == ERROR_SHARING_VIOLATION || error_ == ERROR_LOCK_VIOLATION) {
        state_ = State::InUse;
    } else {
        state_ = State::Failed;
    }
}

bool ExistingFile::IsPlainFileIn(const std::wstring& folderFinalPath) const {
    // A folder, a file with more than one hard link, or a link seen by handle or by name is never
    // plain.
    if ((facts_.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || facts_.links != 1 ||
        IsLinkByHandleOrName(facts_, path_)) {
        return false;
    }
    const std::wstring final = FinalPath(file_.get());
    // C:\app\bin\a.dll gives C:\app\bin\, with its backslash, to compare with the folder. A final
    // path without a backslash is not plain.
    const std::size_t name = final.find_last_of(L'\\');
    return name != std::wstring::npos && SamePath(final.substr(0, name + 1), folderFinalPath);
}

void ExistingFile::MakeNormal() const {
    if (!plain_ || (facts_.attributes & kMarks) == 0) {
        return;
    }
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    // NORMAL stands for no attribute at all, so all three marks go in one call.
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof(basic));
}

}  // namespace velkast
