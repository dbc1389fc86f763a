/*
 * Records what the plan builder shows and does, for the checker's report and diagnostics.
 * PlanRecorder keeps the builder's boxes and its last open failure. Trace receives the observer's
 * calls in script order, appends what belongs in the report to it, and keeps its own lists for the
 * diagnostics. Several of Trace's calls write to the last block in the report, so a parameter
 * header must have been read before them.
 */
#include "tools/check/PlanTrace.h"

#include "core/script/UpdaterBoxes.h"

namespace velkast::check {

std::wstring OpenFailureReason(const FileOpening& failure) {
    std::wstring text = failure.errorText;
    // Trailing LF, CR and spaces are trimmed from the system's text. If nothing is left, the code
    // is shown instead, for example "error 5".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? L"error " + std::to_wstring(failure.error) : text;
}

void PlanRecorder::ShowOpenFailure(const std::wstring& path, const FileOpening& failure) {
    openPath = path;
    openError = OpenFailureReason(failure);
}

void PlanRecorder::ShowPlanMessage(const std::wstring& text, const wchar_t* caption) {
    boxes.push_back(PlanBox{caption == nullptr ? std::nullopt : std::optional<std::wstring>(caption), text});
}

void PlanRecorder::ShowDamagedPackage(const std::wstring& text) {
    boxes.push_back(PlanBox{std::wstring(kDamagedPackageCaption), text});
}

void Trace::LineRead(std::uint32_t line, LineKind kind, const std::wstring& text) {
    switch (kind) {
        case LineKind::ParameterHeader:
            // Only a parameter header adds a block to the report. Its BlockTrace keeps that
            // block's index, while a post-process header's BlockTrace has an unused index of 0.
            report_.blocks.push_back(BlockReport{});
            report_.blocks.back().line = line;
            blocks.push_back(BlockTrace{line, true, report_.blocks.size() - 1});
            uses.Set(line, {LineUse::Use::ParameterHeader});
            break;
        case LineKind::PostProcessHeader:
            blocks.push_back(BlockTrace{line, false, 0});
            uses.Set(line, {LineUse::Use::PostProcessHeader});
            break;
        case LineKind::FileLine:
            fileLines.emplace_back(line, text);
            uses.Set(line, {LineUse::Use::FileLine});
            break;
        case LineKind::NoText:
            uses.Set(line, {LineUse::Use::NoText});
            break;
    }
}

void Trace::BlockLineRead(std::uint32_t line, BlockLine which, const std::wstring& text, bool present) {
    // Each block line belongs to the last header read. A line that is not present marks its block
    // incomplete, and one that holds text also marks that the block used its last fields, a mark
    // that then stays set.
    BlockTrace& block = blocks.back();
    if (present) {
        uses.Set(line, {LineUse::Use::BlockLine, which});
    } else {
        block.complete = false;
        block.usedLastFields = block.usedLastFields || !text.empty();
        if (!text.empty()) {
            lastFieldLines.insert(line);
        }
    }
    blockLines.push_back(BlockLineTrace{line, which, text, present, blocks.size() - 1});
    if (!block.parameter) {
        return;
    }
    BlockReport& report = report_.blocks[block.index];
    report.complete = block.complete;
    // Only parameter blocks copy their lines into the report, field by field. Folder and
    // post-process lines are not stored here.
    switch (which) {
        case BlockLine::RegistryKey:
            report.key = text;
            report.keyLine = line;
            break;
        case BlockLine::CheckList:
            report.checkList = text;
            report.checkListLine = line;
            break;
        case BlockLine::RootMode:
            report.rootModeText = text;
            break;
        case BlockLine::Message:
            report.message = text;
            break;
        case BlockLine::Folder:
        case BlockLine::PostProcess:
            break;
    }
}

void Trace::InstallRootFound(std::uint32_t, RegistryHive hive, const std::wstring& root) {
    report_.blocks.back().hive = hive;
    report_.blocks.back().installRoot = system_.ShownPath(root);
}

void Trace::FileLineAccepted(std::uint32_t line, const CopyEntry& entry, std::uint64_t size) {
    FileReport file;
    file.line = line;
    // The file belongs to the last parameter block in the report. Its size adds to the report's
    // total bytes.
    file.block = report_.blocks.size() - 1;
    file.fileLine = entry.fileName;
    file.source = system_.ShownPath(entry.sourceFolder + entry.fileName);
    file.destination = system_.ShownPath(entry.targetFolder + entry.fileName);
    file.size = size;
    report_.files.push_back(file);
    report_.totalBytes += size;
    // entries and report_.files are pushed together here, so the entry at each index matches the
    // file at the same index.
    entries.push_back(entry);
    // Each accepted file marks the most recent post-process entry, if there is one, as checked by
    // the updater.
    if (!postProcesses.empty()) {
        postProcesses.back().checkedByUpdater = true;
    }
}

}  // namespace velkast::check
