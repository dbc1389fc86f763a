/*
 * Creates a registry key under a base that is unique to the process and to the object, inside
 * Software\VelkastTest. The destructor deletes that whole base. SetString writes REG_SZ values
 * into the leaf beneath it. view_ is ORed into every access mask, so creation, writing and
 * deletion all use the same registry view.
 */
#include "support/win32/RegistryKey.h"

#include <atomic>
#include <stdexcept>

#include "win32/system/Owners.h"

namespace velkast::testing {

std::wstring UniqueTestKeyBase() {
    // The counter is shared by every key in the process, so two keys get different bases, such as
    // Software\VelkastTest\1234-0 and then -1.
    static std::atomic<unsigned> counter{0};
    return L"Software\\VelkastTest\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++);
}

RegistryKey::RegistryKey(HKEY hive, REGSAM view, const std::wstring& leaf)
    : hive_(hive), view_(view), base_(UniqueTestKeyBase()), path_(base_ + L"\\" + leaf) {
    // The handle is closed when the constructor ends, but the key itself stays until the
    // destructor removes it.
    UniqueRegKey key;
    if (RegCreateKeyExW(hive_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("RegCreateKeyExW failed");
    }
}

RegistryKey::~RegistryKey() {
    UniqueRegKey parent;
    if (RegOpenKeyExW(hive_, L"Software\\VelkastTest", 0, KEY_ALL_ACCESS | view_, parent.put()) ==
        ERROR_SUCCESS) {
        // Deletes only the base's last part, such as 1234-0, beneath the opened parent, so
        // Software\VelkastTest itself remains. Failures are ignored, and nothing is thrown.
        RegDeleteTreeW(parent.get(), base_.substr(base_.rfind(L'\\') + 1).c_str());
    }
}

void RegistryKey::SetString(const std::wstring& value, const wchar_t* name, DWORD bytes) {
    UniqueRegKey key;
    if (RegOpenKeyExW(hive_, path_.c_str(), 0, KEY_SET_VALUE | view_, key.put()) != ERROR_SUCCESS) {
        throw std::runtime_error("RegOpenKeyExW failed");
    }
    // With bytes at zero, the whole text and its terminator are written: "ab" gives (2 + 1) * 2 =
    // 6 bytes. Any nonzero count is passed on as it is, so it can leave out the terminator or cut
    // the text short.
    const DWORD size = bytes != 0 ? bytes : static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("RegSetValueExW failed");
    }
}

}  // namespace velkast::testing
