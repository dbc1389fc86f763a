/*
 * Turns the UTF-8 text of a package description into a PackageDescription. IsUtf8Description
 * screens the bytes first. ParseDescription then walks them line by line, tracking the open
 * section and storing each "key = value" in the slot that section names. Errors are reported with
 * their file line and parsing goes on, so one run lists every problem. BlockFields is the single
 * table of block keys used by the parser, the command line's options and ApplyOverrides.
 * RootModeNumber turns a mode into its number.
 */
#include "tools/pack/PackDescription.h"

#include <algorithm>
#include <string_view>

#include "core/base/AsciiText.h"
#include "core/script/ScriptWords.h"
#include "tools/front/Utf8.h"
#include "tools/pack/PackText.h"

namespace velkast::pack {
namespace {

// None is the state before any header and after a bad or repeated one, so each key under it is
// reported as standing outside a known section.
enum class Section { None, Package, Block, PostProcess };

// A value that may be given once, and whose key names something that is
// not empty (a folder of the package may be empty: the package's own).
bool Store(std::optional<Value>& slot,
           const std::wstring& key,
           Value value,
           Report& report,
           bool mayBeEmpty) {
    // The first value stays and the duplicate is dropped, with the error pointing back to the
    // first one's line. The parser ignores the returned bool, since the error is already in the
    // report.
    if (slot) {
        report.Error(value.origin, OneLineQuoted(key) + L" is given twice in this section (first at line " +
                                       std::to_wstring(slot->origin.line) + L")");
        return false;
    }
    // Emptiness is tested after trimming, so "launch =" and "launch =   " are refused alike.
    if (value.text.empty() && !mayBeEmpty) {
        report.Error(value.origin, OneLineQuoted(key) + L" needs a value");
        return false;
    }
    slot = std::move(value);
    return true;
}

// Where a value holds what reads as a comment after it: ";" or "#" after a
// blank, as other formats allow; here it is part of the value.
std::size_t CommentAfterValue(const std::wstring& text) {
    // Starts at 1 because the value is trimmed, so its first character never follows a blank.
    // "viewer.exe ;old" gives 11, the position of ";". "a;b" and "a#b" give npos, since no blank
    // precedes the mark.
    for (std::size_t at = 1; at < text.size(); ++at) {
        if ((text[at] == L';' || text[at] == L'#') && (text[at - 1] == L' ' || text[at - 1] == L'\t')) {
            return at;
        }
    }
    return std::wstring::npos;
}

}  // namespace

bool IsUtf8Description(const std::string& bytes, const std::wstring& file, Report& report) {
    // Either UTF-16 byte order mark is refused with its own message before the line check.
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        report.Error(file, L"the description is UTF-16: save it as UTF-8");
        return false;
    }
    std::uint32_t number = 1;
    // Each line is checked on its own so the error can name the first bad line; this is harmless,
    // since no multi-byte UTF-8 sequence contains "\n". number counts from 1, like
    // ParseDescription's origins. A last line without "\n" ends at the size, and empty bytes pass.
    for (std::size_t begin = 0; begin < bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', begin), bytes.size());
        if (!front::IsUtf8(std::string_view(bytes).substr(begin, end - begin))) {
            report.Error(Origin{file, number},
                         L"the description is not UTF-8: this line holds bytes that UTF-8 has not, as a text "
                         L"saved in Shift-JIS has; save the description as UTF-8");
            return false;
        }
        begin = end + 1;
    }
    return true;
}

PackageDescription ParseDescription(const std::string& bytes,
                                    const std::wstring& file,
                                    const std::filesystem::path& base,
                                    Report& report) {
    PackageDescription description;
    description.origin = Origin{file};
    std::string text = bytes;
    // The UTF-8 byte order mark is dropped so that the first line's header or key begins at its
    // first character.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    Section section = Section::None;
    bool packageSeen = false;
    bool postProcessSeen = false;
    std::uint32_t number = 0;
    // A final "\n" ends the loop without an extra empty line, because begin then equals the size.
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string raw = text.substr(begin, end - begin);
        begin = end + 1;
        // Every line is counted, blank and comment lines too, so origins match the file's line
        // numbers.
        ++number;
        // A CR before the LF is dropped, so CR LF files read like LF ones.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const std::wstring line = Trimmed(Wide(raw));
        const Origin origin{file, number};
        // A comment mark counts only as the first character after trimming. Inside a value it is
        // handled by CommentAfterValue below.
        if (line.empty() || line[0] == L'#' || line[0] == L';') {
            continue;
        }
        // "[ block ]" names "block", since the name is trimmed. "[]" gives an empty name and falls
        // to the unknown-section error.
        if (line.front() == L'[' && line.back() == L']') {
            const std::wstring name = Trimmed(line.substr(1, line.size() - 2));
            if (name == L"package" && !packageSeen) {
                section = Section::Package;
                packageSeen = true;
            } else if (name == L"block") {
                section = Section::Block;
                description.blocks.push_back(BlockDescription{origin, {}, {}, {}, {}, {}, {}, {}});
            } else if (name == L"postprocess" && !postProcessSeen) {
                section = Section::PostProcess;
                postProcessSeen = true;
            } else if (name == L"package" || name == L"postprocess") {
                report.Error(origin, L"a second [" + name + L"] section: the package has one");
                section = Section::None;
            } else {
                report.Error(origin, L"unknown section " + OneLineQuoted(line) +
                                         L": the sections are [package], [block] and [postprocess]");
                section = Section::None;
            }
            continue;
        }
        // The split is at the first "=", so a value may hold further "=" signs: "message = a=b"
        // gives key "message" and value "a=b".
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            report.Error(origin, L"neither a section header nor \"key = value\": " + OneLineQuoted(line));
            continue;
        }
        const std::wstring key = Trimmed(line.substr(0, equals));
        Value value{Trimmed(line.substr(equals + 1)), origin, base};
        // Comment values are exempt from this test. Any other key whose value holds such a mark is
        // refused, and the line is skipped.
        if (const std::size_t at = CommentAfterValue(value.text);
            at != std::wstring::npos && key != L"comment") {
            report.Error(origin,
                         L"the value of " + OneLineQuoted(key) + L", " + OneLineQuoted(value.text) +
                             L", holds \"" + value.text[at] +
                             L"\" after a blank: a comment stands only on a line of its own, and here "
                             L"it would be part of the value; move it to a line of its own");
            continue;
        }
        const auto unknown = [&](const wchar_t* keys) {
            report.Error(origin, L"unknown key " + OneLineQuoted(key) + L" here: this section takes " + keys);
        };
        switch (section) {
            case Section::None:
                report.Error(origin, OneLineQuoted(key) + L" stands outside a known section");
                break;
            case Section::Package:
                if (key == L"title") {
                    // title may be empty; launch may not.
                    Store(description.title, key, std::move(value), report, true);
                } else if (key == L"launch") {
                    Store(description.launch, key, std::move(value), report, false);
                } else if (key == L"include" && !value.text.empty()) {
                    description.includes.push_back(std::move(value));
                } else if (key == L"include") {
                    report.Error(origin, L"\"include\" needs a value");
                } else if (key == L"exclude" && !value.text.empty()) {
                    description.excludes.push_back(std::move(value));
                } else if (key == L"exclude") {
                    report.Error(origin, L"\"exclude\" needs a value");
                } else if (key == L"comment") {
                    description.comments.push_back(std::move(value));
                } else {
                    unknown(L"title, launch, include, exclude and comment");
                }
                break;
            case Section::Block: {
                BlockDescription& block = description.blocks.back();
                const auto& fields = BlockFields();
                // Block keys are matched against BlockFields, so the accepted keys and their empty
                // rule come from that table; only folder may be empty.
                const auto field = std::find_if(fields.begin(), fields.end(),
                                                [&](const BlockField& f) { return key == f.key; });
                if (field != fields.end()) {
                    Store(block.*(field->value), key, std::move(value), report, field->mayBeEmpty);
                } else if (key == L"comment") {
                    block.comments.push_back(std::move(value));
                } else {
                    unknown(L"key, check, mode, message, folder, source and comment");
                }
                break;
            }
            case Section::PostProcess:
                if (key == L"item") {
                    Store(description.item, key, std::move(value), report, false);
                } else if (key == L"comment") {
                    description.itemComments.push_back(std::move(value));
                } else {
                    unknown(L"item and comment");
                }
                break;
        }
    }
    return description;
}

const std::vector<BlockField>& BlockFields() {
    // Built once, on the first call. Its keys are also the command line's block options, and its
    // order is the order in which those options are added.
    static const std::vector<BlockField> fields = {
        {L"key", &BlockDescription::key, false},      {L"check", &BlockDescription::check, false},
        {L"mode", &BlockDescription::mode, false},    {L"message", &BlockDescription::message, false},
        {L"folder", &BlockDescription::folder, true}, {L"source", &BlockDescription::source, false},
    };
    return fields;
}

bool ApplyOverrides(PackageDescription& description, const BlockDescription& overrides, Report& report) {
    const auto& fields = BlockFields();
    // When no override is given, the description is left untouched, even if it has several blocks.
    if (std::none_of(fields.begin(), fields.end(),
                     [&](const BlockField& f) { return (overrides.*f.value).has_value(); })) {
        return true;
    }
    // The error is placed at the second block's header.
    if (description.blocks.size() > 1) {
        report.Error(description.blocks[1].origin,
                     L"the command line's block options apply to a description of one block at most, and "
                     L"this is the second");
        return false;
    }
    // With no block, one is made whose origin is the command line, and the given overrides become
    // its only values.
    if (description.blocks.empty()) {
        description.blocks.push_back(BlockDescription{Origin{L"command line"}, {}, {}, {}, {}, {}, {}, {}});
    }
    for (const BlockField& field : fields) {
        // Only the fields that were given replace. For example, --mode optional changes the one
        // block's mode and keeps its key.
        if (overrides.*field.value) {
            description.blocks.front().*field.value = overrides.*field.value;
        }
    }
    return true;
}

std::optional<std::wstring> RootModeNumber(const std::wstring& mode) {
    // A name that RootModeNamed knows is turned into its number first.
    if (const std::optional<std::uint8_t> named = RootModeNamed(mode)) {
        return std::to_wstring(*named);
    }
    // Otherwise the mode must be 1 to 3 digits, at most 255, with no leading zero. "7" gives "7"
    // and "0" gives "0", while "007" and "256" give none. With at most three digits std::stoi
    // cannot overflow, and the number is returned as written.
    if (mode.empty() || mode.size() > 3 || mode.find_first_not_of(L"0123456789") != std::wstring::npos ||
        std::stoi(mode) > 255 || (mode.size() > 1 && mode[0] == L'0')) {
        return std::nullopt;
    }
    return mode;
}

}  // namespace velkast::pack
