/*
 * Checks a script the way the updater's start-up reads it, and records what the updater would do
 * instead of showing it. CheckScript first checks the encoding of the raw bytes. It then loads
 * them into the core's CTextLine store and reads the launch line. Next it drives CopyPlanBuilder
 * with a Trace and a PlanRecorder, so the builder's answers and its questions to the system end up
 * in the report. The Diagnose steps then read everything through one shared Diagnosis. Each
 * diagnostic goes into one local list, which Finish sorts and moves into the report on both of
 * CheckScript's return paths.
 */
#include "tools/check/ScriptCheck.h"

#include <algorithm>

#include "core/copy/CopyJob.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/platform/AnsiText.h"
#include "core/platform/DebugOutput.h"
#include "core/script/LaunchLine.h"
#include "core/script/UpdaterBoxes.h"
#include "core/text/TextLine.h"
#include "tools/check/Diagnosis.h"
#include "tools/check/EncodingCheck.h"

namespace velkast::check {
namespace {

// Start-up's refusal of a script that it cannot read or that has no line
// with content: its one box.
RefusalReport MissingScript(std::uint32_t line, DiagnosticCode code) {
    RefusalReport refusal;
    refusal.line = line;
    refusal.code = code;
    refusal.boxes.push_back(PlanBox{kScriptMissingCaption, kScriptMissingText});
    return refusal;
}

// Orders the diagnostics by line, and within a line by severity. The sort is stable, so
// diagnostics with the same line and severity keep the order in which they were added.
void Finish(CheckReport& report, std::vector<Diagnostic>& list) {
    const auto before = [](const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.severity < b.severity;
    };
    std::stable_sort(list.begin(), list.end(), before);
    report.diagnostics = std::move(list);
}

}  // namespace

CheckReport UnreadableScript(const std::wstring& scriptName, const std::wstring& reason) {
    CheckReport report;
    report.scriptName = scriptName;
    report.refusal = MissingScript(0, DiagnosticCode::Unreadable);
    Diagnostics(report.diagnostics)
        .Add(0, DiagnosticCode::Unreadable,
             L"cannot read the script (" + reason + L"): the updater shows " +
                 BoxesText(*report.refusal, true) + L" and stops");
    return report;
}

CheckReport CheckScript(const std::string& bytes,
                        const std::wstring& scriptName,
                        const std::wstring& programFolder,
                        PlanSystem& system,
                        const ManifestReading* manifest,
                        const std::vector<std::wstring>* packageFiles) {
    CheckReport report;
    report.scriptName = scriptName;
    report.programFolder = system.ShownPath(programFolder);
    std::vector<Diagnostic> list;
    Diagnostics out(list);
    CheckEncoding(bytes, out);

    // The store's traces go to the capture, not to the output.
    DebugOutputCapture capture;
    CTextLine store;
    if (bytes.size() >= CTextBase::kInvalidFileSize ||
        !store.Load(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
        report.refusal = MissingScript(1, DiagnosticCode::NoContent);
        out.Add(1, DiagnosticCode::NoContent,
                L"the script has no line with content: the updater shows " +
                    BoxesText(*report.refusal, true) + L" and stops");
        Finish(report, list);
        return report;
    }
    const std::vector<LineView> views = ViewLines(store);

    // The launch line, as start-up reads it.
    LaunchReport launch;
    launch.line = store.currentLineIndex() + 1;
    launch.text = WidenAnsi(store.GetField());
    const std::wstring piece = LaunchDocument(launch.text);
    std::optional<std::wstring> document;
    // An empty piece means the launch line names no document, so the Diagnosis gets none.
    // Otherwise the piece is appended to the program folder as it stands.
    if (!piece.empty()) {
        document = programFolder + piece;
        launch.document = system.ShownPath(*document);
    }
    report.launch = launch;

    CopyJob job;
    job.programFolder = programFolder;
    PlanRecorder recorder;
    Trace trace(report, system);
    trace.uses.Set(launch.line, {LineUse::Use::Launch});
    // Build's result is whether the updater accepts the script. The trace may record several
    // post-processes, and only the last one is reported, with its path in shown form.
    report.accepted = CopyPlanBuilder(store, job, system, recorder, &trace, manifest).Build();
    if (!trace.postProcesses.empty()) {
        report.postProcess = trace.postProcesses.back();
        report.postProcess->path = system.ShownPath(report.postProcess->path);
    }

    // Every Diagnose step adds to the same output list through out. Finish then puts the steps'
    // findings into line order, so the order of the calls only affects ties.
    Diagnosis diagnosis{report,   system,        trace,    recorder,     views,
                        document, programFolder, manifest, packageFiles, out};
    DiagnoseLaunch(diagnosis);
    DiagnoseRefusal(diagnosis);
    DiagnoseBlocks(diagnosis);
    DiagnoseFiles(diagnosis);
    DiagnoseLines(diagnosis);
    DiagnoseManifest(diagnosis);
    Finish(report, list);
    return report;
}

}  // namespace velkast::check
