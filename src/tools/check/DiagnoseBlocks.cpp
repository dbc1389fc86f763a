/*
 * Turns the checker's trace of parameter blocks and their lines into diagnostics. DiagnoseBlocks
 * makes two passes. It first walks each traced block, warning when the script ends inside it and,
 * for parameter blocks, judging the install root the registry gave. It then walks each traced
 * block line and dispatches on which line of its block it is: registry key, check list, root mode,
 * message, folder or post-process line. A block trace finds its report through block.index, and a
 * block line finds its block trace through line.block, so the trace and the report must list
 * blocks alike. RejectionText is shared with the refusal diagnostics to word why a root is not
 * valid.
 */
#include "tools/check/Diagnosis.h"

#include <algorithm>

#include "core/base/AsciiText.h"
#include "core/script/CheckList.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/script/ScriptWords.h"
#include "core/script/ScriptNumber.h"
#include "tools/check/CheckText.h"

namespace velkast::check {
namespace {

using Which = PlanObserver::BlockLine;
using Verdict = PlanObserver::RootVerdict;

// Whether the updater can use the install root that the registry gave as it
// stands, and whether it exists here.
void RootUse(Diagnosis& d, const BlockReport& block) {
    // A root counts as absolute if it starts with two backslashes, with a slash, or with a drive
    // letter, colon and separator. For example, "C:\App" passes, while "C:App" fails because its
    // third character is not a separator.
    const std::wstring& root = block.installRoot;
    const bool absolute = StartsWith(root, L"\\\\") || StartsWith(root, L"/") ||
                          (root.size() >= 3 && root[1] == L':' && (root[2] == L'\\' || root[2] == L'/'));
    std::wstring why;
    // Only the first matching reason is kept, in this order: quotes, then a %VARIABLE%, then
    // relative.
    if (root.find(L'"') != std::wstring::npos) {
        why = L"is in quotes, which the updater takes as part of the folder";
    } else if (const std::size_t percent = root.find(L'%');
               percent != std::wstring::npos && root.find(L'%', percent + 1) != std::wstring::npos) {
        why = L"holds a %VARIABLE%, which the updater does not expand";
    } else if (!absolute) {
        why = L"is relative: the updater takes it from whatever folder it runs in";
    }
    // When the block records no hive, the message names CurrentUser.
    const std::wstring named = L"the install root " + ShortQuoted(root) + L" (INSTALLDIR of " +
                               HiveName(block.hive.value_or(RegistryHive::CurrentUser)) + L"\\" + block.key +
                               L")";
    // An unusable root gets only RootUnusable; only a root that passes those tests is looked up on
    // this machine.
    if (!why.empty()) {
        d.out.Add(block.keyLine, DiagnosticCode::RootUnusable, named + L" " + why);
    } else if (d.system.IsPathMissing(root)) {
        d.out.Add(
            block.keyLine, DiagnosticCode::RootMissing,
            named +
                L" does not exist here: the updater would make it again and copy the block's files "
                L"into it" +
                (block.verdict == Verdict::Unchecked ? L"; a check list would refuse such a root" : L""));
    }
}

// Adds the notes on one parameter block's install root. It skips the last block when the report
// already holds a RootRequired refusal, which relies on DiagnoseRefusal having set that refusal
// before this runs.
void RootNotes(Diagnosis& d, const BlockReport& block) {
    // The refusal says it.
    if (d.report.refusal && d.report.refusal->code == RefusalCode(PlanObserver::Refusal::RootRequired) &&
        &block == &d.report.blocks.back()) {
        return;
    }
    // A root that was not found has no value to judge.
    if (block.verdict != Verdict::NotFound) {
        RootUse(d, block);
    }
    // A NotFound block whose keyLine is 0 gets no note at all.
    if (block.verdict == Verdict::NotFound && block.keyLine != 0) {
        d.out.Add(block.keyLine, DiagnosticCode::RootNotFound,
                  RejectionText(block) + L" here: the file lines of this block are ignored");
    } else if (block.verdict == Verdict::Rejected) {
        // A rejection is tied to the check-list line, since that list rejected the root.
        d.out.Add(block.checkListLine, DiagnosticCode::RootRejected,
                  RejectionText(block) + L": the file lines of this block are ignored");
    }
}

// Warns about a check-list line. Text equal to kNoCheckList is skipped, and a near spelling of
// "None" gets only NoneSpelling; any other text is split into a mode and names and checked part by
// part.
void CheckList(Diagnosis& d, std::uint32_t line, const std::wstring& text) {
    if (text == kNoCheckList) {
        return;
    }
    if (Folded(text) == L"none") {
        d.out.Add(line, DiagnosticCode::NoneSpelling,
                  L"the check list " + ShortQuoted(text) +
                      L" is not exactly \"None\": the updater reads it as check mode 0 without names, which "
                      L"never verifies the install root");
        return;
    }
    const CheckListParts parts = SplitCheckList(text);
    // An empty mode text is not warned about. parts.mode is what SplitCheckList read, and the
    // message reports it as the updater's reading.
    if (!parts.modeText.empty() && !IsPlainNumber(parts.modeText)) {
        d.out.Add(line, DiagnosticCode::CheckModeNotNumber,
                  L"the check mode " + ShortQuoted(parts.modeText) +
                      L" is not a number: the updater reads it as " + std::to_wstring(parts.mode));
    }
    // This can follow the not-a-number warning: a mode text that reads as 0 with no names gives
    // both.
    if (parts.mode == 0 && parts.names.empty()) {
        d.out.Add(line, DiagnosticCode::CheckZeroNoNames,
                  L"check mode 0 without names never verifies the install root: name a file or folder of the "
                  L"application after it, or write \"None\"");
    }
    // Each name is checked on its own, so every padded name gets its own warning.
    for (const std::wstring& name : parts.names) {
        if (HasEdgeSpaces(name)) {
            d.out.Add(line, DiagnosticCode::Spaces,
                      L"the check name " + ShortQuoted(name) +
                          L" has spaces at its start or end: the updater looks for it with them");
        }
    }
}

// Warns about a root-mode line. The parsed value is masked to its low 8 bits; for example, 300
// reads as 44 and -1 as 255.
void RootMode(Diagnosis& d, std::uint32_t line, const std::wstring& text) {
    const std::int32_t value = ParseScriptNumber(text);
    const auto mode = static_cast<std::uint8_t>(value & 0xFF);
    const std::wstring reading = std::to_wstring(mode) + L" (" + RootModeName(mode) + L")";
    // The not-a-number test comes first, so non-numeric text never also gets the range warning.
    if (!IsPlainNumber(text)) {
        d.out.Add(
            line, DiagnosticCode::RootModeNotNumber,
            L"the root mode " + ShortQuoted(text) + L" is not a number: the updater reads it as " + reading);
    } else if (value < 0 || value > 255) {
        d.out.Add(line, DiagnosticCode::RootModeRange,
                  L"only the low 8 bits of the root mode count: the updater reads " + std::to_wstring(value) +
                      L" as " + reading);
    }
}

// A folder line or a post-process line.
void RootLine(Diagnosis& d, const BlockLineTrace& line, bool folder) {
    const std::wstring& text = line.text;
    const std::size_t marker = text.find(kRootMarker);
    if (marker == std::wstring::npos) {
        return;  // the refusal says it
    }
    const std::wstring rest = CopyPlanBuilder::AfterRootMarker(text);
    const wchar_t* what = folder ? L"folder" : L"post-process item";
    if (marker > 0) {
        d.out.Add(
            line.line, DiagnosticCode::MarkerNotAtStart,
            L"\"%Root%\\\" is not at the start of the line: the updater drops its first seven characters "
            L"all the same, which leaves the " +
                std::wstring(what) + L" " + ShortQuoted(rest));
        return;
    }
    // Trailing spaces are not warned about here when a "//" cut the line, because the comment-cut
    // warning already says the kept text ends in spaces.
    if (!rest.empty() && IsSpace(rest.back())) {
        if (!d.CommentCut(line.line)) {
            d.out.Add(line.line, DiagnosticCode::Spaces,
                      folder ? L"the folder line ends with spaces: the updater joins them to every file name"
                             : L"the post-process line ends with spaces: the updater keeps them in the path");
        }
    } else if (folder && !rest.empty() && rest.back() != L'\\' && rest.back() != L'/') {
        d.out.Add(line.line, DiagnosticCode::FolderNoBackslash,
                  L"the folder " + ShortQuoted(rest) +
                      L" does not end with a backslash: the updater joins it to each file line without one");
    }
}

// Checks one block line. The header check runs on any kind of line, and the switch then adds the
// checks for that kind of line.
void BlockLineChecks(Diagnosis& d, const BlockLineTrace& line, const BlockTrace& block) {
    // An empty block line is a tab-led line or one past the end of the
    // script; the warnings about those say what it reads as.
    if (line.text.empty()) {
        return;
    }
    const std::wstring& text = line.text;
    // A header line that was actually present but consumed as a block line means the block before
    // it was short of lines.
    if (line.present && (text == kParameterHeader || text == kPostProcessHeader)) {
        d.out.Add(line.line, DiagnosticCode::HeaderInBlock,
                  L"this header is read as the " + std::wstring(BlockLineName(line.which)) +
                      L" of the block at line " + Number(block.header) + L": that block lacks lines");
    }
    switch (line.which) {
        case Which::RegistryKey:
            if (HasEdgeSpaces(text)) {
                d.out.Add(line.line, DiagnosticCode::Spaces,
                          L"the registry key " + ShortQuoted(text) +
                              L" has spaces at its start or end: the updater looks it up with them");
            }
            break;
        case Which::CheckList:
            CheckList(d, line.line, text);
            break;
        case Which::RootMode:
            RootMode(d, line.line, text);
            break;
        case Which::Message: {
            // The blank-message warning needs the block's root mode from the report; the text is
            // never empty here, because empty lines returned above.
            const BlockReport& report = d.report.blocks[block.index];
            if (report.rootMode == kRootRequired && std::all_of(text.begin(), text.end(), IsSpace)) {
                d.out.Add(line.line, DiagnosticCode::EmptyMessage,
                          L"the message of this required block is blank: without a valid install root the "
                          L"updater shows an empty box");
            }
            break;
        }
        case Which::Folder:
        case Which::PostProcess:
            RootLine(d, line, line.which == Which::Folder);
            break;
    }
}

// Warns when the script ends inside the block, choosing the wording by whether the last line's
// later fields were used. Only parameter blocks get the install-root notes.
void Block(Diagnosis& d, const BlockTrace& block) {
    if (!block.complete) {
        d.out.Add(block.header, DiagnosticCode::EndsInBlock,
                  block.usedLastFields
                      ? L"the script ends inside this block: the updater reads its missing lines from the "
                        L"text after the tabs of the last line, or as empty text"
                      : L"the script ends inside this block: the updater reads its missing lines as empty "
                        L"text");
    }
    if (block.parameter) {
        RootNotes(d, d.report.blocks[block.index]);
    }
}

}  // namespace

// Words why a block's root is not valid. NotFound names both hives searched; otherwise the reason
// is built from the names the check list tested.
std::wstring RejectionText(const BlockReport& block) {
    if (block.verdict == Verdict::NotFound) {
        return L"no INSTALLDIR value for the key " + ShortQuoted(block.key) + L" under " +
               HiveName(RegistryHive::CurrentUser) + L" or " + HiveName(RegistryHive::LocalMachine);
    }
    const std::wstring why = L"the check list rejects the install root " + block.installRoot + L": ";
    // No tested names means check mode 0 without names.
    if (block.testedNames.empty()) {
        return why + L"check mode 0 without names verifies nothing";
    }
    // When every name is needed, or there is only one, the last tested name is given as the
    // missing one.
    if (SplitCheckList(block.checkList).needsAll() || block.testedNames.size() == 1) {
        return why + ShortQuoted(block.testedNames.back().first) + L" does not exist";
    }
    // Otherwise all the names are listed. For example, tested names a and b give "none of a, b
    // exists", with each name quoted by ShortQuoted.
    std::wstring names;
    for (const auto& tested : block.testedNames) {
        names += (names.empty() ? L"" : L", ") + ShortQuoted(tested.first);
    }
    return why + L"none of " + names + L" exists";
}

// All block-level diagnostics are added before any line-level ones, so they come first in the
// output list.
void DiagnoseBlocks(Diagnosis& d) {
    for (const BlockTrace& block : d.trace.blocks) {
        Block(d, block);
    }
    for (const BlockLineTrace& line : d.trace.blockLines) {
        BlockLineChecks(d, line, d.trace.blocks[line.block]);
    }
}

}  // namespace velkast::check
