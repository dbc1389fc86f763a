#pragma once
// What the plan builder does with the script, as the checker follows it: what
// it says recorded instead of shown, and every decision it reports to its
// observer, written into the report and kept for the diagnostics.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/script/PlanObserver.h"
#include "core/script/PlanSystem.h"
#include "tools/check/CheckReport.h"

namespace velkast::check {

// Why a file could not be opened, on one line: the system's text, or the
// code itself.
std::wstring OpenFailureReason(const FileOpening& failure);

// The builder's boxes, recorded in their order.
class PlanRecorder : public PlanVoice {
public:
    void ShowPlanMessage(const std::wstring& text, const wchar_t* caption) override;
    void ShowOpenFailure(const std::wstring& path, const FileOpening& failure) override;
    void ShowDamagedPackage(const std::wstring& text) override;

    std::vector<PlanBox> boxes;
    std::wstring openPath;  // the last file that could not be opened, and why
    std::wstring openError;
};

struct BlockTrace {
    std::uint32_t header = 0;
    bool parameter = true;
    std::size_t index = 0;  // into the report's blocks, for a parameter block
    bool complete = true;
    bool usedLastFields = false;
};

struct BlockLineTrace {
    std::uint32_t line = 0;
    PlanObserver::BlockLine which = PlanObserver::BlockLine::RegistryKey;
    std::wstring text;
    bool present = true;
    std::size_t block = 0;  // into the trace's blocks
};

struct LineUse {
    enum class Use { Launch, ParameterHeader, PostProcessHeader, BlockLine, FileLine, NoText } use;
    PlanObserver::BlockLine which = PlanObserver::BlockLine::RegistryKey;
};

// How the builder took each line, by its number.
class LineUses {
public:
    void Set(std::uint32_t line, LineUse use) {
        if (line >= uses_.size()) {
            uses_.resize(line + std::size_t{1});
        }
        uses_[line] = use;
    }
    // Null for a line the builder did not take.
    const LineUse* Find(std::uint32_t line) const {
        return line < uses_.size() && uses_[line] ? &*uses_[line] : nullptr;
    }

private:
    std::vector<std::optional<LineUse>> uses_;
};

class Trace : public PlanObserver {
public:
    Trace(CheckReport& report, PlanSystem& system) : report_(report), system_(system) {}

    void LineRead(std::uint32_t line, LineKind kind, const std::wstring& text) override;
    void BlockLineRead(std::uint32_t line, BlockLine which, const std::wstring& text, bool present) override;
    void EndedByExclusiveBlock(std::uint32_t line) override { report_.exclusiveEnd = line; }
    void InstallRootFound(std::uint32_t, RegistryHive hive, const std::wstring& root) override;
    void CheckNameTested(std::uint32_t, const std::wstring& name, bool exists) override {
        report_.blocks.back().testedNames.emplace_back(name, exists);
    }
    void RootDecided(std::uint32_t, RootVerdict verdict) override { report_.blocks.back().verdict = verdict; }
    void RootModeRead(std::uint32_t, std::uint8_t mode) override { report_.blocks.back().rootMode = mode; }
    void SourceFolderSet(std::uint32_t, const std::wstring& folder) override {
        report_.blocks.back().sourceFolder = system_.ShownPath(folder);
    }
    void PostProcessSet(std::uint32_t line, const std::wstring& path) override {
        postProcesses.push_back(PostProcessReport{line, path, false});
    }
    void FileLineDropped(std::uint32_t line, const std::wstring&, DropReason why) override {
        dropped.push_back(Dropped{line, why, report_.blocks.empty() ? 0 : report_.blocks.back().line});
    }
    void FileLineAccepted(std::uint32_t line, const CopyEntry& entry, std::uint64_t size) override;
    void PackageFileChecked(std::uint32_t, const ManifestCheck& check) override {
        manifestChecks.push_back(check);
    }
    void Refused(std::uint32_t line, Refusal why) override { refusal = std::make_pair(line, why); }

    LineUses uses;
    std::vector<BlockTrace> blocks;
    std::vector<BlockLineTrace> blockLines;
    std::set<std::uint32_t> lastFieldLines;  // lines whose later fields were read as block lines
    std::vector<std::pair<std::uint32_t, std::wstring>> fileLines;
    struct Dropped {
        std::uint32_t line;
        DropReason why;
        std::uint32_t block;  // the header of the block in force
    };
    std::vector<Dropped> dropped;
    std::vector<CopyEntry> entries;                // of report.files, as the builder holds them
    std::vector<PostProcessReport> postProcesses;  // paths as the builder holds them
    std::optional<std::pair<std::uint32_t, Refusal>> refusal;
    std::vector<ManifestCheck> manifestChecks;  // what the manifest says of each file the builder read

private:
    CheckReport& report_;
    PlanSystem& system_;
};

}  // namespace velkast::check
