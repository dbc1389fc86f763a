// Process entry of Velkast.exe.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "core/copy/CopyJob.h"
#include "win32/app/CommandLine.h"

namespace {

// The record of the run, there before WinMain and gone after it.
velkast::CopyJob g_copyJob;

// The common controls are no known system DLL: they are loaded by name from
// the system folder only, never from the program's own (download) folder.
void RegisterProgressBarClass() {
    const HMODULE controls = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (controls == nullptr) {
        return;
    }
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<InitFunction>(
        reinterpret_cast<void*>(GetProcAddress(controls, "InitCommonControlsEx")));
    if (init != nullptr) {
        const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
        init(&classes);
    }
}

// Windows' redirection guard (Windows 10 21H2 and later): no junction that a
// non-administrator made is followed by any path this process opens. Older
// systems, and Wine, go without it; the copy checks the links it meets below
// every install root itself.
void EnforceRedirectionTrust() {
    using SetPolicyFunction = BOOL(WINAPI*)(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T);
    const auto setPolicy = reinterpret_cast<SetPolicyFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessMitigationPolicy")));
    if (setPolicy == nullptr) {
        return;
    }
    DWORD enforce = 1;  // PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY, EnforceRedirectionTrust
    setPolicy(ProcessRedirectionTrustPolicy, &enforce, sizeof(enforce));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Run elevated from a download folder, the program must never load a DLL
    // planted beside it: from here on only the system folder is searched.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    EnforceRedirectionTrust();
    RegisterProgressBarClass();
    // The shell may hand requests to extensions that need COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    int result = 0;
    try {
        result = velkast::RunProgram(instance, g_copyJob);
    } catch (...) {
        // Memory that ran out before the run began or after it ended (the
        // run catches its own and ends with its code for an internal error).
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return result;
}
