/*
 * Checks how the updater's reader takes each script line: its length cut, a "//" cut, a leading
 * tab, and text after a tab or carriage return. It also checks the launch line through
 * DiagnoseLaunch. DiagnoseLines passes lines numbered from 1, matching d.views[i] to line i+1.
 */
#include "tools/check/Diagnosis.h"

#include "core/script/ScriptWords.h"
#include "tools/check/CheckText.h"

namespace velkast::check {
namespace {

void Lexical(Diagnosis& d, std::uint32_t line, const LineView& view) {
    if (!view.content) {
        return;  // blank or a comment, however long
    }
    // The reported count adds the line end to the raw text.
    if (view.tooLong) {
        d.out.Add(line, DiagnosticCode::LongLine,
                  L"the line holds " + Number(view.raw.size() + view.endLength) +
                      L" characters with its line end: the updater reads only the first 1023 and drops the "
                      L"rest");
    }
    if (view.commentCut()) {
        std::wstring text = L"\"//\" starts a comment here: the updater reads this line only as far as " +
                            ShortQuoted(std::wstring(view.kept));
        if (IsSpace(view.kept.back())) {
            text += L", spaces included";
        }
        d.out.Add(line, DiagnosticCode::CommentCut, text);
    }
    // A tab-led line returns after its warning, so it never also gets the text-after-tab warning.
    const LineUse* use = d.Use(line);
    if (view.tabLed) {
        // A line read as no text is left to the refusal. A block line read as empty names the
        // block line it stands for; any other tab-led line gets the general warning.
        if (use != nullptr && use->use == LineUse::Use::NoText) {
            return;  // the refusal says it
        }
        if (use != nullptr && use->use == LineUse::Use::BlockLine) {
            d.out.Add(line, DiagnosticCode::TabLed,
                      L"the line begins with a tab: the updater reads this " +
                          std::wstring(BlockLineName(use->which)) + L" as empty text");
        } else {
            d.out.Add(
                line, DiagnosticCode::TabLed,
                L"the line begins with a tab: wherever the updater expects a header or a file line, such "
                L"a line stops the update without a message");
        }
        return;
    }
    // Lines whose later fields were used for a block's missing lines are not warned about. The
    // wording names a tab when the kept text holds one, and a carriage return otherwise.
    if (view.moreFields && d.trace.lastFieldLines.count(line) == 0) {
        const bool tab = view.kept.find(L'\t') != std::wstring::npos;
        d.out.Add(
            line, DiagnosticCode::TextAfterTab,
            std::wstring(tab ? L"text after a tab is ignored" : L"text after a carriage return is ignored") +
                L": the updater reads only " + ShortQuoted(*view.FirstField()) + L" from this line");
    }
}

}  // namespace

// Warns about the launch line. A header there is treated as the launch line and not as a header.
// The existence test uses the launch document as the updater forms it, not as the script spells
// it.
void DiagnoseLaunch(Diagnosis& d) {
    if (!d.report.launch) {
        return;
    }
    const LaunchReport& launch = *d.report.launch;
    if (launch.text == kParameterHeader || launch.text == kPostProcessHeader) {
        d.out.Add(
            launch.line, DiagnosticCode::HeaderAsLaunchLine,
            L"the first line with content is always the launch line: this header is not recognised, and "
            L"the lines after it are read as file lines");
    }
    if (d.launchDocument && d.system.IsPathMissing(*d.launchDocument)) {
        d.out.Add(launch.line, DiagnosticCode::LaunchMissing,
                  L"the launch document " + *launch.document +
                      L" does not exist: the updater opens it at start-up without checking");
    }
}

void DiagnoseLines(Diagnosis& d) {
    for (std::size_t i = 0; i < d.views.size(); ++i) {
        Lexical(d, static_cast<std::uint32_t>(i + 1), d.views[i]);
    }
}

}  // namespace velkast::check
