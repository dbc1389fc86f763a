#include "tools/check/JsonWriter.h"

#include "tools/check/CheckText.h"

namespace velkast::check {

JsonWriter& JsonWriter::Key(std::wstring_view name) {
    BeginValue();
    out_.push_back(L'"');
    out_.append(name);
    out_.append(L"\": ", 3);
    afterKey_ = true;
    return *this;
}

void JsonWriter::String(std::wstring_view text) {
    BeginValue();
    Quoted(text);
}

void JsonWriter::AsciiString(std::string_view text) {
    BeginValue();
    Quoted(text);
}

namespace {

void AppendRun(std::wstring& out, const wchar_t* begin, const wchar_t* end) {
    out.append(begin, static_cast<std::size_t>(end - begin));
}

void AppendRun(std::wstring& out, const char* begin, const char* end) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(end - begin));
    wchar_t* next = out.data() + at;
    for (const char* c = begin; c != end; ++c) {
        *next++ = static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
}

}  // namespace

// Characters that need no escape are appended a run at a time.
template <typename Char>
void JsonWriter::Quoted(std::basic_string_view<Char> text) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    out_.push_back(L'"');
    const Char* plain = text.data();
    const Char* const end = text.data() + text.size();
    for (const Char* at = plain; at != end; ++at) {
        const wchar_t c = static_cast<wchar_t>(*at);
        if (c != L'"' && c != L'\\' && static_cast<std::uint32_t>(c) >= 0x20) {
            continue;
        }
        AppendRun(out_, plain, at);
        plain = at + 1;
        if (c == L'"' || c == L'\\') {
            out_.push_back(L'\\');
            out_.push_back(c);
        } else if (c == L'\n') {
            out_ += L"\\n";
        } else if (c == L'\r') {
            out_ += L"\\r";
        } else if (c == L'\t') {
            out_ += L"\\t";
        } else {
            out_ += L"\\u00";
            out_.push_back(kHex[(c >> 4) & 0xF]);
            out_.push_back(kHex[c & 0xF]);
        }
    }
    AppendRun(out_, plain, end);
    out_.push_back(L'"');
}

void JsonWriter::StringOrNull(const std::optional<std::wstring>& text) {
    if (text) {
        String(*text);
    } else {
        Null();
    }
}

void JsonWriter::Number(std::uint64_t value) {
    BeginValue();
    AppendDecimal(out_, value);
}

void JsonWriter::Bool(bool value) {
    BeginValue();
    out_ += value ? L"true" : L"false";
}

void JsonWriter::Null() {
    BeginValue();
    out_ += L"null";
}

void JsonWriter::BeginValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasItems_.empty()) {
        return;
    }
    const bool comma = hasItems_.back();
    hasItems_.back() = true;
    NewLine(hasItems_.size(), comma);
}

// Written in one piece where the indentation is not deep: a report is
// thousands of these lines.
void JsonWriter::NewLine(std::size_t depth, bool comma) {
    static const std::wstring_view kBreak = L",\n                                ";
    const std::size_t length = 1 + 2 * depth;
    if (length + 1 <= kBreak.size()) {
        out_.append(kBreak.substr(comma ? 0 : 1, length + (comma ? 1 : 0)));
        return;
    }
    if (comma) {
        out_.push_back(L',');
    }
    out_.push_back(L'\n');
    out_.append(depth * 2, L' ');
}

void JsonWriter::Open(wchar_t bracket) {
    BeginValue();
    out_.push_back(bracket);
    hasItems_.push_back(false);
}

void JsonWriter::Close(wchar_t bracket) {
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    if (hadItems) {
        NewLine(hasItems_.size(), false);
    }
    out_.push_back(bracket);
}

}  // namespace velkast::check
