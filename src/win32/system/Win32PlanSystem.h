#pragma once
// The plan builder on Windows: what it asks of the real registry and file
// system (for the updater and the Windows script checker alike), and its
// boxes, said with the run's voice.

#include <windows.h>

#include "core/script/PlanSystem.h"
#include "win32/ui/RunVoice.h"

namespace velkast {

class Win32PlanSystem : public PlanSystem {
public:
    // Looks in the 64-bit registry view first and, where the key or its value
    // is missing there, in the 32-bit view, where 32-bit installers put the
    // keys of their applications under HKEY_LOCAL_MACHINE\Software.
    bool ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) override;
    bool IsPathMissing(const std::wstring& path) override;
    // Opens with TryOpenForRead; never shows a box.
    FileOpening OpenForReadSize(const std::wstring& path) override;
    // The digest through CNG (win32/files/FileSha256.h); this thread's
    // windows paint while the file is read.
    FileDigest OpenForReadDigest(const std::wstring& path) override;
};

class PlanBoxes : public PlanVoice {
public:
    // The builder's own boxes are owned by this window (the copy dialog).
    PlanBoxes(const RunVoice& voice, HWND owner) : voice_(voice), owner_(owner) {}

    void ShowPlanMessage(const std::wstring& text, const wchar_t* caption) override;
    // The system's text for the error (or, without one, the code) in an
    // information box that no window owns.
    void ShowOpenFailure(const std::wstring& path, const FileOpening& failure) override;
    void ShowDamagedPackage(const std::wstring& text) override;

private:
    const RunVoice& voice_;
    HWND owner_;
};

}  // namespace velkast
