#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "win32/copy/PostProcess.h"

#include "core/copy/CopyJob.h"

namespace velkast {
namespace {

// The system's error for one of the shell's own answers below 33; most of
// them are the system's codes already.
DWORD ShellAnswerError(INT_PTR answer) {
    switch (answer) {
        case SE_ERR_NOASSOC:
        case SE_ERR_ASSOCINCOMPLETE:
            return ERROR_NO_ASSOCIATION;
        case SE_ERR_SHARE:
            return ERROR_SHARING_VIOLATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND:
            return ERROR_DLL_NOT_FOUND;
        default:
            return static_cast<DWORD>(answer);
    }
}

}  // namespace

bool RunPostProcess(const CopyJob& job, bool boxesAllowed, DWORD& error) {
    error = ERROR_SUCCESS;
    if (job.postProcessPath.empty()) {
        return true;
    }
    // The shell may hand the request to extensions that need COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    // The program may end right after asking: the shell must be done with the
    // request before it returns.
    request.fMask = SEE_MASK_NOASYNC;
    // A box of the shell's would wait for ever where nobody is there.
    if (!boxesAllowed) {
        request.fMask |= SEE_MASK_FLAG_NO_UI;
    }
    request.hwnd = nullptr;
    request.lpVerb = nullptr;
    request.lpFile = job.postProcessPath.c_str();
    request.lpParameters = nullptr;
    request.lpDirectory = job.postProcessFolder.c_str();
    request.nShow = SW_SHOWNORMAL;
    const bool asked = ShellExecuteExW(&request);
    const DWORD failure = asked ? ERROR_SUCCESS : GetLastError();
    const auto answer = reinterpret_cast<INT_PTR>(request.hInstApp);
    const bool accepted = asked && answer > 32;
    if (!accepted) {
        error = asked || failure == ERROR_SUCCESS ? ShellAnswerError(answer) : failure;
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return accepted;
}

}  // namespace velkast
