#pragma once
// The script checker: reads an update script as the updater does, through
// the core's own text line store and copy plan builder, and reports the plan
// the updater would build, or the message with which it would refuse the
// script, together with diagnostics for the mistakes that the updater passes
// over in silence. Nothing is ever shown in a box.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/script/PackageManifest.h"
#include "core/script/PlanSystem.h"
#include "tools/check/CheckReport.h"

namespace velkast::check {

// Checks the script's bytes as the updater would read them from the program
// folder (as ProgramFolderOf gives it), asking the system as the updater's
// plan builder asks it; what the builder says is recorded, never shown. The
// package's manifest, when there is one, is held against its files as the
// updater holds it, and against the other files of the package: those
// listed, and, when the caller knows them, every file of the program
// folder (paths relative to it, with backslashes).
CheckReport CheckScript(const std::string& bytes,
                        const std::wstring& scriptName,
                        const std::wstring& programFolder,
                        PlanSystem& system,
                        const ManifestReading* manifest = nullptr,
                        const std::vector<std::wstring>* packageFiles = nullptr);

// The report of a script file that cannot be read at all.
CheckReport UnreadableScript(const std::wstring& scriptName, const std::wstring& reason);

}  // namespace velkast::check
