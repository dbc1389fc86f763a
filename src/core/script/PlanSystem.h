#pragma once
// What the copy plan builder asks of the system besides the script (the
// registry and file tests), and what it says to the user (its boxes). The
// updater answers both with the real system and boxes; the script checker
// asks the same system and records what the builder says.

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/Sha256Digest.h"
#include "core/paths/InstallRoot.h"

namespace velkast {

// A file opened for reading and closed again: its size, or the system's
// error when it could not be opened.
struct FileOpening {
    std::optional<std::uint64_t> size;
    std::uint32_t error = 0;  // the system's code
    std::wstring errorText;   // the system's text for the code, as it gives it; may be empty
};

// A file opened for reading and read whole: how it opened (a file that
// could not be read to its end counts as one that could not be opened), and
// the SHA-256 digest of its contents.
struct FileDigest {
    FileOpening opening;
    std::optional<Sha256Digest> digest;
};

class PlanSystem : public InstallDirSource {
public:
    // True when the path has no file attributes: neither a file nor a folder.
    virtual bool IsPathMissing(const std::wstring& path) = 0;

    // Opens the file for reading as the updater opens it (others may read it
    // meanwhile, not write it) and closes it again.
    virtual FileOpening OpenForReadSize(const std::wstring& path) = 0;

    // Opens the file as OpenForReadSize does and reads it whole, once, for
    // its digest. A system that cannot hash answers without a digest:
    // against a manifest its files then count as different.
    virtual FileDigest OpenForReadDigest(const std::wstring& path) { return {OpenForReadSize(path), {}}; }

    // The path as a person should read it in a report.
    virtual std::wstring ShownPath(const std::wstring& path) const { return path; }
};

class PlanVoice {
public:
    // One of the builder's own boxes: an OK button, no icon, topmost, owned
    // by the copy dialog. A null caption leaves the system's default.
    virtual void ShowPlanMessage(const std::wstring& text, const wchar_t* caption) = 0;

    // The system's box about a file that could not be opened, shown before
    // the builder's own.
    virtual void ShowOpenFailure(const std::wstring& path, const FileOpening& failure) = 0;

    // The box of a package whose file is damaged or altered: the text names
    // the file; its caption is kDamagedPackageCaption, with the error icon,
    // owned as the builder's own boxes are.
    virtual void ShowDamagedPackage(const std::wstring& text) = 0;

protected:
    ~PlanVoice() = default;
};

}  // namespace velkast
