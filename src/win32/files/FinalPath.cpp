#include "win32/files/FinalPath.h"

namespace velkast {
namespace {

// A path that the system writes into a buffer of the caller's: the call gets
// the buffer and its room, and returns the length written or, where the room
// is too small, the room needed with the NUL; 0 on failure.
template <typename Call>
std::wstring PathFromSystem(Call call) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

}  // namespace

std::wstring FinalPath(HANDLE handle) {
    return PlainForm(PathFromSystem([handle](wchar_t* buffer, DWORD room) {
        return GetFinalPathNameByHandleW(handle, buffer, room, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }));
}

std::wstring PlainForm(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        return L"\\\\" + path.substr(8);
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return path.substr(4);
    }
    return path;
}

std::wstring FullPathName(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return path;
    }
    return PathFromSystem([&path](wchar_t* buffer, DWORD room) {
        return GetFullPathNameW(path.c_str(), room, buffer, nullptr);
    });
}

std::wstring LongPathName(const std::wstring& path) {
    return PathFromSystem(
        [&path](wchar_t* buffer, DWORD room) { return GetLongPathNameW(path.c_str(), buffer, room); });
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace velkast
