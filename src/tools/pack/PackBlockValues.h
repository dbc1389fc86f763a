#pragma once
// The values of a parameter block that the script format carries as
// written, but that fail on the user's machine: a registry key the updater
// cannot open, a check list whose names no install root holds, and a block
// that must find its application but never looks for it.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/pack/PackDescription.h"
#include "tools/pack/PackReport.h"

namespace velkast::pack {

// Reports a key that the registry does not take as written: one separated
// by "/" or beginning with "\".
void CheckRegistryKey(const Value& key, Report& report);

// The check list as the script writes it: "None" when the block has none, or
// when the description writes it in any case ("none").
std::wstring CheckListLine(const std::optional<Value>& check);

// Reports names of the check list that no install root holds (absolute
// paths, spaces at their ends), and a required or exclusive block (by its
// root mode's number) without a check list; "check = none" written out is
// taken, with a warning.
void CheckCheckList(const BlockDescription& block, const std::optional<std::wstring>& mode, Report& report);

}  // namespace velkast::pack
