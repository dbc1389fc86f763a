#include "core/text/TextBase.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/platform/Platform.h"

namespace velkast {

CTextBase::CTextBase() {
    std::memset(wideField_, 0, sizeof(wideField_));
    std::memset(ansiField_, 0, sizeof(ansiField_));
}

CTextBase::~CTextBase() {
    Clear();
}

bool CTextBase::Load(const void* bytes, std::uint32_t length) {
    if (length == kInvalidFileSize || (bytes == nullptr && length != 0)) {
        Clear();
        return false;
    }
    // The decoded text takes one wide character per byte and a terminator.
    // A script too large for the conversion's int counts, or for the 32-bit
    // size of the text buffer, is treated like a block the heap cannot give.
    const std::uint64_t units = std::uint64_t{length} + 1;
    const std::uint64_t textBytes = units * sizeof(wchar_t);
    if (units > INT_MAX || textBytes > UINT32_MAX) {
        Clear();
        return false;
    }

    // The conversion reads the bytes with a terminating NUL after them: a
    // copy of them in a zero-filled block of one byte more has it.
    HeapBlock copy(static_cast<std::size_t>(units));
    if (!copy) {
        Clear();
        return false;
    }
    if (length != 0) {
        std::memcpy(copy.get(), bytes, length);
    }

    Clear();
    textSize_ = static_cast<std::uint32_t>(textBytes);
    textBlock_ = HeapBlock(textSize_);
    if (!textBlock_) {
        Clear();
        return false;
    }
    wchar_t* const text = textBlock_.as<wchar_t>();
    platform::AnsiToWide(platform::AnsiPage::System, copy.as<char>(), static_cast<int>(units), text,
                         static_cast<int>(units));
    copy.reset();
    // The converted terminator ends the text, as does a NUL byte in the file.
    // The last element stays out of the count, so that the character after
    // the text can always be read, whatever the conversion produced.
    const wchar_t* const nul = std::wmemchr(text, L'\0', static_cast<std::size_t>(length));
    textLength_ = nul != nullptr ? static_cast<std::uint32_t>(nul - text) : length;

    // A line begins after each LF that a character follows.
    lineStarts_.clear();
    lineStarts_.push_back(0);
    const wchar_t* const end = text + textLength_;
    for (const wchar_t* lf = std::wmemchr(text, L'\n', textLength_); lf != nullptr;
         lf = std::wmemchr(lf + 1, L'\n', static_cast<std::size_t>(end - (lf + 1)))) {
        if (lf[1] != L'\0') {
            lineStarts_.push_back(static_cast<std::uint32_t>(lf + 1 - text));
        }
    }
    lineCount_ = static_cast<std::uint32_t>(lineStarts_.size());

    if (SetFirstLine()) {
        return true;
    }
    Clear();
    return false;
}

bool CTextBase::Clear() {
    textBlock_.reset();
    textSize_ = 0;
    textLength_ = 0;
    lineCount_ = 0;
    lineStarts_.clear();
    fieldCursor_ = 0;
    std::memset(wideField_, 0, sizeof(wideField_));
    std::memset(ansiField_, 0, sizeof(ansiField_));
    return true;
}

}  // namespace velkast
