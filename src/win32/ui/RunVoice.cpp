/*
 * Carries out a run's boxes and document openings as its options chose them. With a log, each one
 * is written there first; then it is shown or opened, or answered and skipped.
 */
#include "win32/ui/RunVoice.h"

#include "core/run/RunOptions.h"
#include "win32/ui/MessageBoxSeam.h"
#include "win32/ui/ShellSeam.h"

namespace velkast {

int RunVoice::Box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) const {
    if (log_ != nullptr) {
        const std::wstring heading = caption == nullptr ? std::wstring(L"box without caption")
                                                        : L"box \"" + std::wstring(caption) + L"\"";
        log_->Write(heading + (showBoxes_ ? L": " : L", not shown: ") + (text == nullptr ? L"" : text));
    }
    if (!showBoxes_) {
        // MB_TYPEMASK isolates the button set. A retry box answers IDCANCEL so that no loop keeps
        // retrying unseen; every other box answers IDOK.
        return (style & MB_TYPEMASK) == MB_RETRYCANCEL ? IDCANCEL : IDOK;
    }
    return ShowMessageBox(owner, text, caption, style);
}

void RunVoice::Open(const std::wstring& path) const {
    if (!openDocuments_) {
        if (log_ != nullptr) {
            log_->Write(L"not opened (quiet run): " + path);
        }
        return;
    }
    if (log_ != nullptr) {
        log_->Write(L"opening " + path);
    }
    OpenWithShell(path);
}

RunVoice VoiceFor(const RunOptions& options, RunLog& log) {
    // Boxes are shown unless the run is unattended; documents open in every mode except Quiet.
    return RunVoice(log, !options.unattended(), options.mode != RunMode::Quiet);
}

}  // namespace velkast
