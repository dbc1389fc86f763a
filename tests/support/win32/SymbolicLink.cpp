/*
 * Makes and removes symbolic links for tests, both on Windows and under Wine. Wine is recognised
 * by kernel32 exporting wine_get_unix_file_name. Under Wine, paths become Unix paths and /bin/ln
 * or /bin/rm runs through RunUnixProgram, which counts the job as done when a file-system check
 * says so. On Windows the system calls do the work directly. Any Unix path holding a double quote
 * is refused, because paths reach the command line inside double quotes.
 */
#include <windows.h>

#include "support/win32/SymbolicLink.h"

#include "support/win32/UnixProgram.h"

#include "win32/system/Owners.h"

namespace velkast::testing {
namespace {

// Wine's own export of kernel32; the UTF-8 text is on the process heap.
using UnixFileName = char*(CDECL*)(LPCWSTR);

// Returns null where kernel32 has no such export; every public function here uses this test to
// choose between Wine and Windows.
UnixFileName WineUnixFileName() {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<UnixFileName>(
                          reinterpret_cast<void*>(GetProcAddress(kernel32, "wine_get_unix_file_name")))
                    : nullptr;
}

std::wstring FromUtf8(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A failed or empty conversion gives an empty string rather than a negative size.
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    }
    return wide;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A Unix path as an argument of a command line.
std::wstring Argument(const std::string& unixPath) {
    return L"\"" + FromUtf8(unixPath) + L"\"";
}

// The link counts as made once the target shows through it.
bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
    // A target ending in '/' loses that slash, so /tmp/t/ becomes /tmp/t.
    const std::string unixLink = UnixPath(link);
    std::string unixTarget = UnixPath(target);
    if (!unixTarget.empty() && unixTarget.back() == '/') {
        unixTarget.pop_back();
    }
    // Refuses when either path has no Unix form, when something already appears at the link's
    // name, or when a quote would break the argument.
    if (unixLink.empty() || unixTarget.empty() || Exists(link) ||
        (unixLink + unixTarget).find('"') != std::string::npos) {
        return false;
    }
    // ln -s takes the target first and the link second; the -- stops a path that begins with '-'
    // from being read as an option.
    return RunUnixProgram(L"/bin/ln -s -- " + Argument(unixTarget) + L" " + Argument(unixLink),
                          [&] { return Exists(link); });
}

// Whether nothing stands at the name, not even a dangling link (which looks
// absent, but refuses a new file of its name).
bool NameIsFree(const std::wstring& path) {
    // CREATE_NEW fails if anything stands at the name, a dangling link included;
    // FILE_FLAG_DELETE_ON_CLOSE removes the probe file once it has succeeded.
    const UniqueFile probe(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(probe);
}

}  // namespace

std::string UnixPath(const std::wstring& path) {
    const UnixFileName unixFileName = WineUnixFileName();
    char* const name = unixFileName ? unixFileName(path.c_str()) : nullptr;
    if (!name) {
        return {};
    }
    std::string unixPath = name;
    // Wine returns the text on the process heap, so it is copied first and then freed there.
    HeapFree(GetProcessHeap(), 0, name);
    return unixPath;
}

bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
    if (WineUnixFileName()) {
        return MakeUnixLink(link, target);
    }
    const DWORD kind = (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0
                           ? SYMBOLIC_LINK_FLAG_DIRECTORY
                           : 0;
    // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE lets the call succeed without administrator
    // rights where the system allows this.
    return CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != FALSE;
}

bool RemoveLink(const std::wstring& link) {
    if (!WineUnixFileName()) {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        // On Windows, a link to a folder is a directory entry, and RemoveDirectoryW removes the
        // link and not the folder it leads to.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                   ? RemoveDirectoryW(link.c_str()) != FALSE
                   : DeleteFileW(link.c_str()) != FALSE;
    }
    const std::string unixLink = UnixPath(link);
    // The -f flag makes rm succeed on a dangling link too; success is judged by NameIsFree,
    // because a dangling link looks absent to GetFileAttributesW.
    return !unixLink.empty() && unixLink.find('"') == std::string::npos &&
           RunUnixProgram(L"/bin/rm -f -- " + Argument(unixLink), [&] { return NameIsFree(link); });
}

bool RemoveUnixTree(const std::wstring& folder) {
    const std::string unixFolder = UnixPath(folder);
    // The folder counts as removed once GetFileAttributesW no longer finds it.
    return !unixFolder.empty() && unixFolder.find('"') == std::string::npos &&
           RunUnixProgram(L"/bin/rm -rf -- " + Argument(unixFolder),
                          [&] { return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

}  // namespace velkast::testing
