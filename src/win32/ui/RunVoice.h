#pragma once
// What a run says to its person: message boxes, and documents opened with
// the shell. The kind of run chooses the voice once: a person's run shows
// every box and opens every document; a run with a log writes each of them
// to it too; a run without a person answers its boxes unseen, and a quiet
// run opens no document.

#include <windows.h>

#include <string>

#include "core/run/RunLog.h"

namespace velkast {

struct RunOptions;

class RunVoice {
public:
    // Everything shown and opened, nothing written: the voice of a person's
    // run without a log.
    RunVoice() = default;
    RunVoice(RunLog& log, bool showBoxes, bool openDocuments)
        : log_(&log), showBoxes_(showBoxes), openDocuments_(openDocuments) {}

    // A box with MessageBoxW's arguments (the caption may be null) and its
    // answer. A box not shown answers OK, or Cancel where it offers a retry:
    // nobody waits for one. Any thread may ask.
    int Box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) const;

    // Whether its boxes are shown: false where nobody is there to answer.
    bool showsBoxes() const { return showBoxes_; }

    // Opens the document with the shell's "open" verb, unless the run opens none.
    void Open(const std::wstring& path) const;

private:
    RunLog* log_ = nullptr;
    bool showBoxes_ = true;
    bool openDocuments_ = true;
};

// The voice of a run with these options, writing to the log.
RunVoice VoiceFor(const RunOptions& options, RunLog& log);

}  // namespace velkast
