/*
 * Gives each TempFolder a uniquely numbered folder in the system's temporary folder. On
 * destruction, RemoveTree deletes it entry by entry, removing links as links so that nothing
 * outside the folder is touched. Under Wine a link carries no reparse mark, so IsLink opens the
 * entry and compares its final path with its own path. Under Wine a folder that still resists
 * removal, kept by a dangling link, is handed to /bin/rm -rf. Small helpers below write, read and
 * list files for tests.
 */
#include <windows.h>

#include "support/win32/TempFolder.h"

#include <atomic>
#include <stdexcept>

#include "support/win32/SymbolicLink.h"
#include "win32/files/FinalPath.h"
#include "win32/system/Owners.h"

namespace velkast::testing {
namespace {

// A file that leads elsewhere: a symbolic link, which under Wine shows no
// mark of its own but its final path.
bool IsLink(const std::wstring& path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return true;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well as files, and FILE_READ_ATTRIBUTES
    // is enough to ask for the final path.
    const UniqueFile file(CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // An entry that cannot be opened, or whose final path is unknown, does not count as a link.
    const std::wstring final = file ? FinalPath(file.get()) : std::wstring();
    return !final.empty() && !SamePath(final, path);
}

// Removes what the folder holds and the folder; a link goes as a link,
// never what it leads to.
void RemoveTree(const std::wstring& folder) {
    // FolderEntries needs a trailing backslash; the root path has one, and each recursive call
    // adds one.
    for (const WIN32_FIND_DATAW& entry : FolderEntries(folder)) {
        const std::wstring path = folder + entry.cFileName;
        if (IsLink(path, entry.dwFileAttributes)) {
            RemoveLink(path);
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The attributes are reset to normal first, because a read-only file or folder would
            // refuse deletion.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveTree(path + L"\\");
        } else {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    }
    // Under Wine a dangling link is in no listing and keeps the folder.
    if (!RemoveDirectoryW(folder.c_str())) {
        // On Windows RemoveUnixTree returns false, so a folder that cannot be removed simply
        // stays; nothing here throws.
        RemoveUnixTree(folder);
    }
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH];
    if (GetTempPathW(MAX_PATH, temp) == 0) {
        throw std::runtime_error("GetTempPathW failed");
    }
    // On ERROR_ALREADY_EXISTS the next number is tried, so a taken velkast-test-1234-0 leads to
    // -1. Any other error throws.
    for (;;) {
        path_ = std::wstring(temp) + L"velkast-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter++) + L"\\";
        if (CreateDirectoryW(path_.c_str(), nullptr)) {
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("CreateDirectoryW failed");
        }
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

std::vector<WIN32_FIND_DATAW> FolderEntries(const std::wstring& folder) {
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW found;
    // The pattern is the folder followed by "*". A missing folder or a failed search gives an
    // empty list.
    const UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &found));
    if (find) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                entries.push_back(found);
            }
        } while (FindNextFileW(find.get(), &found));
    }
    return entries;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// CREATE_ALWAYS empties an existing file. The global ::WriteFile is needed because this function
// shares its name.
void WriteFile(const std::wstring& path, const std::string& contents) {
    const UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error("CreateFileW failed");
    }
    DWORD written = 0;
    if (!::WriteFile(file.get(), contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr)) {
        throw std::runtime_error("WriteFile failed");
    }
}

std::string ReadFileBytes(const std::wstring& path) {
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    if (!file) {
        return "<missing>";
    }
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // Reads 64 KiB at a time until a read returns nothing or fails.
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

}  // namespace velkast::testing
