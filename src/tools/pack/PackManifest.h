#pragma once
// The package's manifest, Update.sha256 beside the script: the SHA-256 sum
// of every file that velkast-pack wrote into the package, in the format that
// sha256sum reads, so that the updater refuses a package damaged on its way
// to the user, and a publisher or an administrator can check one by hand
// (sha256sum -c Update.sha256).

#include <filesystem>

#include "tools/pack/PackPlan.h"
#include "tools/pack/PackReport.h"

namespace velkast::pack {

// Writes the manifest of the package written in the folder: the script, the
// marker and every file of the plan. False, with the reason reported, when a
// file cannot be read for its sum or the manifest cannot be written.
bool WriteManifest(const PackPlan& plan, const std::filesystem::path& folder, Report& report);

}  // namespace velkast::pack
