/*
 * Writes Update.sha256 once the package's files are in its folder. It reads the script, the marker
 * and each planned file back from that folder, so the sums are of the bytes that were written, and
 * it joins one ManifestLine per file in that order. The first file that cannot be read ends the
 * run, and no manifest is written.
 */
#include "tools/pack/PackManifest.h"

#include <memory>
#include <string>
#include <vector>

#include "core/script/PackageManifest.h"
#include "core/script/ScriptWords.h"
#include "tools/check/CheckCommand.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackText.h"

namespace fs = std::filesystem;

namespace velkast::pack {

bool WriteManifest(const PackPlan& plan, const fs::path& folder, Report& report) {
    // The sums come from the same reading of a file as the checker's, and
    // so as the updater's.
    const std::unique_ptr<PlanSystem> files = check::MakeLocalHost()->MakeSystem({});
    // plan.files holds only copied files, so the script and the marker are named here. The
    // manifest is not in the list, so it holds no sum of itself.
    std::vector<std::wstring> names = {kScriptFileName, kMarkerFileName};
    for (const PackageFile& file : plan.files) {
        names.push_back(file.name);
    }
    std::string text;
    for (const std::wstring& name : names) {
        const fs::path path = InPackage(folder, name);
        const FileDigest sum = files->OpenForReadDigest(TextOf(path));
        if (!sum.digest) {
            report.Error(TextOf(path), L"cannot be read for its sum: " + sum.opening.errorText);
            return false;
        }
        text += ManifestLine(*sum.digest, name);
    }
    const fs::path manifest = folder / kManifestFileName;
    if (!WriteBytes(manifest, text)) {
        report.Error(TextOf(manifest), L"cannot be written");
        return false;
    }
    return true;
}

}  // namespace velkast::pack
