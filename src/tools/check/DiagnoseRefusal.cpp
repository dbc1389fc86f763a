/*
 * Turns the trace's refusal, if any, into one diagnostic and into the report's refusal record. The
 * line, the refusal code, the boxes the recorder saw and, for unreadable files, the system error
 * are copied first. Each refusal kind then words its own message. This must run before
 * DiagnoseBlocks, whose root notes read report.refusal to avoid repeating it.
 */
#include "tools/check/Diagnosis.h"

#include "core/copy/CopyJob.h"
#include "core/script/ScriptWords.h"
#include "tools/check/CheckText.h"

namespace velkast::check {
namespace {

using Refusal = PlanObserver::Refusal;
using Verdict = PlanObserver::RootVerdict;

}  // namespace

void DiagnoseRefusal(Diagnosis& d) {
    if (!d.trace.refusal) {
        return;
    }
    const auto [line, why] = *d.trace.refusal;
    RefusalReport refusal;
    refusal.line = line;
    refusal.code = RefusalCode(why);
    refusal.boxes = d.recorder.boxes;
    if (why == Refusal::SourceUnreadable || why == Refusal::PostProcessUnreadable) {
        refusal.systemError = d.recorder.openError;
    }
    const std::wstring shows = L": the updater shows " + BoxesText(refusal, true) + L" and stops";
    std::wstring text;
    switch (why) {
        case Refusal::NoText:
            text =
                L"the line begins with a tab: the updater reads no text from it and stops the update "
                L"here "
                L"without a message";
            break;
        case Refusal::RootRequired: {
            const BlockReport& block = d.report.blocks.back();
            // A required block's refusal is moved to the line that decided it: the key line when
            // the root was not found, the check-list line when it was rejected.
            refusal.line = block.verdict == Verdict::NotFound ? block.keyLine : block.checkListLine;
            text = L"required block without a valid install root (" + RejectionText(block) + L")" + shows;
            break;
        }
        case Refusal::FolderMarker:
        case Refusal::PostProcessMarker: {
            const BlockLineTrace& last = d.trace.blockLines.back();
            const bool folder = why == Refusal::FolderMarker;
            std::wstring hint;
            // An unfinished block explains the missing marker first. Otherwise, a match found only
            // after PathKey on both sides is reported as a difference of case.
            if (!d.trace.blocks.back().complete) {
                hint = L" (the script ends inside the block)";
            } else if (PathKey(last.text).find(PathKey(kRootMarker)) != std::wstring::npos) {
                hint = L" (the marker is case-sensitive)";
            }
            text = std::wstring(folder ? L"the folder line " : L"the post-process line ") +
                   ShortQuoted(last.text) + L" does not contain \"%Root%\\\"" + hint + shows;
            break;
        }
        case Refusal::TooManyFiles:
            text = L"one file line too many: the updater accepts at most " + Number(kMaxCopyEntries) +
                   L" file lines" + shows;
            break;
        case Refusal::SourceUnreadable:
            text = L"cannot open the source " + d.system.ShownPath(d.recorder.openPath) + L" (" +
                   d.recorder.openError + L")" + shows;
            break;
        case Refusal::PostProcessUnreadable:
            text = L"cannot open the post-process item " + d.system.ShownPath(d.recorder.openPath) +
                   L" named at line " + Number(d.trace.postProcesses.back().line) + L" (" +
                   d.recorder.openError + L"); the updater checks it with every file line after it" + shows;
            break;
        case Refusal::PackageDamaged:
            text = ManifestCheckText(d, d.trace.manifestChecks.back()) + shows;
            break;
        case Refusal::NoFiles:
            text = std::wstring(L"no file line is accepted") +
                   (d.trace.fileLines.empty() ? L" (the script has none)" : L"") + shows;
            break;
    }
    // The diagnostic uses refusal.line, which the RootRequired case may have moved, before the
    // record is moved into the report.
    d.out.Add(refusal.line, refusal.code, text);
    d.report.refusal = std::move(refusal);
}

}  // namespace velkast::check
