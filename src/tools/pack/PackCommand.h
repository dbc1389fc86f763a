#pragma once
// The command line of velkast-pack, apart from the process: the arguments
// in, the texts for standard output and standard error and the exit status
// out. The package is made in a folder beside the target and renamed into
// place once the checker has accepted it, so that a refused or interrupted
// run never leaves half a package.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/front/Command.h"

namespace velkast::pack {

// The result and exit statuses that both tools share (tools/front/Command.h).
using front::CommandResult;
using front::kRefused;
using front::kUsageError;

// toolFolder is where Velkast.exe is looked for when --velkast does not name it.
CommandResult RunPackCommand(const std::vector<std::wstring>& args, const std::filesystem::path& toolFolder);

}  // namespace velkast::pack
