/*
 * The lead is always called first. A null follower leaves every report to the lead alone.
 */
#pragma once
// A copy display that passes every report to a lead display (the copy
// dialog) and then, when there is one, to a follower (the log). The lead
// owns the boxes.

#include "win32/copy/CopyDisplay.h"

namespace velkast {

class TeeDisplay final : public CopyDisplay {
public:
    // Neither display is owned, so both must outlive the tee.
    TeeDisplay(CopyDisplay& lead, CopyDisplay* follower) : lead_(lead), follower_(follower) {}

    void FileStarted(const std::wstring& targetFolder, const std::wstring& displayName) override {
        lead_.FileStarted(targetFolder, displayName);
        if (follower_ != nullptr) {
            follower_->FileStarted(targetFolder, displayName);
        }
    }
    void ShowFile(const std::wstring& targetFolder, const std::wstring& displayName) override {
        lead_.ShowFile(targetFolder, displayName);
        if (follower_ != nullptr) {
            follower_->ShowFile(targetFolder, displayName);
        }
    }
    void BytesCopied(std::uint64_t copiedBytes) override {
        lead_.BytesCopied(copiedBytes);
        if (follower_ != nullptr) {
            follower_->BytesCopied(copiedBytes);
        }
    }
    void Flush() override {
        lead_.Flush();
        if (follower_ != nullptr) {
            follower_->Flush();
        }
    }
    // Only the lead is asked for the owner of boxes; the follower is never asked.
    HWND BoxOwner() override { return lead_.BoxOwner(); }
    void Finished() override {
        lead_.Finished();
        if (follower_ != nullptr) {
            follower_->Finished();
        }
    }
    // The follower gets the same entry and fault, after the lead has had them.
    void Failed(const CopyEntry& entry, const CopyFault& fault) override {
        lead_.Failed(entry, fault);
        if (follower_ != nullptr) {
            follower_->Failed(entry, fault);
        }
    }

    // A post-process failure reaches the log as well as the dialog.
    void PostProcessFailed(DWORD error) override {
        lead_.PostProcessFailed(error);
        if (follower_ != nullptr) {
            follower_->PostProcessFailed(error);
        }
    }

private:
    CopyDisplay& lead_;
    CopyDisplay* follower_;
};

}  // namespace velkast
