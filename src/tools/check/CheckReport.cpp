/*
 * Holds the report's small shared functions. Severity and block line names come from linear tables
 * with a fallback for values not listed. Warning counts and the exit status are derived from the
 * diagnostics. Refusal reasons map to diagnostic codes, and a refusal's boxes are turned into one
 * quoted sentence.
 */
#include "tools/check/CheckReport.h"

#include <algorithm>

#include "core/base/AsciiText.h"

#include "core/script/CopyPlanBuilder.h"
#include "core/script/UpdaterBoxes.h"

namespace velkast::check {
namespace {

using Which = PlanObserver::BlockLine;
using Refusal = PlanObserver::Refusal;

// A value paired with its name; the tables below are arrays of these.
template <typename Enum, typename Text>
struct Name {
    Enum value;
    Text text;
};

// The text that the table gives the value, or the fallback.
template <typename Enum, typename Text, std::size_t N>
Text Lookup(const Name<Enum, Text> (&table)[N], Enum value, Text fallback) {
    for (const auto& name : table) {
        if (name.value == value) {
            return name.text;
        }
    }
    return fallback;
}

using WideName = const wchar_t*;

const Name<Severity, WideName> kSeverities[] = {
    {Severity::Error, L"error"},
    {Severity::Warning, L"warning"},
    {Severity::Note, L"note"},
};

const Name<Which, WideName> kBlockLines[] = {
    {Which::RegistryKey, L"registry key line"},
    {Which::CheckList, L"check list line"},
    {Which::RootMode, L"root mode line"},
    {Which::Message, L"message line"},
    {Which::Folder, L"folder line"},
    {Which::PostProcess, L"post-process line"},
};

}  // namespace

std::size_t CheckReport::Count(Severity severity) const {
    return static_cast<std::size_t>(std::count_if(
        diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) { return d.severity == severity; }));
}

// A refused report is 2 whatever its warnings. An accepted one is 1 with at least one warning and
// 0 otherwise; notes never change the status.
int CheckReport::ExitStatus() const {
    if (!accepted) {
        return 2;
    }
    return Count(Severity::Warning) > 0 ? 1 : 0;
}

const wchar_t* SeverityName(Severity severity) {
    return Lookup(kSeverities, severity, L"note");
}

const wchar_t* BlockLineName(Which which) {
    return Lookup(kBlockLines, which, L"block line");
}

// Each refusal maps to the code of the same name, except NoText, which maps to TabStop. NoFiles,
// and any value not listed, leave the switch and end at NoFiles.
DiagnosticCode RefusalCode(Refusal why) {
    switch (why) {
        case Refusal::NoText:
            return DiagnosticCode::TabStop;
        case Refusal::RootRequired:
            return DiagnosticCode::RootRequired;
        case Refusal::FolderMarker:
            return DiagnosticCode::FolderMarker;
        case Refusal::PostProcessMarker:
            return DiagnosticCode::PostProcessMarker;
        case Refusal::TooManyFiles:
            return DiagnosticCode::TooManyFiles;
        case Refusal::SourceUnreadable:
            return DiagnosticCode::SourceUnreadable;
        case Refusal::PackageDamaged:
            return DiagnosticCode::PackageDamaged;
        case Refusal::PostProcessUnreadable:
            return DiagnosticCode::PostProcessUnreadable;
        case Refusal::NoFiles:
            break;
    }
    return DiagnosticCode::NoFiles;
}

std::wstring BoxesText(const RefusalReport& refusal, bool systemCaption) {
    std::wstring text;
    // The system's message comes first, and its caption is added only when systemCaption is set.
    // For systemError "X" and one box "Y" the text reads: the system's message "X", then "Y".
    if (!refusal.systemError.empty()) {
        text = L"the system's message " + Quoted(refusal.systemError);
        if (systemCaption) {
            text += L" (caption " + Quoted(kOpenFailureCaption) + L")";
        }
    }
    for (const PlanBox& box : refusal.boxes) {
        // The first piece gets no ", then " in front of it, whether it is a box or the system's
        // message.
        text += (text.empty() ? L"" : L", then ") + Quoted(box.text);
        if (box.caption) {
            text += L" (caption " + Quoted(*box.caption) + L")";
        }
    }
    return text;
}

}  // namespace velkast::check
