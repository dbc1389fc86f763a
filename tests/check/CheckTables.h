#pragma once
// What the checker's tests and fuzzer share: the comparison of the checker's
// verdict with the updater's on the same script and the tables of the plan
// builder's test system.

#include <cstdint>
#include <optional>
#include <string>

#include "support/FakePlanSystem.h"
#include "tools/check/ScriptCheck.h"

namespace velkast::check::testing {

// Reads the script as the updater does (loading it, then building the plan
// with the tables) and as the checker does, with the same tables. Empty when
// the two agree: both accept, or both refuse with the same boxes, the
// system's box about a file included; otherwise what differs. The checker's
// report is left in the report, when one is given.
std::string CompareWithUpdater(const std::string& script, CheckReport* report = nullptr);

}  // namespace velkast::check::testing
