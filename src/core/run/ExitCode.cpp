/*
 * Turns exit codes into words for the log and maps the plan builder's refusals onto exit codes.
 * The required-application case uses the refusal's own text, so the log words both the same way.
 */
#include "core/run/ExitCode.h"

#include "core/script/ScriptWords.h"

namespace velkast {

std::wstring ExitCodeMeaning(ExitCode code) {
    switch (code) {
        case ExitCode::Success:
            return L"the update was copied";
        case ExitCode::CommandLine:
            return L"the command line is not valid";
        case ExitCode::AnotherInstance:
            return L"another instance is running";
        case ExitCode::ProgramFolderUnknown:
            return L"the program's own folder is unknown";
        case ExitCode::ScriptMissing:
            // The file name comes from the script's word list, so the message names the file the
            // run reads.
            return std::wstring(kScriptFileName) + L" is missing, empty or without content";
        case ExitCode::RequiredApplication:
            return RefusalText(PlanObserver::Refusal::RootRequired);
        case ExitCode::PlanRefused:
            return L"the update script was refused";
        case ExitCode::DestinationFolder:
            return L"a destination folder could not be made";
        case ExitCode::CopyFailed:
            return L"the copy failed";
        case ExitCode::InternalError:
            return L"internal error";
        case ExitCode::FilesInUse:
            return L"a destination file is in use, nothing was copied";
        case ExitCode::NoRoom:
            return L"not enough free space, nothing was copied";
        case ExitCode::PostProcessFailed:
            return L"the update was copied, but the post-process item could not be started";
        case ExitCode::PackageDamaged:
            return L"the package is damaged: nothing was copied";
    }
    // Reached only for a value outside the enumerators, such as one cast from an int; it is logged
    // by its number.
    return L"exit code " + std::to_wstring(static_cast<int>(code));
}

ExitCode ExitCodeForRefusal(PlanObserver::Refusal why) {
    switch (why) {
        case PlanObserver::Refusal::RootRequired:
            return ExitCode::RequiredApplication;
        case PlanObserver::Refusal::PackageDamaged:
            return ExitCode::PackageDamaged;
        // Every other refusal, such as too many files or an unreadable source, becomes
        // PlanRefused.
        default:
            return ExitCode::PlanRefused;
    }
}

}  // namespace velkast
