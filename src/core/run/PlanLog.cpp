/*
 * Gathers a parameter block's details from the builder's callbacks, which arrive one line at a
 * time, and writes one log line per block once its root mode is read. The other callbacks that log
 * write their line at once, and a file the manifest judged right is only counted. The refusal is
 * kept for the caller, and the count of vouched files waits until WriteTotal closes the log of a
 * built plan. A block's header must reset it before its key, root and verdict come in.
 */
#include "core/run/PlanLog.h"

#include "core/script/ScriptWords.h"

namespace velkast {
namespace {

std::wstring LineText(std::uint32_t line) {
    return L"line " + std::to_wstring(line);
}

}  // namespace

void PlanLog::LineRead(std::uint32_t line, LineKind kind, const std::wstring&) {
    if (kind == LineKind::ParameterHeader) {
        // Starts a fresh block, so a key, root or verdict of the previous block cannot show in
        // this block's line.
        block_ = Block{};
        block_.line = line;
    }
}

void PlanLog::BlockLineRead(std::uint32_t, BlockLine which, const std::wstring& text, bool) {
    if (which == BlockLine::RegistryKey) {
        block_.key = text;
    }
}

void PlanLog::EndedByExclusiveBlock(std::uint32_t line) {
    log_.Write(L"plan: " + LineText(line) + L": the script ends here, after an exclusive block");
}

void PlanLog::InstallRootFound(std::uint32_t, RegistryHive hive, const std::wstring& root) {
    block_.hive = hive;
    block_.root = root;
}

void PlanLog::RootDecided(std::uint32_t, RootVerdict verdict) {
    block_.verdict = verdict;
}

// The mode is the last thing the log needs of a block: its line is written here.
void PlanLog::RootModeRead(std::uint32_t, std::uint8_t mode) {
    std::wstring text = L"plan: block at " + LineText(block_.line) + L", key " + block_.key + L", " +
                        RootModeName(mode) + L": install root ";
    // A root that was not found has no path or hive to write. A rejected root was found, so it
    // still shows where it came from.
    if (block_.verdict != RootVerdict::NotFound) {
        text += block_.root + L" (" + HiveName(block_.hive) + L"), ";
    }
    text += VerdictText(block_.verdict);
    log_.Write(text);
}

void PlanLog::PostProcessSet(std::uint32_t line, const std::wstring& path) {
    log_.Write(L"plan: " + LineText(line) + L": post-process item " + path);
}

void PlanLog::FileLineDropped(std::uint32_t line, const std::wstring& text, DropReason why) {
    log_.Write(L"plan: " + LineText(line) + L": " + text + L" skipped: " +
               (why == DropReason::BeforeAnyBlock ? L"no parameter block before it"
                                                  : L"its block has no valid install root"));
}

void PlanLog::FileLineAccepted(std::uint32_t line, const CopyEntry& entry, std::uint64_t size) {
    log_.Write(L"plan: " + LineText(line) + L": " + entry.sourceFolder + entry.fileName + L" -> " +
               entry.targetFolder + entry.fileName + L", " + std::to_wstring(size) + L" bytes");
}

void PlanLog::PackageFileChecked(std::uint32_t line, const ManifestCheck& check) {
    // A right file is only counted, so the log lists just the files that fail; the count goes into
    // the total line.
    if (check.verdict == ManifestVerdict::Right) {
        ++vouched_;
        return;
    }
    if (check.verdict == ManifestVerdict::Malformed) {
        log_.Write(L"plan: the manifest " + check.path + L" " + ManifestVerdictText(check.verdict) + L": " +
                   check.problem);
        return;
    }
    // A missing digest is spelled out as either no sum listed or a file that was not read.
    const auto sum = [](const std::optional<Sha256Digest>& digest, const wchar_t* none) {
        return digest ? DigestHex(*digest) : std::wstring(none);
    };
    log_.Write(L"plan: " + LineText(line) + L": " + check.path + L" " + ManifestVerdictText(check.verdict) +
               L": expected sha256 " + sum(check.expected, L"(none listed)") + L", actual " +
               sum(check.actual, L"(not read)"));
}

void PlanLog::Refused(std::uint32_t line, Refusal why) {
    // Kept for refusal(), whose reason ExitCodeForRefusal can turn into an exit code.
    refusal_ = why;
    log_.Write(L"plan refused at " + LineText(line) + L": " + RefusalText(why));
}

void PlanLog::WriteTotal(const CopyJob& job) {
    std::wstring text = L"plan: " + std::to_wstring(job.entries.size()) + L" files, " +
                        std::to_wstring(job.totalBytes) + L" bytes in all";
    if (vouched_ > 0) {
        text += L"; " + std::to_wstring(vouched_) + L" files of the package as the manifest lists them";
    }
    log_.Write(text);
}

}  // namespace velkast
