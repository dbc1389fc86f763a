#pragma once
// The updater that a package ships, as velkast-pack knows it: a Windows
// program file whose version resource names Velkast, perhaps signed. The
// file is read as bytes, on Linux as on Windows: the PE headers, the
// resource directory down to the version resource (VS_VERSION_INFO), and
// the security directory, where an Authenticode signature stands.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tools/pack/PackReport.h"

namespace velkast::pack {

struct ProgramFile {
    bool isProgram = false;                        // a PE file
    std::map<std::wstring, std::wstring> strings;  // of its version resource: "ProductName", ...
    bool isSigned = false;                         // its security directory holds something
};

// What the bytes of a program file say about it.
ProgramFile ReadProgramFile(const std::string& bytes);

// Reports why the file is not a build of Velkast.exe; the facts of the file.
ProgramFile CheckUpdaterProgram(const std::filesystem::path& path, Report& report);

// "PATH: Velkast VERSION, signed" (or "not signed"), for the report.
std::wstring UpdaterLine(const std::filesystem::path& path, const ProgramFile& program);

}  // namespace velkast::pack
