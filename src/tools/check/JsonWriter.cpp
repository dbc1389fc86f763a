/*
 * Writes JSON text into the caller's string as calls arrive. hasItems_ holds one flag for each
 * open object or array, telling whether it has a member yet. Key sets afterKey_ so that its value
 * follows on the same line. BeginValue uses both to decide what comes before each key or value.
 */
#include "tools/check/JsonWriter.h"

namespace velkast::check {

JsonWriter& JsonWriter::Key(std::wstring_view name) {
    BeginValue();
    out_.push_back(L'"');
    out_.append(name);
    out_ += L"\": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::String(std::wstring_view text) {
    BeginValue();
    Quoted(text);
}

void JsonWriter::AsciiString(std::string_view text) {
    String(std::wstring(text.begin(), text.end()));
}

void JsonWriter::Quoted(std::wstring_view text) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    out_.push_back(L'"');
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out_.push_back(L'\\');
            out_.push_back(c);
        } else if (c == L'\n') {
            out_ += L"\\n";
        } else if (c == L'\r') {
            out_ += L"\\r";
        } else if (c == L'\t') {
            out_ += L"\\t";
        } else if (static_cast<std::uint32_t>(c) < 0x20) {
            out_ += L"\\u00";
            out_.push_back(kHex[(c >> 4) & 0xF]);
            out_.push_back(kHex[c & 0xF]);
        } else {
            out_.push_back(c);
        }
    }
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
    out_ += std::to_wstring(value);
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
    // At the top level nothing comes first. Inside a container the new item gets a comma when an
    // item came before it, then a line break and two spaces for each open level. The second item
    // of an array held in an object, for example, gets ",\n    ".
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

void JsonWriter::NewLine(std::size_t depth, bool comma) {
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
    // A container with no items closes right after its opening bracket, as "{}". Otherwise the
    // closing bracket goes on a new line at the outer level's indentation.
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    if (hadItems) {
        NewLine(hasItems_.size(), false);
    }
    out_.push_back(bracket);
}

}  // namespace velkast::check
