#pragma once
// Small Windows program files for velkast-pack's tests: a PE header, one
// resource section with a version resource, and perhaps a signature's place
// in the security directory. They run nowhere; velkast-pack only reads them.

#include <string>
#include <vector>

namespace velkast::pack::testing {

struct ProgramImageSpec {
    // The version resource's strings, "ProductName" and the like; without
    // any, the file has no resource section.
    std::vector<std::pair<std::wstring, std::wstring>> strings;
    bool isSigned = false;
    bool pe32Plus = true;  // 64-bit; otherwise 32-bit
};

std::string ProgramImage(const ProgramImageSpec& spec);

// A build of Velkast.exe as far as velkast-pack can tell: its version resource.
std::string VelkastImage(bool isSigned = false);

}  // namespace velkast::pack::testing
