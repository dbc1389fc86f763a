#include "tools/check/CheckText.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "core/plan/CopyPlanBuilder.h"
#include "core/plan/ScriptNumber.h"

namespace velkast::check {
namespace {

constexpr std::size_t kQuoteMax = 120;

// How many characters the texts have in common, each counted as often as it
// stands in both; none when the second holds a character past ASCII.
std::optional<std::size_t> CommonCharacters(std::wstring_view a, std::wstring_view b) {
    std::uint8_t left[128] = {};
    for (const wchar_t c : b) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= std::size(left) || left[code] == UINT8_MAX) {
            return std::nullopt;
        }
        ++left[code];
    }
    std::size_t common = 0;
    for (const wchar_t c : a) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code < std::size(left) && left[code] > 0) {
            --left[code];
            ++common;
        }
    }
    return common;
}

// The edit distance of two texts, or more than the limit once it is sure to
// be. The texts are short (a header and what may be a misspelling of it):
// one row of the table is kept, on the stack where it fits, and only the
// cells within the limit of its diagonal are worked out, as no path through
// the others stays within the limit.
std::size_t Distance(std::wstring_view a, std::wstring_view b, std::size_t limit) {
    const std::size_t far = limit + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) {
        return far;
    }
    // Each character that stays is one that the two have in common, and each
    // of the others takes an edit: far apart texts are told without the table.
    if (const std::optional<std::size_t> common = CommonCharacters(a, b);
        common && std::max(a.size(), b.size()) - *common > limit) {
        return far;
    }
    constexpr std::size_t kShort = 32;
    std::size_t onStack[kShort];
    std::vector<std::size_t> onHeap;
    std::size_t* row = onStack;
    if (b.size() + 1 > kShort) {
        onHeap.resize(b.size() + 1);
        row = onHeap.data();
    }
    // Cells right of the band keep their first row's value, which is past
    // the limit there.
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t first = i > limit ? i - limit : 1;
        const std::size_t last = std::min(b.size(), i + limit);
        std::size_t diagonal = row[first - 1];
        row[first - 1] = first == 1 ? i : far;
        std::size_t least = row[first - 1];
        for (std::size_t j = first; j <= last; ++j) {
            const std::size_t above = row[j];
            std::size_t cell = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            cell = std::min(cell, above + 1);
            cell = std::min(cell, row[j - 1] + 1);
            row[j] = cell;
            diagonal = above;
            least = std::min(least, cell);
        }
        // No cell of a row is ever below the least of the row before it.
        if (least > limit) {
            return far;
        }
    }
    return std::min(row[b.size()], far);
}

// The folded form of the text (see Folded), at most `most` characters of it
// written to out; how many were.
std::size_t FoldInto(std::wstring_view text, wchar_t* out, std::size_t most) {
    std::size_t count = 0;
    for (wchar_t c : text) {
        if (count == most) {
            break;
        }
        if (IsSpace(c)) {
            continue;
        }
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<wchar_t>(c - 0xFF01 + 0x21);
        }
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        out[count++] = c;
    }
    return count;
}

}  // namespace

std::wstring Quote(const std::wstring& text) {
    const bool cut = text.size() > kQuoteMax;
    const std::size_t kept = cut ? kQuoteMax : text.size();
    std::wstring quoted;
    quoted.reserve(kept + 5);
    quoted += L'"';
    quoted.append(text, 0, kept);
    quoted += cut ? L"...\"" : L"\"";
    return quoted;
}

std::wstring Number(std::uint64_t value) {
    return std::to_wstring(value);
}

void AppendDecimal(std::wstring& out, std::uint64_t value) {
    wchar_t digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(std::make_reverse_iterator(digits + count), std::make_reverse_iterator(digits));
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
    std::wstring folded(text.size(), L'\0');
    folded.resize(FoldInto(text, folded.data(), folded.size()));
    return folded;
}

const wchar_t* NearMissHeader(const std::wstring& text) {
    static const wchar_t* const kHeaders[] = {CopyPlanBuilder::kParameterHeader,
                                              CopyPlanBuilder::kPostProcessHeader};
    static const std::wstring kFoldedHeaders[] = {Folded(kHeaders[0]), Folded(kHeaders[1])};
    constexpr std::size_t kMaxEdits = 2;
    // Folding only drops characters: a text that much shorter than both
    // headers is near neither.
    if (text.size() + kMaxEdits < std::min(kFoldedHeaders[0].size(), kFoldedHeaders[1].size())) {
        return nullptr;
    }
    // Nor is one whose folded text is that much longer than both: it is
    // folded only as far as that shows, on the stack.
    const std::size_t longest = std::max(kFoldedHeaders[0].size(), kFoldedHeaders[1].size());
    const std::size_t most = longest + kMaxEdits + 1;
    wchar_t room[32];
    std::wstring spill;
    wchar_t* out = room;
    if (most > std::size(room)) {
        spill.resize(most);
        out = spill.data();
    }
    const std::wstring_view folded(out, FoldInto(text, out, most));
    if (folded.size() > longest + kMaxEdits) {
        return nullptr;
    }
    for (std::size_t i = 0; i < std::size(kHeaders); ++i) {
        if (text != kHeaders[i] && Distance(folded, kFoldedHeaders[i], kMaxEdits) <= kMaxEdits) {
            return kHeaders[i];
        }
    }
    return nullptr;
}

bool IsPlainNumber(const std::wstring& text) {
    const std::size_t length = ScriptNumberLength(text);
    return length > 0 && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(length), text.end(), IsSpace);
}

std::wstring PathKey(const std::wstring& path) {
    std::wstring key = path;
    for (wchar_t& c : key) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        } else if (c == L'/') {
            c = L'\\';
        }
    }
    return key;
}

bool IsAbsolute(const std::wstring& path) {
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
