/*
 * Diagnoses the file lines, the lines the plan dropped, the copies the plan made, the post-process
 * items and the point where reading stops after an exclusive block. DiagnoseFiles runs FileLines,
 * PostProcess and ExclusiveEnd in that order. FileLines pairs d.report.files with d.trace.entries
 * by index, so both must list the accepted copies in the same order. Copies and destinations are
 * compared by their PathKey forms. Only the last post-process item is checked in depth, since each
 * earlier one is replaced by the next.
 */
#include "tools/check/Diagnosis.h"

#include <map>

#include "core/paths/PathText.h"
#include "core/script/ScriptWords.h"
#include "tools/check/CheckText.h"

namespace velkast::check {
namespace {

void FileLines(Diagnosis& d) {
    for (const auto& [line, text] : d.trace.fileLines) {
        // NearMissHeader gives the header the text resembles, or null when it resembles none.
        if (const wchar_t* header = NearMissHeader(text)) {
            d.out.Add(line, DiagnosticCode::NearMissHeader,
                      ShortQuoted(text) + L" is read as a file line, not as a header: the " +
                          (std::wstring(header) == kParameterHeader
                               ? L"parameter block header is exactly \"[SetParamter]\" (no \"e\" after "
                                 L"\"Param\")"
                               : L"post-process block header is exactly \"[SetPostProc]\"") +
                          L", alone on its line");
        }
        // A line of only spaces gets the line-of-spaces warning instead of the edge-spaces one.
        // Edge spaces on a line that a "//" cut are left to the comment-cut warning.
        if (OnlySpaces(text)) {
            d.out.Add(line, DiagnosticCode::Spaces,
                      L"the line holds only spaces: the updater reads it as a file line");
        } else if (HasEdgeSpaces(text) && !d.CommentCut(line)) {
            d.out.Add(line, DiagnosticCode::Spaces,
                      L"the file line " + ShortQuoted(text) +
                          L" has spaces at its start or end: the updater keeps them in the file name");
        }
        // Absolute and climbing out are reported as alternatives: an absolute line is not tested
        // for "..".
        if (IsAbsolute(text)) {
            d.out.Add(
                line, DiagnosticCode::AbsoluteFileLine,
                L"the file line " + ShortQuoted(text) +
                    L" is an absolute path: the updater joins it to the source folder and to the install "
                    L"root all the same");
        } else if (ClimbsOut(text)) {
            d.out.Add(line, DiagnosticCode::ClimbsOut,
                      L"the file line " + ShortQuoted(text) +
                          L" climbs out of the install root with \"..\": the file would land outside the "
                          L"application's folder");
        }
    }
    for (const Trace::Dropped& dropped : d.trace.dropped) {
        if (dropped.why == PlanObserver::DropReason::BeforeAnyBlock) {
            d.out.Add(dropped.line, DiagnosticCode::DroppedBeforeBlock,
                      L"this file line comes before any parameter block: the updater ignores it");
        } else {
            d.out.Add(dropped.line, DiagnosticCode::Dropped,
                      L"file line ignored: the block at line " + Number(dropped.block) +
                          L" has no valid install root here");
        }
    }
    std::map<std::wstring, std::uint32_t> copies;
    std::map<std::wstring, std::uint32_t> destinations;
    for (std::size_t i = 0; i < d.report.files.size(); ++i) {
        const FileReport& file = d.report.files[i];
        const CopyEntry& entry = d.trace.entries[i];
        const std::wstring source = entry.sourceFolder + entry.fileName;
        const std::wstring destination = entry.targetFolder + entry.fileName;
        if (IsLongPath(source)) {
            d.out.Add(file.line, DiagnosticCode::LongPath,
                      L"the source path has " + Number(source.size()) +
                          L" characters: Windows opens paths of 260 characters or more only with long path "
                          L"support, and the updater then refuses the script");
        }
        if (IsLongPath(destination)) {
            d.out.Add(file.line, DiagnosticCode::LongPath,
                      L"the destination path has " + Number(destination.size()) +
                          L" characters: Windows handles paths of 260 characters or more only with long path "
                          L"support");
        }
        // A repeated copy also repeats its destination, so it gets only DuplicateFileLine through
        // the else-if.
        const std::wstring copyKey = PathKey(source) + L"|" + PathKey(destination);
        if (const auto found = copies.find(copyKey); found != copies.end()) {
            d.out.Add(
                file.line, DiagnosticCode::DuplicateFileLine,
                L"the same copy as line " + Number(found->second) + L": the updater copies the file twice");
        } else if (const auto same = destinations.find(PathKey(destination)); same != destinations.end()) {
            d.out.Add(
                file.line, DiagnosticCode::SameDestination,
                L"the same destination as line " + Number(same->second) + L": this copy overwrites that one");
        }
        copies.emplace(copyKey, file.line);
        destinations.emplace(PathKey(destination), file.line);
    }
}

void PostProcess(Diagnosis& d) {
    const auto& items = d.trace.postProcesses;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        d.out.Add(items[i].line, DiagnosticCode::PostProcessReplaced,
                  L"the post-process block at line " + Number(items[i + 1].line) + L" replaces this one");
    }
    if (items.empty()) {
        return;
    }
    const PostProcessReport& item = items.back();
    if (IsLongPath(item.path)) {
        d.out.Add(item.line, DiagnosticCode::LongPath,
                  L"the post-process path has " + Number(item.path.size()) +
                      L" characters: Windows opens paths of 260 characters or more only with long path "
                      L"support");
    }
    // The existence check runs only on an accepted report whose item the updater did not check
    // itself. The result picks the severity: a Note when the item opens with a size here, a
    // Warning when it does not.
    if (d.report.accepted && !item.checkedByUpdater) {
        const std::wstring shown = d.system.ShownPath(item.path);
        const FileOpening opening = d.system.OpenForReadSize(item.path);
        if (opening.size) {
            d.out.Add(
                item.line, DiagnosticCode::PostProcessUnchecked, Severity::Note,
                L"the post-process block comes after the last file line: the updater never checks that " +
                    shown + L" exists (it does here)");
        } else {
            d.out.Add(
                item.line, DiagnosticCode::PostProcessUnchecked, Severity::Warning,
                L"the post-process block comes after the last file line: the updater never checks that " +
                    shown + L" exists, and it cannot be opened here (" + OpenFailureReason(opening) + L")");
        }
    }
}

// Reports where reading stops after an exclusive block; end 0 means there is no such stop.
void ExclusiveEnd(Diagnosis& d) {
    const std::uint32_t end = d.report.exclusiveEnd;
    if (end == 0) {
        return;
    }
    // Lines are numbered from 1, so the number of views is the last line.
    const auto last = static_cast<std::uint32_t>(d.views.size());
    d.out.Add(
        end, DiagnosticCode::ExclusiveEnd,
        L"the block at line " + Number(d.report.blocks.back().line) +
            L" is exclusive and its install root is valid: the updater stops reading at this header and "
            L"ignores " +
            (end < last ? L"lines " + Number(end) + L" to " + Number(last) : std::wstring(L"this line")));
    // Each ignored line that opens a post-process block is flagged too, because that item is lost.
    for (std::uint32_t line = end + 1; line <= last; ++line) {
        const LineView& view = d.views[line - 1];
        if (view.content && view.FirstField() == kPostProcessHeader) {
            d.out.Add(line, DiagnosticCode::ExclusiveDropsPostProcess,
                      L"this post-process block is ignored: the updater stops reading at line " +
                          Number(end) + L", after the exclusive block at line " +
                          Number(d.report.blocks.back().line));
        }
    }
}

}  // namespace

void DiagnoseFiles(Diagnosis& d) {
    FileLines(d);
    PostProcess(d);
    ExclusiveEnd(d);
}

}  // namespace velkast::check
