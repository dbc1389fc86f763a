/*
 * Text helpers for the checker's diagnostics. They cover quoting with a length cap and which
 * characters count as spaces, including U+3000. Keyword near misses are found by folding both
 * texts and bounding their edit distance. Number and path tests cover plain numbers, absolute
 * paths and paths that climb above their start.
 */
#include "tools/check/CheckText.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/base/AsciiText.h"
#include "core/paths/NameCase.h"
#include "core/script/ScriptWords.h"
#include "core/script/ScriptNumber.h"

namespace velkast::check {
namespace {

// Texts longer than this are cut to their first 120 characters plus "..." before quoting.
constexpr std::size_t kQuoteMax = 120;

// The edit distance of two texts: the fewest characters inserted, deleted
// or replaced that turn one into the other.
std::size_t Distance(std::wstring_view a, std::wstring_view b) {
    // Two rows of the edit-distance table: previous holds row i-1 and row is filled as row i. For
    // "abc" and "abd" the last cell is 1.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({replace, previous[j] + 1, row[j - 1] + 1});
        }
        // After the swap, previous is the row just finished. With an empty a the loop never runs
        // and the result is b's length.
        std::swap(previous, row);
    }
    return previous[b.size()];
}

}  // namespace

std::wstring ShortQuoted(const std::wstring& text) {
    return Quoted(text.size() <= kQuoteMax ? text : text.substr(0, kQuoteMax) + L"...");
}

std::wstring Number(std::uint64_t value) {
    return std::to_wstring(value);
}

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\x3000';
}

bool HasEdgeSpaces(const std::wstring& text) {
    return !text.empty() && (IsSpace(text.front()) || IsSpace(text.back()));
}

bool OnlySpaces(const std::wstring& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsSpace);
}

std::wstring Folded(const std::wstring& text) {
    std::wstring folded;
    for (wchar_t c : text) {
        if (IsSpace(c)) {
            continue;
        }
        // Full-width forms U+FF01 to U+FF5E shift down to ASCII 0x21 to 0x7E; U+FF21 becomes 'A',
        // then 'a'.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<wchar_t>(c - 0xFF01 + 0x21);
        }
        folded.push_back(AsciiLower(c));
    }
    return folded;
}

const wchar_t* NearMissHeader(const std::wstring& text) {
    static const wchar_t* const kHeaders[] = {kParameterHeader, kPostProcessHeader};
    constexpr std::size_t kMaxEdits = 2;
    const std::wstring folded = Folded(text);
    for (const wchar_t* header : kHeaders) {
        // Each character that one text has more than the other takes an edit.
        const std::wstring target = Folded(header);
        const std::size_t longer = std::max(folded.size(), target.size());
        const std::size_t shorter = std::min(folded.size(), target.size());
        // The exact header is never its own near miss, but a variant that folds to it, by case or
        // spacing, has distance 0 and is one. The length difference is a cheap lower bound checked
        // before the full distance.
        if (text != header && longer - shorter <= kMaxEdits && Distance(folded, target) <= kMaxEdits) {
            return header;
        }
    }
    return nullptr;
}

bool IsPlainNumber(const std::wstring& text) {
    // ScriptNumberLength measures the number at the start. Only spaces, half- or full-width, may
    // follow it; a text with no number gives 0 and fails.
    const std::size_t length = ScriptNumberLength(text);
    return length > 0 && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(length), text.end(), IsSpace);
}

std::wstring PathKey(const std::wstring& path) {
    std::wstring key = NameKey(path);
    // NameKey handles case, and then forward slashes become backslashes, so "A/b" and "a\B"
    // compare equal if NameKey folds case.
    std::replace(key.begin(), key.end(), L'/', L'\\');
    return key;
}

bool IsAbsolute(const std::wstring& path) {
    // A leading slash of either kind or a drive-letter colon in second place, as in "C:x", counts
    // as absolute.
    return !path.empty() && (path[0] == L'\\' || path[0] == L'/' || (path.size() >= 2 && path[1] == L':'));
}

bool ClimbsOut(const std::wstring& path) {
    // Name by name, either slash separating them, runs of slashes as one.
    int depth = 0;
    const std::wstring_view rest(path);
    for (std::size_t begin = 0; begin < rest.size();) {
        std::size_t end = rest.find_first_of(L"\\/", begin);
        if (end == std::wstring_view::npos) {
            end = rest.size();
        }
        const std::wstring_view name = rest.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty() || name == L".") {
            continue;
        }
        if (name != L"..") {
            ++depth;
        } else if (--depth < 0) {
            return true;
        }
    }
    return false;
}

}  // namespace velkast::check
