/*
 * Holds the table of diagnostic kinds. Each row gives a code, its name, its default severity, an
 * optional second allowed severity and a one-line description. KindOf finds a row by the code's
 * numeric value, so rows must follow the enum's order. Diagnostics::Add takes its default severity
 * from here and asserts that any severity it is given is allowed. CodeName gives the row's name.
 */
#include "tools/check/DiagnosticCatalogue.h"

namespace velkast::check {
namespace {

using Code = DiagnosticCode;
constexpr Severity kError = Severity::Error;
constexpr Severity kWarning = Severity::Warning;
constexpr Severity kNote = Severity::Note;
// An empty optional is used as the second severity of codes that allow only their default. Only
// PostProcessUnchecked has a second one here: Note, used when its item exists.
constexpr std::optional<Severity> kOnly;

}  // namespace

// The table is a function-local static, built once on the first call and shared by every caller
// after that.
const std::vector<DiagnosticKind>& DiagnosticKinds() {
    static const std::vector<DiagnosticKind> kinds = {
        {Code::NoContent, "no-content", kError, kOnly,
         L"no line with content: the box that the script is missing"},
        {Code::Unreadable, "unreadable", kError, kOnly,
         L"no file to read: the box that the script is missing"},
        {Code::TabStop, "tab-stop", kError, kOnly,
         L"a header or file line begins with a tab: the updater stops without a message"},
        {Code::RootRequired, "root-required", kError, kOnly,
         L"a required block without a valid install root"},
        {Code::FolderMarker, "folder-marker", kError, kOnly, L"a folder line without \"%Root%\\\""},
        {Code::PostProcessMarker, "post-process-marker", kError, kOnly,
         L"a post-process line without \"%Root%\\\""},
        {Code::TooManyFiles, "too-many-files", kError, kOnly, L"more file lines than the plan takes"},
        {Code::SourceUnreadable, "source-unreadable", kError, kOnly, L"a source file that cannot be opened"},
        {Code::PostProcessUnreadable, "post-process-unreadable", kError, kOnly,
         L"a post-process item that cannot be opened"},
        {Code::PackageDamaged, "package-damaged", kError, kOnly,
         L"a planned file that the package's manifest does not vouch for, or a manifest that cannot be read"},
        {Code::NoFiles, "no-files", kError, kOnly, L"no file line is accepted"},
        {Code::NearMissHeader, "near-miss-header", kWarning, kOnly,
         L"a line that is nearly a block header, read as a file line"},
        {Code::HeaderAsLaunchLine, "header-as-launch-line", kWarning, kOnly,
         L"a header read as the launch line"},
        {Code::HeaderInBlock, "header-in-block", kWarning, kOnly,
         L"a header read as a line of a block that lacks lines"},
        {Code::DroppedBeforeBlock, "dropped-before-block", kWarning, kOnly,
         L"a file line before any parameter block, ignored"},
        {Code::EndsInBlock, "ends-in-block", kWarning, kOnly,
         L"the script ends inside a block, whose missing lines read as empty"},
        {Code::TabLed, "tab-led", kWarning, kOnly, L"a line that begins with a tab"},
        {Code::TextAfterTab, "text-after-tab", kWarning, kOnly, L"text after a tab, ignored"},
        {Code::CommentCut, "comment-cut", kWarning, kOnly, L"\"//\" inside a line cuts a path or URL"},
        {Code::LongLine, "long-line", kWarning, kOnly, L"a line over 1023 characters, cut"},
        {Code::NoneSpelling, "none-spelling", kWarning, kOnly,
         L"a check list that is nearly \"None\": mode 0 without names"},
        {Code::CheckZeroNoNames, "check-zero-no-names", kWarning, kOnly,
         L"check mode 0 without names, which never verifies"},
        {Code::CheckModeNotNumber, "check-mode-not-number", kWarning, kOnly,
         L"a check mode that is not a number"},
        {Code::RootModeNotNumber, "root-mode-not-number", kWarning, kOnly,
         L"a root mode that is not a number"},
        {Code::RootModeRange, "root-mode-range", kWarning, kOnly,
         L"a root mode outside 0..255: only the low 8 bits count"},
        {Code::EmptyMessage, "empty-message", kWarning, kOnly, L"a required block whose message is blank"},
        {Code::MarkerNotAtStart, "marker-not-at-start", kWarning, kOnly,
         L"\"%Root%\\\" not at the start of the line"},
        {Code::FolderNoBackslash, "folder-no-backslash", kWarning, kOnly,
         L"a folder without its final backslash"},
        {Code::Spaces, "spaces", kWarning, kOnly,
         L"spaces around a key, check name, folder line or file line, or a line of spaces"},
        {Code::AbsoluteFileLine, "absolute-file-line", kWarning, kOnly, L"a file line that is absolute"},
        {Code::ClimbsOut, "climbs-out", kWarning, kOnly, L"a file line that climbs out of the install root"},
        {Code::LongPath, "long-path", kWarning, kOnly, L"a path of 260 characters or more"},
        {Code::DuplicateFileLine, "duplicate-file-line", kWarning, kOnly, L"the same copy twice"},
        {Code::SameDestination, "same-destination", kWarning, kOnly, L"two copies to one file"},
        {Code::PostProcessReplaced, "post-process-replaced", kWarning, kOnly,
         L"a later post-process block replaces this one"},
        {Code::PostProcessUnchecked, "post-process-unchecked", kWarning, kNote,
         L"a post-process block after the last file line: the updater never checks its item (a note when it "
         L"exists here)"},
        {Code::ExclusiveDropsPostProcess, "exclusive-drops-post-process", kWarning, kOnly,
         L"a post-process block that an exclusive block's end leaves unread"},
        {Code::LaunchMissing, "launch-missing", kWarning, kOnly, L"the launch document does not exist"},
        {Code::Bom, "bom", kWarning, kOnly, L"a UTF-8 byte order mark"},
        {Code::Utf8, "utf8", kWarning, kOnly, L"UTF-8 text, which the updater reads in code page 932"},
        {Code::Utf16, "utf16", kWarning, kOnly, L"UTF-16 text, of which the updater reads almost nothing"},
        {Code::Nul, "nul", kWarning, kOnly, L"a NUL byte, where the updater stops reading"},
        {Code::CrLineEnds, "cr-line-ends", kWarning, kOnly, L"lines that end with CR alone: one line"},
        {Code::RootNotFound, "root-not-found", kNote, kOnly, L"an install root not found here"},
        {Code::RootRejected, "root-rejected", kNote, kOnly,
         L"an install root rejected by its check list here"},
        {Code::RootMissing, "root-missing", kWarning, kOnly, L"an install root that does not exist here"},
        {Code::RootUnusable, "root-unusable", kWarning, kOnly,
         L"an INSTALLDIR value that the updater takes as it stands: relative, in quotes, or with %VARIABLE%"},
        {Code::ManifestMismatch, "manifest-mismatch", kWarning, kOnly,
         L"a file of the package that the plan does not copy: not listed in the manifest, or listed and "
         L"absent "
         L"or different"},
        {Code::Dropped, "dropped", kNote, kOnly, L"a file line skipped for its block's install root"},
        {Code::ExclusiveEnd, "exclusive-end", kNote, kOnly, L"the end of the pass at an exclusive block"},
    };
    return kinds;
}

// The code's enum value is cast to an index, so the row at position n must be the kind of the code
// whose value is n.
const DiagnosticKind& KindOf(DiagnosticCode code) {
    // The table holds every code in its order; a test holds it to that.
    return DiagnosticKinds()[static_cast<std::size_t>(code)];
}

// Gives the short name from the code's row, such as "tab-led" for TabLed.
std::string_view CodeName(DiagnosticCode code) {
    return KindOf(code).name;
}

}  // namespace velkast::check
