#include "core/text/TextLine.h"

#include <cstring>
#include <cwchar>

#include "core/platform/DebugOutput.h"
#include "core/platform/Platform.h"

namespace velkast {
namespace {

constexpr std::uint32_t kMaxLineLength = CTextBase::kLineCapacity - 1;
constexpr int kMaxFieldBytes = static_cast<int>(CTextBase::kLineCapacity) - 1;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// How many wide characters of the field fit into maxBytes in the ANSI code
// page, counting whole characters only, so that a double-byte character (or
// a surrogate pair) is never split.
int FittingPrefix(const wchar_t* field, int length, int maxBytes) {
    int bytes = 0;
    int i = 0;
    while (i < length) {
        const int units =
            (IsHighSurrogate(field[i]) && i + 1 < length && IsLowSurrogate(field[i + 1])) ? 2 : 1;
        const int needed = platform::WideToAnsi(platform::AnsiPage::System, field + i, units, nullptr, 0);
        if (needed <= 0 || bytes + needed > maxBytes) {
            break;
        }
        bytes += needed;
        i += units;
    }
    return i;
}

// The length of a line's content: the line ends before its LF, and before
// a CR right in front of it; a comment begins at the first "//", wherever it
// stands.
std::uint32_t ContentLength(const wchar_t* line, std::uint32_t length) {
    if (const wchar_t* lf = std::wmemchr(line, L'\n', length)) {
        length = static_cast<std::uint32_t>(lf - line);
        if (length > 0 && line[length - 1] == L'\r') {
            --length;
        }
    }
    for (const wchar_t* slash = std::wmemchr(line, L'/', length); slash != nullptr;
         slash = std::wmemchr(slash + 1, L'/', length - static_cast<std::uint32_t>(slash + 1 - line))) {
        const auto at = static_cast<std::uint32_t>(slash - line);
        if (at + 1 < length && slash[1] == L'/') {
            return at;
        }
    }
    return length;
}

}  // namespace

CTextLine::CTextLine() {
    std::memset(line_, 0, sizeof(line_));
}

CTextLine::~CTextLine() {
    lineIndex_ = 0;
    lineLength_ = 0;
    std::memset(line_, 0, sizeof(line_));
}

bool CTextLine::SetFirstLine() {
    if (SetLine(0)) {
        return true;
    }
    return NextLine();
}

bool CTextLine::SetLine(std::uint32_t index) {
    // The members are read once each: the line is copied and emptied often.
    const std::uint32_t count = lineCount_;
    if (index >= count) {
        return false;
    }
    lineIndex_ = index;
    // The field buffers are read up to their terminator only: emptying them
    // is enough, and clearing them whole for every line of the script is not.
    fieldCursor_ = 0;
    wideField_[0] = L'\0';
    ansiField_[0] = '\0';

    // The raw length counts the line's own LF and a CR before it.
    const std::wstring_view raw = RawLine(index);
    auto length = static_cast<std::uint32_t>(raw.size());
    if (IsLineCut(index)) {
        wchar_t message[128];
        std::swprintf(message, sizeof(message) / sizeof(message[0]),
                      L"[CTextLine::SetLine]%d行目の文字数が多すぎます。\r\n", static_cast<int>(index + 1));
        WriteDebugOutput(message);
        length = kMaxLineLength;
    }

    const wchar_t* const line = raw.data();
    length = ContentLength(line, length);
    wchar_t* const copy = line_;
    std::wmemcpy(copy, line, length);
    copy[length] = L'\0';
    lineLength_ = length;
    return length != 0;
}

bool CTextLine::NextLine() {
    const std::uint32_t count = lineCount_;
    for (std::uint32_t i = lineIndex_ + 1; i < count; ++i) {
        if (SetLine(i)) {
            return true;
        }
    }
    return false;
}

std::size_t CTextLine::FieldLength() const {
    // The line buffer always ends in a NUL (a line holds at most 1023
    // characters), so the scans stop inside it.
    return std::wcscspn(line_ + fieldCursor_, L"\t\r\n");
}

const char* CTextLine::GetField() {
    const wchar_t* const start = line_ + fieldCursor_;
    const auto length = static_cast<int>(FieldLength());
    std::wmemcpy(wideField_, start, static_cast<std::size_t>(length));
    wideField_[length] = L'\0';
    // A run of TABs and CRs after the field counts as one separator, and so
    // does the LF that may end it; one at the end of the line is taken with
    // the field before it.
    const wchar_t* next = start + length;
    next += std::wcsspn(next, L"\t\r");
    if (*next == L'\n') {
        ++next;
    }
    fieldCursor_ = static_cast<std::uint32_t>(next - line_);
    ansiField_[0] = '\0';
    if (length == 0) {
        return nullptr;
    }

    // A field too long for the buffer is cut after its last whole character
    // that fits.
    int written =
        platform::WideToAnsi(platform::AnsiPage::System, wideField_, length, ansiField_, kMaxFieldBytes);
    if (written == 0) {
        const int fitting = FittingPrefix(wideField_, length, kMaxFieldBytes);
        written =
            platform::WideToAnsi(platform::AnsiPage::System, wideField_, fitting, ansiField_, kMaxFieldBytes);
    }
    ansiField_[written > 0 ? written : 0] = '\0';
    return ansiField_;
}

}  // namespace velkast
