/*
 * Works out what the updater will see of a piece of text. ScriptBytes converts it to the system
 * ANSI code page and back, and ScriptLineProblem feeds the result through the updater's own line
 * reader, CTextLine, to compare what is read with what was meant. Each check returns nothing when
 * the text passes and a reason worded for the report when it does not. The rest quotes text for
 * one-line messages and converts between wide text, UTF-8 and paths, going through UTF-8 so that
 * paths are built the same way on each platform.
 */
#include "tools/pack/PackText.h"

#include <algorithm>
#include <cstdio>

#include "core/base/AsciiText.h"
#include "core/platform/AnsiText.h"
#include "core/platform/DebugOutput.h"
#include "core/platform/Platform.h"
#include "core/text/TextLine.h"
#include "tools/front/Utf8.h"
#include "tools/pack/PackCharacterForms.h"

namespace velkast::pack {
namespace {

// The line before the tested one: the first line with content is the launch
// line, which the store hands out before any other.
constexpr char kLaunchLine[] = "[Update]\r\n";
// At most this many unrepresentable characters are named and offered a substitute.
constexpr std::size_t kShownMax = 5;

std::wstring CodePoint(char32_t code) {
    wchar_t text[16];
    // At least four hex digits are written: 0x2014 gives U+2014, and 0x1F600 gives U+1F600.
    std::swprintf(text, 16, L"U+%04lX", static_cast<unsigned long>(code));
    return text;
}

// The characters of the text that code page 932 cannot represent, each once.
std::wstring Unrepresentable(const std::wstring& text) {
    std::vector<front::WideCharacter> found;
    for (const front::WideCharacter& character : front::WideCharacters(text)) {
        // Characters are compared by their UTF-16 units, so a surrogate pair counts as one
        // character and a repeated character is listed once.
        if (!ScriptBytes(character.units) &&
            std::none_of(found.begin(), found.end(),
                         [&](const front::WideCharacter& other) { return other.units == character.units; })) {
            found.push_back(character);
        }
    }
    std::wstring list;
    for (std::size_t i = 0; i < found.size() && i < kShownMax; ++i) {
        list +=
            (i == 0 ? L"" : L", ") + OneLineQuoted(found[i].units) + L" (" + CodePoint(found[i].code) + L")";
    }
    // With 7 such characters, 5 are named and " and 2 more" follows.
    if (found.size() > kShownMax) {
        list += L" and " + std::to_wstring(found.size() - kShownMax) + L" more";
    }
    std::wstring instead;
    for (std::size_t i = 0; i < found.size() && i < kShownMax; ++i) {
        // Substitutes are offered only for the named characters, and only for those that
        // CodePage932Substitute has a substitute for.
        if (const std::optional<char32_t> substitute = CodePage932Substitute(found[i].code)) {
            instead += (instead.empty() ? L": write " : L", ") +
                       OneLineQuoted(std::wstring(1, static_cast<wchar_t>(*substitute))) + L" (" +
                       CodePoint(*substitute) + L") for " + OneLineQuoted(found[i].units);
        }
    }
    return list + instead;
}

}  // namespace

bool AnsiCodePageIs932() {
    // Converts one character with the system page and compares the result with a fixed byte pair;
    // ScriptBytes uses the system page, so this tells whether its bytes are those of code page
    // 932.
    return ScriptBytes(L"\u3042") == std::optional<std::string>("\x82\xA0");
}

std::optional<std::string> ScriptBytes(const std::wstring& text) {
    // Empty text gives empty bytes without any conversion, because a count of 0 from the
    // conversion is taken as failure below.
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    const int needed = platform::WideToAnsi(platform::AnsiPage::System, text.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    platform::WideToAnsi(platform::AnsiPage::System, text.data(), length, bytes.data(), needed);
    // A character without a form, or with a "best fit" one, does not come back.
    const int back = platform::AnsiToWide(platform::AnsiPage::System, bytes.data(), needed, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
    if (back > 0) {
        platform::AnsiToWide(platform::AnsiPage::System, bytes.data(), needed, wide.data(), back);
    }
    // A round trip that does not give back the same text means a character was lost or replaced by
    // a best fit.
    if (wide != text) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::wstring> CodePageProblem(const std::wstring& text) {
    if (ScriptBytes(text)) {
        return std::nullopt;
    }
    return L"code page 932 cannot represent " + Unrepresentable(text);
}

std::optional<std::wstring> ScriptLineProblem(const std::wstring& text) {
    const std::optional<std::string> bytes = ScriptBytes(text);
    if (!bytes) {
        return CodePageProblem(text);
    }
    // The launch line goes first so that the tested line is the one that NextLine hands out; both
    // lines end in CR LF, as in the script.
    const std::string script = kLaunchLine + *bytes + "\r\n";
    CTextLine store;
    DebugOutputCapture capture;  // the store's trace of a line that is too long
    store.Load(script.data(), static_cast<std::uint32_t>(script.size()));
    // If no line is handed out, the reader skipped the tested one.
    if (!store.NextLine()) {
        return text.empty() ? L"it is empty: the updater skips empty lines"
                            : L"it reads as a comment line, which the updater skips";
    }
    const char* field = store.GetField();
    if (field == nullptr) {
        return std::wstring(L"it begins with a TAB: the updater reads no text from such a line");
    }
    const std::wstring read = WidenAnsi(field);
    const bool moreFields = store.GetField() != nullptr;
    if (read == text && !moreFields) {
        return std::nullopt;
    }
    // Finds the first place where what was read and the text differ; for "a//b" the reader gives
    // "a", so at is 1 and the comment case applies.
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(read.begin(), read.end(), text.begin(), text.end()).second - text.begin());
    const std::wstring kept = L"the updater reads only " + OneLineQuoted(read);
    if (text.compare(at, 2, L"//") == 0) {
        return L"\"//\" starts a comment in it: " + kept;
    }
    // NUL stands for the end of the text here, which is why the NUL case below also tests at <
    // size.
    const wchar_t stop = at < text.size() ? text[at] : L'\0';
    if (stop == L'\t') {
        return L"a TAB ends the updater's field in it: " + kept;
    }
    if (stop == L'\r' || stop == L'\n') {
        return L"it holds a line break: " + kept;
    }
    if (at < text.size() && stop == L'\0') {
        return L"it holds a NUL character, at which the updater stops reading the script: " + kept;
    }
    // Any read that is not a clean cut of the text, or a full read followed by more fields, is
    // shown as read; what remains is a read that stops early at the line capacity.
    if (at != read.size() || at == text.size()) {
        return L"the updater reads it as " + OneLineQuoted(read);
    }
    const std::wstring limit = std::to_wstring(CTextBase::kLineCapacity - 1);
    return L"it is too long, " + std::to_wstring(text.size()) + L" characters and " +
           std::to_wstring(bytes->size()) + L" bytes in code page 932: the updater takes at most " + limit +
           L" characters of a line with its line end and " + limit +
           L" bytes of a field, so it reads only the first " + std::to_wstring(read.size()) + L" characters";
}

std::optional<std::wstring> WindowsNameProblem(const std::wstring& name) {
    if (name.empty()) {
        return std::wstring(L"an empty name");
    }
    for (const wchar_t c : name) {
        if (c < 0x20) {
            return std::wstring(L"a control character, which Windows does not allow in a name");
        }
        if (std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos) {
            return L"the character " + OneLineQuoted(std::wstring(1, c)) +
                   L", which Windows does not allow in a name";
        }
    }
    // Checked after the characters, so a name with a forbidden character reports that first.
    if (name.back() == L' ' || name.back() == L'.') {
        return std::wstring(L"it ends in a space or a dot, which Windows drops from a name");
    }
    // The device test looks at the part before the first dot, with trailing spaces cut: "con .txt"
    // gives CON and fails, while COM10 is not in the list and passes.
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') {
        stem.pop_back();
    }
    static const wchar_t* const kDevices[] = {
        L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
        L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    for (const wchar_t* device : kDevices) {
        if (SameIgnoringAsciiCase(stem, device)) {
            return OneLineQuoted(stem) + L" names a device on Windows, not a file";
        }
    }
    return std::nullopt;
}

std::wstring OneLineQuoted(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (const wchar_t c : text) {
        // TAB, CR and LF are shown as escapes so that a message stays on one line; every other
        // character is kept as it is.
        quoted += c == L'\t' ? L"\\t" : c == L'\r' ? L"\\r" : c == L'\n' ? L"\\n" : std::wstring(1, c);
    }
    return quoted + L"\"";
}

std::string Utf8(const std::wstring& text) {
    return front::ToUtf8(text);
}

std::wstring Wide(const std::string& utf8) {
    return front::FromUtf8(utf8);
}

std::filesystem::path PathOf(const std::wstring& text) {
    const std::string utf8 = Utf8(text);
    // Built from UTF-8 so that the path holds the same characters whatever the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path LocalPathOf(const std::wstring& text) {
    std::wstring separated = text;
    // Backslashes become slashes first, which every platform splits on; make_preferred then gives
    // the native separator.
    std::replace(separated.begin(), separated.end(), L'\\', L'/');
    return PathOf(separated).make_preferred();
}

std::wstring TextOf(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return Wide(std::string(utf8.begin(), utf8.end()));
}

}  // namespace velkast::pack
