#pragma once
// Reads the update script, from the line after the launch line to its end, in
// one pass, and fills the copy plan of the job: its entries, their total size
// and the post-process item. Each install root is found in the registry and
// verified, and every planned source file is opened once to make sure it can
// be read. A package with a manifest is checked against it as the plan is
// built: each planned source and the post-process item is read once for its
// sum, and a file that the manifest does not vouch for refuses the plan.
// An observer, when one is given, is told of each decision.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/copy/CopyJob.h"
#include "core/script/PackageManifest.h"
#include "core/script/PlanObserver.h"
#include "core/script/PlanSystem.h"

namespace velkast {

class CTextLine;

class CopyPlanBuilder {
public:
    // What a folder or post-process line adds to the program folder: the
    // line after its first seven characters, where the marker is expected.
    static std::wstring AfterRootMarker(const std::wstring& line);

    // The script's current line is the launch line; the plan goes into the
    // job. The system is asked, the voice shows the boxes. The observer, if
    // any, must outlive the builder; it changes nothing. The manifest, if
    // the program folder has one, is the one read at the start of the run;
    // without it the package is not checked.
    CopyPlanBuilder(CTextLine& script,
                    CopyJob& job,
                    PlanSystem& system,
                    PlanVoice& voice,
                    PlanObserver* observer = nullptr,
                    const ManifestReading* manifest = nullptr);

    // True when the plan holds at least one entry.
    // On false the user has been told why, except for a line that begins
    // with a tab, which ends the pass silently.
    bool Build();

private:
    enum class Step { Continue, Finish, Fail };

    std::optional<std::wstring> Field();
    std::wstring BlockLine(PlanObserver::BlockLine which);
    Step ReadParameterBlock();
    Step ReadPostProcessBlock();
    Step ReadFileLine(const std::wstring& line);
    bool VerifyRoot(const std::wstring& checkList);
    // The file opened for reading, and read for its sum when it is still to
    // be checked against the manifest; when it cannot be, the system's box.
    FileDigest Open(const std::wstring& path);
    // Whether a file that could not be opened is one that the manifest
    // lists and the package lacks; if so, the plan is refused.
    bool RefusedAsAbsent(const std::wstring& path);
    // False when the manifest does not vouch for the file just opened: the
    // plan is refused. Each file is checked once.
    bool Vouched(const std::wstring& path, const FileDigest& read);
    void RefuseDamaged(const ManifestCheck& check);
    Step ReadPostProcessItem();
    bool Finish();
    Step Refuse(PlanObserver::Refusal why);
    std::uint32_t Line() const;

    CopyJob& job_;
    CTextLine& script_;
    PlanSystem& system_;
    PlanVoice& voice_;
    PlanObserver& observer_;
    const ManifestReading* manifest_;

    bool rootValid_ = false;
    std::uint8_t rootMode_ = 0;
    std::wstring targetRoot_;
    std::wstring sourceFolder_;
    bool blockRead_ = false;          // for the observer only
    std::set<std::wstring> checked_;  // the files checked against the manifest
};

}  // namespace velkast
