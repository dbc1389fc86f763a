#pragma once
// The decoded update script: its text, where each line begins, and the field
// buffers that hand it out. CTextLine adds the selection of a line.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/platform/HeapBlock.h"

namespace velkast {

class CTextBase {
public:
    // A line, counted with its line end, holds at most this many characters;
    // the line and field buffers hold that and a terminating NUL.
    static constexpr std::uint32_t kLineCapacity = 1024;
    // The size that marks a file whose size could not be read.
    static constexpr std::uint32_t kInvalidFileSize = 0xFFFFFFFFu;

    CTextBase();
    virtual ~CTextBase();
    CTextBase(const CTextBase&) = delete;
    CTextBase& operator=(const CTextBase&) = delete;

    // Selects the first line with content; Load calls it as its last step.
    virtual bool SetFirstLine() = 0;

    // Decodes the bytes (ANSI code page) and finds the lines. True when a line
    // with content was selected; otherwise the store is left empty. The caller
    // keeps the bytes.
    bool Load(const void* bytes, std::uint32_t length);

    // Releases the text and empties the store.
    bool Clear();

    std::uint32_t textLength() const { return textLength_; }
    std::uint32_t lineCount() const { return lineCount_; }

    // The decoded line with this 0-based index as the script has it, its
    // line end included; empty past the last line. Valid until the next Load
    // or Clear.
    std::wstring_view RawLine(std::uint32_t index) const {
        if (index >= lineCount_) {
            return {};
        }
        const std::uint32_t start = lineStarts_[index];
        const std::uint32_t end = index + 1 < lineCount_ ? lineStarts_[index + 1] : textLength_;
        return std::wstring_view(text() + start, end - start);
    }

    // Whether the line with this 0-based index, counted with its line end,
    // is longer than a line may be: the store keeps only its first 1023
    // characters.
    bool IsLineCut(std::uint32_t index) const { return RawLine(index).size() >= kLineCapacity; }

protected:
    const wchar_t* text() const { return textBlock_.as<wchar_t>(); }

    std::uint32_t textSize_ = 0;    // bytes of the text buffer
    std::uint32_t textLength_ = 0;  // characters before the first NUL
    HeapBlock textBlock_;           // the decoded text, from the private heap
    std::uint32_t lineCount_ = 0;
    std::vector<std::uint32_t> lineStarts_;
    std::uint32_t fieldCursor_ = 0;
    wchar_t wideField_[kLineCapacity];
    char ansiField_[kLineCapacity];
};

}  // namespace velkast
