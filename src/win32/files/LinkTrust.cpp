/*
 * Decides whether a link may be followed by reading its owner from the handle's security
 * descriptor and comparing it with trusted accounts; the seam starts out pointing at
 * HasTrustedOwner.
 */
#include "win32/files/LinkTrust.h"

#include <aclapi.h>
#include <sddl.h>

#include "win32/system/Owners.h"

namespace velkast {
namespace {

// The service SID of TrustedInstaller, which owns the system's own files.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

}  // namespace

Seam<LinkTrustFunction> linkTrustSeam{&HasTrustedOwner};

bool IsTrustedOwner(PSID owner) {
    if (owner == nullptr || !IsValidSid(owner)) {
        return false;
    }
    if (IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsWellKnownSid(owner, WinLocalSystemSid)) {
        return true;
    }
    // The TrustedInstaller SID is rebuilt from its text on each call; if the conversion fails, the
    // owner counts as untrusted.
    LocalSid trustedInstaller;
    return ConvertStringSidToSidW(kTrustedInstaller, trustedInstaller.put()) &&
           EqualSid(owner, trustedInstaller.get());
}

bool HasTrustedOwner(HANDLE link) {
    PSID owner = nullptr;  // points into the descriptor
    LocalDescriptor descriptor;
    if (GetSecurityInfo(link, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        descriptor.put()) != ERROR_SUCCESS) {
        // Any failure to read the owner counts as an untrusted link.
        return false;
    }
    return IsTrustedOwner(owner);
}

}  // namespace velkast
