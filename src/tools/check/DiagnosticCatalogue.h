#pragma once
// Every diagnostic the checker gives: its stable code, the severity it comes
// with and what it means. Call sites name a code; the text and line of each
// diagnostic are theirs, its code's name and severity are the catalogue's.

#include <optional>
#include <string_view>
#include <vector>

namespace velkast::check {

enum class Severity { Error, Warning, Note };

enum class DiagnosticCode {
    // The updater refuses the script.
    NoContent,
    Unreadable,
    TabStop,
    RootRequired,
    FolderMarker,
    PostProcessMarker,
    TooManyFiles,
    SourceUnreadable,
    PostProcessUnreadable,
    PackageDamaged,
    NoFiles,
    // Mistakes that the updater passes over without a word.
    NearMissHeader,
    HeaderAsLaunchLine,
    HeaderInBlock,
    DroppedBeforeBlock,
    EndsInBlock,
    TabLed,
    TextAfterTab,
    CommentCut,
    LongLine,
    NoneSpelling,
    CheckZeroNoNames,
    CheckModeNotNumber,
    RootModeNotNumber,
    RootModeRange,
    EmptyMessage,
    MarkerNotAtStart,
    FolderNoBackslash,
    Spaces,
    AbsoluteFileLine,
    ClimbsOut,
    LongPath,
    DuplicateFileLine,
    SameDestination,
    PostProcessReplaced,
    PostProcessUnchecked,
    ExclusiveDropsPostProcess,
    LaunchMissing,
    Bom,
    Utf8,
    Utf16,
    Nul,
    CrLineEnds,
    // Decisions that depend on the machine.
    RootNotFound,
    RootRejected,
    RootMissing,
    RootUnusable,
    ManifestMismatch,
    Dropped,
    ExclusiveEnd,
};

struct DiagnosticKind {
    DiagnosticCode code;
    std::string_view name;  // as reports write it, such as "near-miss-header"
    Severity severity;      // the one it comes with
    // The other one it may come with, where what it says depends on the
    // machine (post-process-unchecked: a note when the item exists here).
    std::optional<Severity> otherSeverity;
    std::wstring_view summary;

    bool Allows(Severity given) const { return given == severity || given == otherSeverity; }
};

// The whole catalogue, one kind for each code, in the order of the codes.
const std::vector<DiagnosticKind>& DiagnosticKinds();
const DiagnosticKind& KindOf(DiagnosticCode code);
std::string_view CodeName(DiagnosticCode code);

}  // namespace velkast::check
