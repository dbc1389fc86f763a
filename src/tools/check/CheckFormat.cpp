#include "tools/check/CheckFormat.h"

#include <cstdint>

#include "core/plan/CopyPlanBuilder.h"
#include "tools/check/CheckText.h"

namespace velkast::check {
namespace {

using Verdict = PlanObserver::RootVerdict;

// One line of text output: line breaks and tabs of the script's texts are
// written as escapes, so that every diagnostic stays on one line.
void AppendEscaped(std::wstring& out, std::wstring_view text) {
    const wchar_t* plain = text.data();
    const wchar_t* const end = text.data() + text.size();
    for (const wchar_t* at = plain; at != end; ++at) {
        const wchar_t c = *at;
        if (c != L'\n' && c != L'\r' && c != L'\t') {
            continue;
        }
        out.append(plain, static_cast<std::size_t>(at - plain));
        plain = at + 1;
        out += c == L'\n' ? L"\\n" : c == L'\r' ? L"\\r" : L"\\t";
    }
    out.append(plain, static_cast<std::size_t>(end - plain));
}

// The root mode's name, with its number where the name does not tell it.
std::wstring RootModeText(std::uint8_t mode) {
    const std::wstring name = RootModeName(mode);
    return mode > CopyPlanBuilder::kRootExclusive ? name + L" (mode " + std::to_wstring(mode) + L")" : name;
}

std::wstring Plural(std::size_t count, const wchar_t* noun) {
    return std::to_wstring(count) + L" " + noun + (count == 1 ? L"" : L"s");
}

// "Update.up:12: warning: text", appended piece by piece: reports of
// generated scripts run to thousands of these.
void AppendDiagnosticLine(std::wstring& out, const CheckReport& report, const Diagnostic& diagnostic) {
    AppendEscaped(out, report.scriptName);
    out.push_back(L':');
    if (diagnostic.line != 0) {
        AppendDecimal(out, diagnostic.line);
        out.push_back(L':');
    }
    out.push_back(L' ');
    out += SeverityName(diagnostic.severity);
    out += L": ";
    AppendEscaped(out, diagnostic.text.view());
    out.push_back(L'\n');
}

std::wstring InstallRootLine(const BlockReport& block) {
    std::wstring root = L"    install root: ";
    if (block.verdict != Verdict::NotFound) {
        root += block.installRoot + L" (" + HiveName(*block.hive) + L"), ";
    }
    root += VerdictText(block.verdict);
    if (block.verdict == Verdict::NotFound || block.verdict == Verdict::Rejected) {
        root += L": its file lines are ignored";
    }
    return root;
}

std::wstring ResultLine(const CheckReport& report) {
    const std::wstring counts = Plural(report.Count(Severity::Warning), L"warning") + L", " +
                                Plural(report.Count(Severity::Note), L"note");
    if (report.accepted) {
        return L"result: accepted, " + counts;
    }
    const RefusalReport& refusal = *report.refusal;
    std::wstring text = L"result: refused";
    if (refusal.line != 0) {
        text += L" at line " + std::to_wstring(refusal.line);
    }
    if (refusal.code == RefusalCode(PlanObserver::Refusal::NoText)) {
        text += L": the updater stops without a message";
    } else if (!refusal.boxes.empty()) {
        text += L": the updater shows " + BoxesText(refusal, false);
    } else {
        text += L": the updater cannot read the script";
    }
    return text + L"; " + counts;
}

// Room for the whole report at once: its longest texts, and what each line
// adds to them.
std::size_t TextRoom(const CheckReport& report) {
    std::size_t room = 512 + report.blocks.size() * 256;
    for (const FileReport& file : report.files) {
        room += file.source.size() + file.destination.size() + 64;
    }
    for (const Diagnostic& diagnostic : report.diagnostics) {
        room += report.scriptName.size() + diagnostic.text.view().size() + 32;
    }
    return room;
}

}  // namespace

std::wstring FormatText(const CheckReport& report) {
    std::wstring out;
    out.reserve(TextRoom(report));
    const auto line = [&](const std::wstring& text) {
        AppendEscaped(out, text);
        out.push_back(L'\n');
    };
    if (report.launch) {
        line(L"plan of " + report.scriptName + L", program folder " + report.programFolder + L":");
        const LaunchReport& launch = *report.launch;
        line(L"  launch line " + std::to_wstring(launch.line) + L": " +
             (launch.document ? L"opens " + *launch.document : std::wstring(L"opens nothing")));
        for (std::size_t i = 0; i < report.blocks.size(); ++i) {
            const BlockReport& block = report.blocks[i];
            std::wstring head = L"  block at line " + std::to_wstring(block.line) + L": key " + block.key;
            if (block.rootMode) {
                head += L", " + RootModeText(*block.rootMode);
            }
            line(head);
            line(InstallRootLine(block));
            if (block.sourceFolder) {
                line(L"    files from " + *block.sourceFolder);
            }
            for (const FileReport& file : report.files) {
                if (file.block == i) {
                    line(L"    line " + std::to_wstring(file.line) + L": " + file.source + L" -> " +
                         file.destination + L", " + Plural(static_cast<std::size_t>(file.size), L"byte"));
                }
            }
        }
        if (report.postProcess) {
            line(L"  post-process line " + std::to_wstring(report.postProcess->line) + L": " +
                 report.postProcess->path);
        }
        line(L"  total: " + Plural(report.files.size(), L"file") + L", " +
             Plural(static_cast<std::size_t>(report.totalBytes), L"byte"));
    }
    for (const Diagnostic& diagnostic : report.diagnostics) {
        AppendDiagnosticLine(out, report, diagnostic);
    }
    if (report.accepted || report.refusal) {
        line(ResultLine(report));
    }
    return out;
}

}  // namespace velkast::check
