/*
 * Holds the steps of start-up. TakeInstance claims a named mutex that a second instance cannot
 * own. ProgramFolder finds the folder of the executable, and LoadScript and LoadManifest read
 * Update.up and Update.sha256 from there. OpenLaunchDocument opens the document that the launch
 * line names. ShowDialogs runs a modeless wait dialog, then the modal copy dialog. Failures are
 * told through the RunVoice passed in, either directly or through ReportError.
 */
#include "win32/app/Startup.h"

#include "core/paths/InstallRoot.h"
#include "core/paths/ProgramFolder.h"
#include "core/platform/AnsiText.h"
#include "core/script/LaunchLine.h"
#include "core/script/ScriptWords.h"
#include "core/script/UpdaterBoxes.h"
#include "core/text/TextLine.h"
#include "resource.h"
#include "win32/app/VelkastDlg.h"
#include "win32/app/WaitDlg.h"
#include "win32/ui/ErrorReport.h"
#include "win32/files/OpenForRead.h"
#include "win32/log/RunLogFile.h"
#include "win32/system/Owners.h"
#include "win32/window/WndBase.h"

namespace velkast {
namespace {

constexpr wchar_t kMutexName[] = L"__Velkast_Class__";
constexpr wchar_t kMutexFailed[] = L"ミューテックスオブジェクトの作成に失敗しました。";
constexpr wchar_t kAlreadyRunning[] =
    L"ミューテックスオブジェクトの作成に失敗しました。ERROR_ALREADY_EXISTS ";

}  // namespace

void OpenLaunchDocument(const RunVoice& voice, CTextLine& script, const std::wstring& programFolder) {
    // The script's field is in the ANSI code page and is widened first. An empty document name
    // means there is nothing to open.
    const std::wstring document = LaunchDocument(WidenAnsi(script.GetField()));
    if (!document.empty()) {
        voice.Open(programFolder + document);
    }
}

InstanceCheck TakeInstance(const RunVoice& voice, OwnedMutex& mutex) {
    const HANDLE handle = CreateMutexW(nullptr, TRUE, kMutexName);
    // The last error must be read at once, before any other call resets it. ERROR_ALREADY_EXISTS
    // comes with a valid handle.
    const DWORD created = GetLastError();
    if (handle == nullptr) {
        ReportError(voice, kMutexFailed, VELKAST_HERE);
        return InstanceCheck::Failed;
    }
    if (created == ERROR_ALREADY_EXISTS) {
        // Another instance owns it; this one only holds a handle.
        const UniqueHandle other(handle);
        ReportError(voice, kAlreadyRunning, VELKAST_HERE);
        return InstanceCheck::AnotherInstance;
    }
    // The owner keeps the handle, and with it the mutex, for the rest of the run.
    mutex.reset(handle);
    return InstanceCheck::Taken;
}

void ReportMissingScript(const RunVoice& voice) {
    voice.Box(nullptr, kScriptMissingText, kScriptMissingCaption, MB_OK);
}

void ShowDialogs(HINSTANCE instance,
                 CTextLine& script,
                 CopyJob& job,
                 const RunVoice& voice,
                 const CopyDialogOptions& options) {
    // Torn down in the reverse order: the copy dialog (once its worker has
    // ended), then the wait dialog.
    CWaitDlg waitDialog;
    // The dialog object reaches BaseWndProc through lParam. The modeless dialog's handle is given
    // to the copy dialog.
    const HWND wait = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_WAIT), nullptr, BaseWndProc,
                                         reinterpret_cast<LPARAM>(&waitDialog));
    // Paint it now: the plan is built inside the copy dialog's initialisation,
    // before any message loop runs, and the wait dialog would stay blank.
    UpdateWindow(wait);

    CVelkastDlg copyDialog(script, job, wait, voice, options);
    // This returns only when the copy dialog has ended.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_COPY), nullptr, BaseWndProc,
                    reinterpret_cast<LPARAM>(&copyDialog));
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A name that fills the whole buffer was cut: as good as none.
    if (length > 0 && length < MAX_PATH) {
        return ProgramFolderOfFile(path);
    }
    return MakeRootPath(0, L"");
}

bool ReadScriptFile(const std::wstring& path, HeapBlock& block, std::uint32_t& size) {
    block.reset();
    size = 0;
    if (path.empty()) {
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    const UniqueFile file = TryOpenForRead(path.c_str(), error);
    if (!file) {
        return false;
    }
    LARGE_INTEGER fileSize{};
    // The store takes at most 32-bit sizes; a larger file is not a script.
    if (!GetFileSizeEx(file.get(), &fileSize) || fileSize.QuadPart <= 0 ||
        fileSize.QuadPart >= 0xFFFFFFFFLL) {
        return false;
    }
    const auto bytes = static_cast<std::uint32_t>(fileSize.QuadPart);
    HeapBlock data(bytes);
    if (!data) {
        return false;
    }
    DWORD read = 0;
    if (!ReadFile(file.get(), data.get(), bytes, &read, nullptr)) {
        return false;
    }
    // The block and size are set only here, so every false return leaves them as reset at the
    // start.
    block = std::move(data);
    size = bytes;
    return true;
}

std::optional<ManifestReading> LoadManifest(const std::wstring& programFolder) {
    if (programFolder.empty()) {
        return std::nullopt;
    }
    const std::wstring path = programFolder + kManifestFileName;
    DWORD error = ERROR_SUCCESS;
    const UniqueFile file = TryOpenForRead(path.c_str(), error);
    if (!file) {
        // A missing file or folder means no manifest at all. Any other open failure gives an
        // unreadable reading with the system's reason.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        return UnreadableManifest(path, ErrorReason(error));
    }
    const std::uint64_t size = OpenFileSize(file.get());
    // The size is checked before the buffer is allocated, so an oversized file is never read into
    // memory.
    if (size > kMaxManifestBytes) {
        return UnreadableManifest(path,
                                  L"it is larger than any manifest, " + std::to_wstring(size) + L" bytes");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0) {
        DWORD read = 0;
        const bool readAll = ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &read, nullptr);
        // When a read succeeds but comes up short there is no system error, so ERROR_HANDLE_EOF
        // stands as the reason.
        const DWORD failure = readAll ? ERROR_HANDLE_EOF : GetLastError();
        if (!readAll || read != size) {
            return UnreadableManifest(path, ErrorReason(failure));
        }
    }
    return ReadManifest(path, bytes);
}

bool LoadScript(const std::wstring& programFolder, CTextLine& script) {
    // Without its folder the script would be read from the current folder.
    if (programFolder.empty()) {
        return false;
    }
    HeapBlock bytes;
    std::uint32_t size = 0;
    if (!ReadScriptFile(programFolder + kScriptFileName, bytes, size)) {
        return false;
    }
    // A failed Load clears the store, so a partial load leaves nothing behind.
    if (script.Load(bytes.get(), size)) {
        return true;
    }
    script.Clear();
    return false;
}

}  // namespace velkast
