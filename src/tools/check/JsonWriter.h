#pragma once
// JSON written as it is made, indented: the form in which the checker hands
// its report to tools. Two spaces a level, each member and item on a line of
// its own, an empty object or array as "{}" or "[]"; no line break at the
// end. The caller keeps the calls balanced.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkast::check {

class JsonWriter {
public:
    explicit JsonWriter(std::wstring& out) : out_(out) {}

    void BeginObject() { Open(L'{'); }
    void EndObject() { Close(L'}'); }
    void BeginArray() { Open(L'['); }
    void EndArray() { Close(L']'); }

    // Names the value that follows, in an object. The name is written as it
    // stands: it holds no character that JSON escapes.
    JsonWriter& Key(std::wstring_view name);

    void String(std::wstring_view text);
    // A text of ASCII characters only, such as a diagnostic's code.
    void AsciiString(std::string_view text);
    // The text, or null when there is none.
    void StringOrNull(const std::optional<std::wstring>& text);
    void Number(std::uint64_t value);
    void Bool(bool value);
    void Null();

private:
    // Starts a value: after its key, or on a line of its own in an array.
    void BeginValue();
    void Quoted(std::wstring_view text);
    // A line break, after a comma when asked, and the indentation of the depth.
    void NewLine(std::size_t depth, bool comma);
    void Open(wchar_t bracket);
    void Close(wchar_t bracket);

    std::wstring& out_;
    std::vector<bool> hasItems_;  // for each open object or array
    bool afterKey_ = false;
};

}  // namespace velkast::check
