/*
 * Turns each CopyDisplay callback into one line of text, appended under a mutex. The worker thread
 * can therefore report while a test reads events() from its own thread. BoxOwner is the exception:
 * it records nothing and returns the owner field.
 */
#pragma once
// A copy display that writes down what the worker tells it, in order, as
// lines of text; boxes shown meanwhile can be written into the same log.

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "win32/copy/CopyDisplay.h"

namespace velkast::testing {

class RecordingDisplay final : public CopyDisplay {
public:
    void FileStarted(const std::wstring& targetFolder, const std::wstring& displayName) override {
        Add(L"file " + targetFolder + L" " + displayName);
    }
    void BytesCopied(std::uint64_t copiedBytes) override { Add(L"bytes " + std::to_wstring(copiedBytes)); }
    void Flush() override { Add(L"flush"); }
    HWND BoxOwner() override { return owner; }
    void Finished() override { Add(L"finished"); }
    void ShowFile(const std::wstring& targetFolder, const std::wstring& displayName) override {
        Add(L"show " + targetFolder + L" " + displayName);
    }
    void Failed(const CopyEntry& entry, const CopyFault& fault) override {
        // fault.why is used directly as an index into these four words, so it must be 0 to 3.
        // Their spaces separate the fields, giving lines such as "failed one.txt copy N at D",
        // where " at D" appears only when there is a detail.
        static const wchar_t* const kinds[] = {L" folder ", L" copy ", L" in use ", L" no room "};
        Add(L"failed " + entry.fileName + kinds[static_cast<int>(fault.why)] + std::to_wstring(fault.error) +
            (fault.detail.empty() ? L"" : L" at " + fault.detail));
    }

    void Add(const std::wstring& event) {
        const std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    // Returns a copy taken under the lock, so the caller can look through it while more events are
    // added.
    std::vector<std::wstring> events() const {
        const std::lock_guard lock(mutex_);
        return events_;
    }

    // BoxOwner hands this back unchanged; it stays nullptr unless the test sets it.
    HWND owner = nullptr;

private:
    mutable std::mutex mutex_;
    std::vector<std::wstring> events_;
};

}  // namespace velkast::testing
