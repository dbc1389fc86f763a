/*
 * Gives the words for the script's root modes, registry hives, root verdicts, refusals and
 * manifest verdicts, from small tables searched in order or from switches. RootModeName and
 * RootModeNamed read the same table, so a name that one gives back is one that the other accepts.
 * HiveNamedIn also reports how long the matched prefix is, so a caller can cut it from a registry
 * key.
 */
#include "core/script/ScriptWords.h"

#include <string_view>

#include "core/base/AsciiText.h"

namespace velkast {
namespace {

using Verdict = PlanObserver::RootVerdict;
using Refusal = PlanObserver::Refusal;

const struct {
    std::uint8_t mode;
    const wchar_t* name;
} kRootModes[] = {
    {kRootRequired, L"required"},
    {kRootExclusive, L"exclusive"},
    {kRootOptional, L"optional"},
};

// Each verdict has a short name and a longer phrase; VerdictName and VerdictText pick one or the
// other.
const struct {
    Verdict verdict;
    const wchar_t* name;
    const wchar_t* text;
} kVerdicts[] = {
    {Verdict::NotFound, L"not-found", L"not found"},
    {Verdict::Unchecked, L"unchecked", L"not checked (\"None\")"},
    {Verdict::Verified, L"verified", L"verified by the check list"},
    {Verdict::Rejected, L"rejected", L"rejected by the check list"},
};

const auto& VerdictWords(Verdict verdict) {
    for (const auto& words : kVerdicts) {
        if (words.verdict == verdict) {
            return words;
        }
    }
    // Only a verdict missing from the table gets here; it is then worded as NotFound.
    return kVerdicts[0];
}

}  // namespace

const wchar_t* RootModeName(std::uint8_t mode) {
    for (const auto& words : kRootModes) {
        if (words.mode == mode) {
            return words.name;
        }
    }
    // Any mode not in the table is named optional.
    return L"optional";
}

std::optional<std::uint8_t> RootModeNamed(const std::wstring& name) {
    for (const auto& words : kRootModes) {
        // Mode names must match exactly, case included, unlike the hive prefixes.
        if (name == words.name) {
            return words.mode;
        }
    }
    return std::nullopt;
}

const wchar_t* HiveName(RegistryHive hive) {
    // Every hive other than CurrentUser is named as the local machine.
    return hive == RegistryHive::CurrentUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
}

std::optional<HiveInKey> HiveNamedIn(const std::wstring& key) {
    // Each prefix includes its backslash, so a bare "HKCU" or a "HKCUX\" matches nothing. Example:
    // "hkcu\Software" gives CurrentUser and 5, the prefix ignoring ASCII case.
    const struct {
        std::wstring_view prefix;
        RegistryHive hive;
    } kPrefixes[] = {{L"HKEY_CURRENT_USER\\", RegistryHive::CurrentUser},
                     {L"HKCU\\", RegistryHive::CurrentUser},
                     {L"HKEY_LOCAL_MACHINE\\", RegistryHive::LocalMachine},
                     {L"HKLM\\", RegistryHive::LocalMachine}};
    for (const auto& named : kPrefixes) {
        if (StartsWithIgnoringAsciiCase(key, named.prefix)) {
            return HiveInKey{named.hive, named.prefix.size()};
        }
    }
    return std::nullopt;
}

const wchar_t* VerdictName(Verdict verdict) {
    return VerdictWords(verdict).name;
}

const wchar_t* VerdictText(Verdict verdict) {
    return VerdictWords(verdict).text;
}

const wchar_t* RefusalText(Refusal why) {
    switch (why) {
        case Refusal::NoText:
            return L"a line that begins with a tab stops the script";
        case Refusal::RootRequired:
            return L"a required application is not installed or not verified";
        case Refusal::FolderMarker:
            return L"the folder line lacks %Root%\\";
        case Refusal::PostProcessMarker:
            return L"the post-process line lacks %Root%\\";
        case Refusal::TooManyFiles:
            return L"more files than one update may copy";
        case Refusal::SourceUnreadable:
            return L"a file of the update cannot be opened";
        case Refusal::PostProcessUnreadable:
            return L"the post-process item cannot be opened";
        case Refusal::NoFiles:
            return L"no file to copy";
        case Refusal::PackageDamaged:
            return L"the package is damaged or altered";
    }
    // Every named refusal returns above; this serves only a value outside the enum.
    return L"refused";
}

const wchar_t* ManifestVerdictText(ManifestVerdict verdict) {
    switch (verdict) {
        case ManifestVerdict::Right:
            return L"as the manifest lists it";
        case ManifestVerdict::Different:
            return L"differs from the manifest";
        case ManifestVerdict::NotListed:
            return L"not listed in the manifest";
        case ManifestVerdict::Absent:
            return L"listed in the manifest, missing from the package";
        case ManifestVerdict::Malformed:
            return L"cannot be read as a manifest";
    }
    // Every named verdict returns above; a value outside the enum is worded as Different.
    return L"differs from the manifest";
}

}  // namespace velkast
