/*
 * Walks the update script line by line and builds the copy job. A parameter-block header reads its
 * block, which fixes the install root, the source folder and the root mode. A post-process header
 * sets the item kept with the job, and any other line is a file to copy from the source folder to
 * the root. Each step reports to the observer, shows its messages through the voice, and returns
 * Continue, Finish or Fail, where a Fail has already been refused. With a manifest, each opened
 * file is hashed once and judged against it, and a listed file that is missing refuses the plan as
 * damaged.
 */
#include "core/script/CopyPlanBuilder.h"

#include "core/paths/FolderPart.h"
#include "core/paths/InstallRoot.h"
#include "core/script/CheckList.h"
#include "core/script/ScriptNumber.h"
#include "core/script/ScriptWords.h"
#include "core/platform/AnsiText.h"
#include "core/text/TextLine.h"

namespace velkast {
namespace {

constexpr std::size_t kRootMarkerLength = 7;

const wchar_t* const kPathErrorCaption = L"パスエラー";
const wchar_t* const kFileErrorCaption = L"ファイル取得エラー";

std::wstring DamagedPackageText(const std::wstring& path) {
    return L"更新ファイルが壊れているか、変更されています。\n\n" + path +
           L"\n\n更新ファイルをもう一度入手してから実行してください。";
}

std::wstring LongPathText(const wchar_t* heading, const std::wstring& path) {
    return std::wstring(heading) + L"\n\n[文字数] " + std::to_wstring(path.size()) + L"\n [path]  " + path;
}

// The observer of a builder that is given none.
PlanObserver g_noObserver;

}  // namespace

CopyPlanBuilder::CopyPlanBuilder(CTextLine& script,
                                 CopyJob& job,
                                 PlanSystem& system,
                                 PlanVoice& voice,
                                 PlanObserver* observer,
                                 const ManifestReading* manifest)
    : job_(job),
      script_(script),
      system_(system),
      voice_(voice),
      observer_(observer == nullptr ? g_noObserver : *observer),
      manifest_(manifest) {}

std::wstring CopyPlanBuilder::AfterRootMarker(const std::wstring& line) {
    // A line no longer than the marker gives empty text, which leaves the folder as the program
    // folder itself.
    return line.size() > kRootMarkerLength ? line.substr(kRootMarkerLength) : std::wstring();
}

std::uint32_t CopyPlanBuilder::Line() const {
    // The script's line index plus one, which is the number the log and the refusals give.
    return script_.currentLineIndex() + 1;
}

CopyPlanBuilder::Step CopyPlanBuilder::Refuse(PlanObserver::Refusal why) {
    // Tells the observer the reason at the current line, and gives Fail for the caller to return.
    observer_.Refused(Line(), why);
    return Step::Fail;
}

std::optional<std::wstring> CopyPlanBuilder::Field() {
    const char* field = script_.GetField();
    if (field == nullptr) {
        return std::nullopt;
    }
    // A null field is kept apart from empty text: Build reads it as a line with no text and
    // refuses.
    return WidenAnsi(field);
}

// The lines of a block are read whatever they hold; past the end of the
// script they read as the next field of its last line, or as empty text.
std::wstring CopyPlanBuilder::BlockLine(PlanObserver::BlockLine which) {
    // present tells the observer whether a real line stood there; the text is used either way.
    const bool present = script_.NextLine();
    std::wstring text = Field().value_or(std::wstring());
    observer_.BlockLineRead(Line(), which, text, present);
    return text;
}

bool CopyPlanBuilder::Build() {
    // A manifest that cannot be read vouches for nothing: no line is read.
    if (manifest_ != nullptr && !manifest_->manifest) {
        // Refuses as a damaged package before the first line, with no sums to show.
        RefuseDamaged(ManifestCheck{manifest_->path, ManifestVerdict::Malformed, std::nullopt, std::nullopt,
                                    manifest_->problem});
        return false;
    }
    for (;;) {
        // Running out of lines is a normal end, but Finish still needs at least one file.
        if (!script_.NextLine()) {
            return Finish();
        }
        const std::optional<std::wstring> line = Field();
        if (!line) {
            observer_.LineRead(Line(), PlanObserver::LineKind::NoText, std::wstring());
            observer_.Refused(Line(), PlanObserver::Refusal::NoText);
            return false;
        }
        Step step;
        if (*line == kParameterHeader) {
            observer_.LineRead(Line(), PlanObserver::LineKind::ParameterHeader, *line);
            step = ReadParameterBlock();
        } else if (*line == kPostProcessHeader) {
            observer_.LineRead(Line(), PlanObserver::LineKind::PostProcessHeader, *line);
            step = ReadPostProcessBlock();
        } else {
            observer_.LineRead(Line(), PlanObserver::LineKind::FileLine, *line);
            // Anything that is neither header is taken as a file name, relative to the current
            // source folder.
            step = ReadFileLine(*line);
        }
        if (step == Step::Fail) {
            return false;
        }
        if (step == Step::Finish) {
            return Finish();
        }
    }
}

CopyPlanBuilder::Step CopyPlanBuilder::ReadParameterBlock() {
    // After an exclusive block with a valid root the script ends here.
    if (rootMode_ == kRootExclusive && rootValid_) {
        observer_.EndedByExclusiveBlock(Line());
        return Step::Finish;
    }
    // Marks that a block was seen, so later dropped file lines give RootNotValid rather than
    // BeforeAnyBlock.
    blockRead_ = true;

    using Verdict = PlanObserver::RootVerdict;
    const std::wstring key = BlockLine(PlanObserver::BlockLine::RegistryKey);
    const bool userRoot = GetInstallDir(system_, key, RegistryHive::CurrentUser);
    // The current user's key is tried first, and the machine's only when the user has none.
    // GetInstallDir clears the path buffers on each call, so a failed machine read leaves no root
    // behind.
    rootValid_ = userRoot || GetInstallDir(system_, key, RegistryHive::LocalMachine);
    if (rootValid_) {
        // Slot 0 with an empty format gives the install root itself, with its trailing backslash
        // and single separators.
        targetRoot_ = MakeRootPath(0, L"");
        observer_.InstallRootFound(Line(), userRoot ? RegistryHive::CurrentUser : RegistryHive::LocalMachine,
                                   targetRoot_);
    }

    const std::wstring checkList = BlockLine(PlanObserver::BlockLine::CheckList);
    Verdict verdict = rootValid_ ? Verdict::Unchecked : Verdict::NotFound;
    // A root is checked only when it was found and its list is not "None"; a found root that is
    // not checked stays valid as Unchecked.
    if (rootValid_ && checkList != kNoCheckList) {
        rootValid_ = VerifyRoot(checkList);
        verdict = rootValid_ ? Verdict::Verified : Verdict::Rejected;
    }
    observer_.RootDecided(Line(), verdict);

    rootMode_ =
        static_cast<std::uint8_t>(ParseScriptNumber(BlockLine(PlanObserver::BlockLine::RootMode)) & 0xFF);
    observer_.RootModeRead(Line(), rootMode_);
    const std::wstring message = BlockLine(PlanObserver::BlockLine::Message);
    // The message line is read before the test so that the block's lines are taken in order; the
    // message is shown only when a required root is not valid.
    if (rootMode_ == kRootRequired && !rootValid_) {
        voice_.ShowPlanMessage(message, nullptr);
        return Refuse(PlanObserver::Refusal::RootRequired);
    }

    const std::wstring folder = BlockLine(PlanObserver::BlockLine::Folder);
    if (folder.find(kRootMarker) == std::wstring::npos) {
        voice_.ShowPlanMessage(L"ディレクトリ設定が不正です", nullptr);
        return Refuse(PlanObserver::Refusal::FolderMarker);
    }
    // The marker is expected at the start of the line: its length is dropped.
    sourceFolder_ = job_.programFolder + AfterRootMarker(folder);
    observer_.SourceFolderSet(Line(), sourceFolder_);
    return Step::Continue;
}

// The names are looked up below the root in their order: with check mode 0
// the first that exists verifies the root, with any other mode the first
// that does not rejects it.
bool CopyPlanBuilder::VerifyRoot(const std::wstring& checkList) {
    // For example, mode 0 with names a and b, where a is missing and b exists: a gives false,
    // which equals needsAll(), so the loop goes on; b gives true and verifies the root. With no
    // names, mode 0 rejects the root and any other mode verifies it.
    const CheckListParts parts = SplitCheckList(checkList);
    for (const auto& name : parts.names) {
        const bool exists = !system_.IsPathMissing(targetRoot_ + name);
        observer_.CheckNameTested(Line(), name, exists);
        if (exists != parts.needsAll()) {
            return exists;
        }
    }
    return parts.needsAll();
}

CopyPlanBuilder::Step CopyPlanBuilder::ReadPostProcessBlock() {
    const std::wstring line = BlockLine(PlanObserver::BlockLine::PostProcess);
    if (line.find(kRootMarker) == std::wstring::npos) {
        voice_.ShowPlanMessage(L"後処理のディレクトリ設定が不正です", nullptr);
        return Refuse(PlanObserver::Refusal::PostProcessMarker);
    }
    // Like a source folder, the item lies under the program folder once the marker is dropped, and
    // its folder part is kept beside it.
    job_.postProcessPath = job_.programFolder + AfterRootMarker(line);
    SplitParts parts{};
    job_.postProcessFolder = GetFolderPart(parts, job_.postProcessPath.c_str());
    observer_.PostProcessSet(Line(), job_.postProcessPath);
    return Step::Continue;
}

CopyPlanBuilder::Step CopyPlanBuilder::ReadFileLine(const std::wstring& line) {
    // Without a valid install root the line is dropped without a word.
    if (!rootValid_) {
        observer_.FileLineDropped(
            Line(), line,
            blockRead_ ? PlanObserver::DropReason::RootNotValid : PlanObserver::DropReason::BeforeAnyBlock);
        return Step::Continue;
    }
    // The limit is checked before adding, so at most kMaxCopyEntries entries exist and one more
    // file line refuses the plan.
    if (job_.entries.size() >= kMaxCopyEntries) {
        voice_.ShowPlanMessage(L"コピーできる最大数を超えました", nullptr);
        return Refuse(PlanObserver::Refusal::TooManyFiles);
    }
    // The entry is added before its source is opened; on a refusal it stays in the job, and Build
    // returns false.
    job_.entries.push_back(CopyEntry{line, sourceFolder_, targetRoot_});

    const std::wstring source = sourceFolder_ + line;
    const FileDigest read = Open(source);
    // An empty size means the file could not be opened, and Open has already shown the failure.
    if (!read.opening.size) {
        // A missing file that the manifest lists is a damaged package, not a wrong name, and is
        // refused with that reason alone.
        if (RefusedAsAbsent(source)) {
            return Step::Fail;
        }
        // A path at the long-path limit or beyond gets its own message, which gives its length.
        if (IsLongPath(source)) {
            voice_.ShowPlanMessage(LongPathText(L"パスの長さが260文字を超えました。", source),
                                   kPathErrorCaption);
        } else {
            voice_.ShowPlanMessage(
                L"コピーするファイルの取得に失敗しました。\n"
                L"テキストに書かれているファイル名と実際のファイル名を比べてみてください\n\n"
                L"[テキストに書かれているコピーしたいファイル名]  " +
                    line,
                kFileErrorCaption);
        }
        return Refuse(PlanObserver::Refusal::SourceUnreadable);
    }
    // A file already judged passes again without a second look.
    if (!Vouched(source, read)) {
        return Step::Fail;
    }

    // A post-process item is checked again with every later file line.
    if (!job_.postProcessPath.empty() && ReadPostProcessItem() == Step::Fail) {
        return Step::Fail;
    }

    const std::uint64_t size = *read.opening.size;
    // Only accepted files add to the total; a refused file keeps its entry but adds no size.
    job_.totalBytes += size;
    observer_.FileLineAccepted(Line(), job_.entries.back(), size);
    return Step::Continue;
}

CopyPlanBuilder::Step CopyPlanBuilder::ReadPostProcessItem() {
    const std::wstring& postProcess = job_.postProcessPath;
    const FileDigest read = Open(postProcess);
    if (!read.opening.size) {
        if (RefusedAsAbsent(postProcess)) {
            return Step::Fail;
        }
        if (IsLongPath(postProcess)) {
            voice_.ShowPlanMessage(LongPathText(L"後処理パスの長さが260文字を超えました。", postProcess),
                                   kPathErrorCaption);
        } else {
            voice_.ShowPlanMessage(
                L"後処理したいファイルの取得に失敗しました。[後処理ファイル名]  " + postProcess,
                kFileErrorCaption);
        }
        return Refuse(PlanObserver::Refusal::PostProcessUnreadable);
    }
    return Vouched(postProcess, read) ? Step::Continue : Step::Fail;
}

FileDigest CopyPlanBuilder::Open(const std::wstring& path) {
    // A path is hashed only against a manifest and only the first time; later opens read just its
    // size.
    const bool toCheck = manifest_ != nullptr && checked_.count(path) == 0;
    FileDigest read =
        toCheck ? system_.OpenForReadDigest(path) : FileDigest{system_.OpenForReadSize(path), {}};
    if (!read.opening.size) {
        voice_.ShowOpenFailure(path, read.opening);
    }
    return read;
}

// Every path the builder opens lies in the program folder, whose own path
// begins it.
bool CopyPlanBuilder::RefusedAsAbsent(const std::wstring& path) {
    // Without a manifest, or for a path that exists, the caller shows its own unreadable-file
    // message.
    if (manifest_ == nullptr || !system_.IsPathMissing(path)) {
        return false;
    }
    // The rest of the path after the program folder is the name the manifest is searched by. A
    // missing file that the manifest does not list falls through to the ordinary message.
    const PackageManifest::Entry* entry = manifest_->manifest->Find(path.substr(job_.programFolder.size()));
    if (entry == nullptr) {
        return false;
    }
    RefuseDamaged(ManifestCheck{path, ManifestVerdict::Absent, entry->digest, std::nullopt, {}});
    return true;
}

bool CopyPlanBuilder::Vouched(const std::wstring& path, const FileDigest& read) {
    // insert doubles as the once-only test: a path seen before passes without being judged again.
    if (manifest_ == nullptr || !checked_.insert(path).second) {
        return true;
    }
    const std::wstring relative = path.substr(job_.programFolder.size());
    const PackageManifest& manifest = *manifest_->manifest;
    const PackageManifest::Entry* entry = manifest.Find(relative);
    // The verdict comes from Judge; the expected sum is filled in only for a listed file, so the
    // log can show that none is listed.
    ManifestCheck check{path, manifest.Judge(relative, read.digest), std::nullopt, read.digest, {}};
    if (entry != nullptr) {
        check.expected = entry->digest;
    }
    if (check.verdict != ManifestVerdict::Right) {
        RefuseDamaged(check);
        return false;
    }
    // Right verdicts are reported too, so the log can count them.
    observer_.PackageFileChecked(Line(), check);
    return true;
}

void CopyPlanBuilder::RefuseDamaged(const ManifestCheck& check) {
    observer_.PackageFileChecked(Line(), check);
    voice_.ShowDamagedPackage(DamagedPackageText(check.path));
    // Refuse's Fail is dropped here; the callers return false or Fail themselves.
    Refuse(PlanObserver::Refusal::PackageDamaged);
}

bool CopyPlanBuilder::Finish() {
    // A script whose file lines were all dropped ends here with NoFiles.
    if (job_.entries.empty()) {
        voice_.ShowPlanMessage(L"コピーするファイルがありません", nullptr);
        observer_.Refused(Line(), PlanObserver::Refusal::NoFiles);
        return false;
    }
    // A post-process item named after the last file line has not been
    // opened yet; against a manifest it is checked like the others.
    if (manifest_ != nullptr && !job_.postProcessPath.empty() && checked_.count(job_.postProcessPath) == 0) {
        // Its result is the build's result; without a manifest the item is not opened again here.
        return ReadPostProcessItem() != Step::Fail;
    }
    return true;
}

}  // namespace velkast
