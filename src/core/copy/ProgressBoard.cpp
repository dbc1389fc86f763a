/*
 * Passes the copy state from the worker to the display. The file details are kept under a mutex
 * and the byte count in atomics, and Read copies both into one snapshot.
 */
#include "core/copy/ProgressBoard.h"

namespace velkast {

void ProgressBoard::FileStarted(const std::wstring& targetFolder, const std::wstring& displayName) {
    const std::lock_guard lock(mutex_);
    fileStarted_ = true;
    targetFolder_ = targetFolder;
    displayName_ = displayName;
}

void ProgressBoard::BytesCopied(std::uint64_t copiedBytes) noexcept {
    copiedBytes_.store(copiedBytes, std::memory_order_relaxed);
    // Set after the count is stored, with release, so a reader that sees true also sees that count
    // or a later one.
    bytesReported_.store(true, std::memory_order_release);
}

ProgressSnapshot ProgressBoard::Read() const {
    ProgressSnapshot snapshot;
    {
        const std::lock_guard lock(mutex_);
        snapshot.fileStarted = fileStarted_;
        snapshot.targetFolder = targetFolder_;
        snapshot.displayName = displayName_;
    }
    // Acquire pairs with the release in BytesCopied, so the count read next is at least the first
    // one reported.
    snapshot.bytesReported = bytesReported_.load(std::memory_order_acquire);
    snapshot.copiedBytes = copiedBytes_.load(std::memory_order_relaxed);
    return snapshot;
}

}  // namespace velkast
