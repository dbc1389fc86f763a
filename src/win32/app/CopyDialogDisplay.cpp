/*
 * The worker's calls only record progress on board_. The dialog's thread reads a snapshot in Draw,
 * on each frame tick or on the worker's request, and sets a control only through SetText, which
 * remembers what each control shows. Flush and Finished use SendMessageW, so the worker waits
 * until the dialog's thread has handled them.
 */
#include "win32/app/CopyDialogDisplay.h"

#include <commctrl.h>

#include "core/copy/ByteCount.h"
#include "core/copy/Progress.h"
#include "resource.h"

namespace velkast {

void CopyDialogDisplay::StartFrames() {
    SetTimer(dialog_, kFrameTimer, kFrameMilliseconds, nullptr);
}

bool CopyDialogDisplay::Handle(UINT message, WPARAM wParam) {
    // wParam carries the timer's id, so only the frame timer draws.
    if ((message == WM_TIMER && wParam == kFrameTimer) || message == kDrawNowMessage) {
        Draw();
        return true;
    }
    if (message == kFinishedMessage) {
        ShowFinished();
        return true;
    }
    return false;
}

void CopyDialogDisplay::ShowFinished() {
    // Drawing before the timer stops shows the last report, even one that came after the final
    // frame.
    Draw();
    KillTimer(dialog_, kFrameTimer);
    SetDlgItemTextW(dialog_, IDC_HEADING, L"コピーが終了しました");
    EnableWindow(GetDlgItem(dialog_, IDC_EXIT), TRUE);
}

void CopyDialogDisplay::SetText(int control, const std::wstring& text, std::optional<std::wstring>& shown) {
    // An empty optional differs from any text, so the first draw always sets the control.
    if (shown != text) {
        SetDlgItemTextW(dialog_, control, text.c_str());
        shown = text;
    }
}

void CopyDialogDisplay::Draw() {
    const ProgressSnapshot now = board_.Read();
    // A control keeps its initial text until a file has started or bytes have been reported.
    if (now.fileStarted) {
        SetText(IDC_TARGET_FOLDER, now.targetFolder, targetFolder_);
        SetText(IDC_FILE_NAME, now.displayName, fileName_);
    }
    if (!now.bytesReported) {
        return;
    }
    std::wstring copied;
    SetText(IDC_COPIED_BYTES, FormatByteCount(copied, now.copiedBytes), copiedBytes_);
    const std::uint64_t percent = ProgressPercent(now.copiedBytes, plan_.totalBytes);
    const auto position = static_cast<std::uint32_t>(percent);
    // The cached position means PBM_SETPOS is sent only when the bar actually moves.
    if (barPosition_ != position) {
        SendDlgItemMessageW(dialog_, IDC_PROGRESS, PBM_SETPOS, position, 0);
        barPosition_ = position;
    }
    SetText(IDC_PERCENT, PercentText(percent), percentText_);
}

void CopyDialogDisplay::FileStarted(const std::wstring& targetFolder, const std::wstring& displayName) {
    board_.FileStarted(targetFolder, displayName);
}

void CopyDialogDisplay::ShowFile(const std::wstring& targetFolder, const std::wstring& displayName) {
    board_.FileStarted(targetFolder, displayName);
}

void CopyDialogDisplay::BytesCopied(std::uint64_t copiedBytes) {
    board_.BytesCopied(copiedBytes);
}

// A dialog that is gone takes no message: the worker then waits for nothing.
void CopyDialogDisplay::Flush() {
    SendMessageW(dialog_, kDrawNowMessage, 0, 0);
}

HWND CopyDialogDisplay::BoxOwner() {
    // Once the dialog is destroyed, boxes get no owner rather than a dead window.
    return IsWindow(dialog_) ? dialog_ : nullptr;
}

void CopyDialogDisplay::Finished() {
    SendMessageW(dialog_, kFinishedMessage, 0, 0);
}

}  // namespace velkast
