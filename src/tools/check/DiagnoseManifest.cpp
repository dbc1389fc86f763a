#include <algorithm>
#include <set>

#include "core/script/ScriptWords.h"
#include "tools/check/Diagnosis.h"
#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

// Gives the digest in hex, or the given placeholder text when there is none.
std::wstring Sum(const std::optional<Sha256Digest>& digest, const wchar_t* none) {
    return digest ? DigestHex(*digest) : std::wstring(none);
}

}  // namespace

// A malformed manifest is described by its problem; any other verdict names both the listed sum
// and the sum of the contents.
std::wstring ManifestCheckText(const Diagnosis& d, const ManifestCheck& check) {
    if (check.verdict == ManifestVerdict::Malformed) {
        return L"the manifest " + d.system.ShownPath(check.path) + L" " + ManifestVerdictText(check.verdict) +
               L" (" + check.problem + L")";
    }
    return d.system.ShownPath(check.path) + L" " + ManifestVerdictText(check.verdict) + L" (listed sha256 " +
           Sum(check.expected, L"none") + L", its contents " + Sum(check.actual, L"not read") + L")";
}

// The plan's files were judged as the updater judges them; the others of
// the package (Velkast.exe, the documents, files that no line names) are
// judged here, so that a damaged package shows whole.
void DiagnoseManifest(Diagnosis& d) {
    if (d.manifest == nullptr || !d.manifest->manifest) {
        return;
    }
    const PackageManifest& manifest = *d.manifest->manifest;
    const std::wstring& folder = d.programFolder;
    std::set<std::wstring> judged;
    for (const ManifestCheck& check : d.trace.manifestChecks) {
        judged.insert(check.path);
    }
    for (const PackageManifest::Entry& entry : manifest.entries()) {
        std::wstring relative = front::FromUtf8(entry.path);
        std::replace(relative.begin(), relative.end(), L'/', L'\\');
        const std::wstring path = folder + relative;
        if (judged.count(path) != 0) {
            continue;
        }
        // Starts as Absent with only the listed digest; it is judged on its contents only when the
        // file exists.
        ManifestCheck check{path, ManifestVerdict::Absent, entry.digest, std::nullopt, {}};
        if (!d.system.IsPathMissing(path)) {
            check.actual = d.system.OpenForReadDigest(path).digest;
            check.verdict = manifest.Judge(relative, check.actual);
        }
        if (check.verdict != ManifestVerdict::Right) {
            d.out.Add(
                0, DiagnosticCode::ManifestMismatch,
                ManifestCheckText(d, check) + L": the updater refuses it if a line of the script names it");
        }
    }
    if (d.packageFiles == nullptr) {
        return;
    }
    for (const std::wstring& relative : *d.packageFiles) {
        if (relative != kManifestFileName && manifest.Find(relative) == nullptr) {
            d.out.Add(0, DiagnosticCode::ManifestMismatch,
                      d.system.ShownPath(folder + relative) +
                          L" is not listed in the manifest: the updater refuses it if a line of the script "
                          L"names it");
        }
    }
}

}  // namespace velkast::check
