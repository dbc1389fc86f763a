#pragma once
// The words of the update script and of the files beside it, written once
// for the updater, its log and the tools: the files' names, the block
// headers and the root marker, the root modes, the registry hives, and what
// the plan builder decides, in words.

#include <cstdint>
#include <optional>
#include <string>

#include "core/paths/InstallRoot.h"
#include "core/script/PlanObserver.h"

namespace velkast {

// The script in the program folder, and the report it may hold, which is
// opened when a person ends a run that copied.
constexpr wchar_t kScriptFileName[] = L"Update.up";
constexpr wchar_t kReportFileName[] = L"Report.txt";
// The package's manifest, beside the script (core/script/PackageManifest.h).
constexpr wchar_t kManifestFileName[] = L"Update.sha256";

constexpr wchar_t kParameterHeader[] = L"[SetParamter]";
constexpr wchar_t kPostProcessHeader[] = L"[SetPostProc]";
constexpr wchar_t kRootMarker[] = L"%Root%\\";

// Root modes of a parameter block; any other value makes it optional.
constexpr std::uint8_t kRootOptional = 0;
constexpr std::uint8_t kRootRequired = 1;
constexpr std::uint8_t kRootExclusive = 2;

// "required", "exclusive" or "optional", and the mode that such a word names.
const wchar_t* RootModeName(std::uint8_t mode);
std::optional<std::uint8_t> RootModeNamed(const std::wstring& name);

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
const wchar_t* HiveName(RegistryHive hive);

// The hive that a key names at its start ("HKEY_LOCAL_MACHINE\\" or
// "HKLM\\", "HKEY_CURRENT_USER\\" or "HKCU\\", ASCII case ignored), and the
// length of that name with its backslash; none when it names no hive.
struct HiveInKey {
    RegistryHive hive;
    std::size_t length;
};
std::optional<HiveInKey> HiveNamedIn(const std::wstring& key);

// The verdict on an install root as a word ("not-found") and as a plan
// describes it ("not found").
const wchar_t* VerdictName(PlanObserver::RootVerdict verdict);
const wchar_t* VerdictText(PlanObserver::RootVerdict verdict);

// Why the builder refused the script, in a few words.
const wchar_t* RefusalText(PlanObserver::Refusal why);

// What the manifest says of a file, in a few words ("differs from the manifest").
const wchar_t* ManifestVerdictText(ManifestVerdict verdict);

}  // namespace velkast
