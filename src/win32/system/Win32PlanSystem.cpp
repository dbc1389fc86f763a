/*
 * Answers the plan builder's questions from the real system. Registry lookups go to
 * ReadInstallDirValue, a path with no attributes counts as missing, and file checks open the file
 * with TryOpenForRead and report its size, or its size and SHA-256 digest. A failure carries the
 * system's error code and its text. PlanBoxes turns the builder's messages into boxes through the
 * run's voice, so a run without a person answers them unseen.
 */
#include "win32/system/Win32PlanSystem.h"

#include "core/script/UpdaterBoxes.h"
#include "win32/ui/SystemErrorText.h"
#include "win32/files/FileSha256.h"
#include "win32/files/OpenForRead.h"
#include "win32/files/PathAttributes.h"
#include "win32/system/InstallDirRegistry.h"

namespace velkast {

bool Win32PlanSystem::ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) {
    return ReadInstallDirValue(hive, key, value);
}

bool Win32PlanSystem::IsPathMissing(const std::wstring& path) {
    return HasNoAttributes(path);
}

FileOpening Win32PlanSystem::OpenForReadSize(const std::wstring& path) {
    DWORD error = ERROR_SUCCESS;
    const UniqueFile file = TryOpenForRead(path.c_str(), error);
    // On failure the size is absent, and the code is the one TryOpenForRead reported.
    if (!file) {
        return FileOpening{std::nullopt, error, SystemErrorText(error)};
    }
    return FileOpening{OpenFileSize(file.get()), ERROR_SUCCESS, {}};
}

FileDigest Win32PlanSystem::OpenForReadDigest(const std::wstring& path) {
    DWORD error = ERROR_SUCCESS;
    const UniqueFile file = TryOpenForRead(path.c_str(), error);
    if (file) {
        const std::uint64_t size = OpenFileSize(file.get());
        // error is handed to FileSha256 too, so the shared failure return below carries whichever
        // code it was last left with: the open's or the read's.
        if (const std::optional<Sha256Digest> digest = FileSha256(file.get(), error)) {
            return FileDigest{FileOpening{size, ERROR_SUCCESS, {}}, digest};
        }
    }
    return FileDigest{FileOpening{std::nullopt, error, SystemErrorText(error)}, std::nullopt};
}

void PlanBoxes::ShowPlanMessage(const std::wstring& text, const wchar_t* caption) {
    voice_.Box(owner_, text.c_str(), caption, MB_OK | MB_TOPMOST);
}

// The path is not shown; the text is the system's message, or a fallback with the numeric code,
// such as "(エラーコード 5)".
void PlanBoxes::ShowOpenFailure(const std::wstring&, const FileOpening& failure) {
    // Without the system's text the code at least lets the user ask for help.
    const std::wstring text = !failure.errorText.empty() ? failure.errorText
                                                         : L"ファイルを開けませんでした。(エラーコード " +
                                                               std::to_wstring(failure.error) + L")";
    voice_.Box(nullptr, text.c_str(), kOpenFailureCaption, MB_OK | MB_ICONINFORMATION);
}

void PlanBoxes::ShowDamagedPackage(const std::wstring& text) {
    voice_.Box(owner_, text.c_str(), kDamagedPackageCaption, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

}  // namespace velkast
