#include "win32/app/UpdateRun.h"

#include "VelkastVersion.h"

#include <optional>
#include <utility>

#include "core/paths/InstallRoot.h"
#include "core/paths/ProgramFile.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/script/ScriptWords.h"
#include "core/platform/DebugOutput.h"
#include "core/run/ExitCode.h"
#include "core/run/PlanLog.h"
#include "core/text/TextLine.h"
#include "win32/app/Startup.h"
#include "win32/copy/CopyWorker.h"
#include "win32/log/CopyLog.h"
#include "win32/log/RunLogFile.h"
#include "win32/system/Win32PlanSystem.h"
#include "win32/ui/RunVoice.h"

namespace velkast {
namespace {

const wchar_t* ModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Quiet:
            return L"quiet run";
        case RunMode::Passive:
            return L"passive run";
        default:
            return L"interactive run";
    }
}

// A quiet run: the plan is built and carried out on this thread, with no
// window; the voice shows no box and opens no document.
ExitCode CopyQuietly(CTextLine& script,
                     CopyJob& job,
                     const RunVoice& voice,
                     const ManifestReading* manifest,
                     PlanLog& plan,
                     CopyLog& copy,
                     RunLog& log) {
    Win32PlanSystem system;
    PlanBoxes boxes(voice, nullptr);
    if (!CopyPlanBuilder(script, job, system, boxes, &plan, manifest).Build()) {
        return ExitCodeForRefusal(plan.refusal().value_or(PlanObserver::Refusal::NoText));
    }
    // A post-process document is not opened; a program still runs.
    std::wstring document;
    if (!job.postProcessPath.empty() && !IsProgramFile(job.postProcessPath)) {
        document = std::exchange(job.postProcessPath, std::wstring());
    }
    CopyRun run{job, copy, voice};
    CopyThreadProc(&run);
    if (!document.empty()) {
        log.Write(L"not opened (quiet run): " + document);
    }
    // Where a person's Exit would open the report; the log takes it.
    voice.Open(job.programFolder + kReportFileName);
    return copy.outcome().value_or(ExitCode::CopyFailed);
}

// The steps of start-up, each failure ending the run with its code. None: a
// person ended the run before the copy.
std::optional<ExitCode> RunSteps(HINSTANCE instance, CopyJob& job, const RunOptions& options, RunLog& log) {
    if (options.problem) {
        if (options.unattended()) {
            log.Write(L"command line: " + *options.problem);
            return ExitCode::CommandLine;
        }
        log.Write(L"command line: " + *options.problem + L", ignored in an interactive run");
    }
    // Without a person no box is shown; in a quiet run no document is opened.
    const RunVoice voice = VoiceFor(options, log);

    OwnedMutex mutex;
    switch (TakeInstance(voice, mutex)) {
        case InstanceCheck::AnotherInstance:
            return ExitCode::AnotherInstance;
        case InstanceCheck::Failed:
            return ExitCode::InternalError;
        case InstanceCheck::Taken:
            break;
    }
    if (job.programFolder.empty()) {
        log.Write(L"the path of the program's own file cannot be had");
        if (options.unattended()) {
            return ExitCode::ProgramFolderUnknown;
        }
    }

    CTextLine script;
    if (!LoadScript(job.programFolder, script)) {
        log.Write(L"no script: " + job.programFolder + ExitCodeMeaning(ExitCode::ScriptMissing));
        // The mutex goes before the box, so another instance may start meanwhile.
        mutex.reset();
        ReportMissingScript(voice);
        return ExitCode::ScriptMissing;
    }
    OpenLaunchDocument(voice, script, job.programFolder);
    // Read once, before the plan: the plan checks the package against it.
    const std::optional<ManifestReading> manifest = LoadManifest(job.programFolder);
    if (manifest && manifest->manifest) {
        log.Write(L"manifest: " + manifest->path + L", " +
                  std::to_wstring(manifest->manifest->entries().size()) + L" files listed");
    }
    const ManifestReading* const checked = manifest ? &*manifest : nullptr;

    PlanLog plan(log);
    CopyLog copy(job, log);
    if (options.mode == RunMode::Quiet) {
        return CopyQuietly(script, job, voice, checked, plan, copy, log);
    }
    // The dialogs go before the script, the script before the mutex.
    ShowDialogs(instance, script, job, voice,
                CopyDialogOptions{&plan, &copy, options.mode == RunMode::Passive, checked});
    if (plan.refusal()) {
        return ExitCodeForRefusal(*plan.refusal());
    }
    const std::optional<ExitCode> copied = copy.outcome();
    // Started by the program itself, a copy that never ran has failed.
    return copied || !options.unattended() ? copied : ExitCode::CopyFailed;
}

}  // namespace

int RunUpdate(HINSTANCE instance, CopyJob& job, const RunOptions& options, const std::wstring& commandLine) {
    RunLogFile log(options.logPath);
    if (!options.logPath.empty() && !log.isOpen()) {
        // The run goes on without its log.
        WriteDebugOutput((L"Velkast: the log " + options.logPath + L" cannot be opened: " +
                          ErrorReason(log.openError()) + L"\n")
                             .c_str());
    }
    ClearPathBuffers();
    job.programFolder = ProgramFolder();
    log.Write(std::wstring(L"start: Velkast " VELKAST_VERSION L", ") + ModeName(options.mode) +
              L", program folder " +
              (job.programFolder.empty() ? std::wstring(L"(unknown)") : job.programFolder) +
              L", command line: " + commandLine);

    std::optional<ExitCode> end;
    try {
        end = RunSteps(instance, job, options, log);
    } catch (...) {
        // Out of memory: nothing else throws.
        log.Write(L"stopped: out of memory");
        end = ExitCode::InternalError;
    }
    const int exitCode = options.unattended() && end ? static_cast<int>(*end) : 0;
    log.Write(L"finished: " + (end ? ExitCodeMeaning(*end) : std::wstring(L"the copy was not started")) +
              L", exit code " + std::to_wstring(exitCode));
    return exitCode;
}

}  // namespace velkast
