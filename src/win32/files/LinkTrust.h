#pragma once
// Which links the elevated copy may follow: a junction, symbolic link or
// mount point below an install root is used only when somebody trusted made
// it. Anybody who may create a folder there may create a link too, and with
// it send the copy of an administrator anywhere.

#include <windows.h>

#include "core/base/Seam.h"

namespace velkast {

// The owners that Windows' own redirection guard trusts: the Administrators
// group, SYSTEM and TrustedInstaller.
bool IsTrustedOwner(PSID owner);

// Whether the link that the handle holds (opened as the link itself, with
// FILE_FLAG_OPEN_REPARSE_POINT and READ_CONTROL) has a trusted owner.
bool HasTrustedOwner(HANDLE link);

// The program asks HasTrustedOwner unless a test has put a rule of its own in
// the seam: under Wine every file belongs to the user who runs it, so the
// trusted case can be seen only through the seam.
using LinkTrustFunction = bool (*)(HANDLE link);
extern Seam<LinkTrustFunction> linkTrustSeam;

inline bool IsTrustedLink(HANDLE link) {
    return linkTrustSeam.get()(link);
}

}  // namespace velkast
