/*
 * Decides whether a file or folder found under a source folder is left out, by matching the
 * exclusion patterns against either its last name or its whole slash-joined path. Exclusions keeps
 * the built-in patterns first and the description's after them, and Excluding returns the first
 * pattern that matches, so a built-in pattern is the one reported when both would match. Matches
 * is one recursive wildcard matcher used for both kinds of pattern.
 */
#include "tools/pack/PackExclusions.h"

#include "core/base/AsciiText.h"

namespace velkast::pack {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// "*" any run of characters but a separator, "?" one character, ASCII case ignored.
bool Matches(std::wstring_view pattern, std::wstring_view text) {
    if (pattern.empty()) {
        return text.empty();
    }
    // "*" first tries skipping nothing, then one more character at a time, and stops once it would
    // skip a separator, so "~$*" matches "~$a.docx" but not the path "~$a/b".
    if (pattern[0] == L'*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (Matches(pattern.substr(1), text.substr(skip))) {
                return true;
            }
            if (skip < text.size() && IsSeparator(text[skip])) {
                break;
            }
        }
        return false;
    }
    if (text.empty()) {
        return false;
    }
    // A separator in the pattern matches either separator in the text, so "docs\drafts" and
    // "docs/drafts" both match the joined path "docs/drafts".
    const bool same = pattern[0] == L'?'        ? !IsSeparator(text[0])
                      : IsSeparator(pattern[0]) ? IsSeparator(text[0])
                                                : AsciiLower(pattern[0]) == AsciiLower(text[0]);
    return same && Matches(pattern.substr(1), text.substr(1));
}

}  // namespace

const std::vector<std::wstring>& BuiltInExclusions() {
    static const std::vector<std::wstring> patterns = {
        L".git/", L".svn/", L"Thumbs.db", L"desktop.ini", L".DS_Store", L"~$*",
    };
    return patterns;
}

Exclusions::Exclusions(bool builtIn, const std::vector<std::wstring>& patterns) {
    if (builtIn) {
        for (const std::wstring& pattern : BuiltInExclusions()) {
            exclusions_.push_back(Exclusion{pattern, true});
        }
    }
    for (const std::wstring& pattern : patterns) {
        exclusions_.push_back(Exclusion{pattern, false});
    }
}

const Exclusion* Exclusions::Excluding(const std::vector<std::wstring>& names, bool folder) const {
    std::wstring path;
    for (const std::wstring& name : names) {
        // Names are joined with "/", e.g. {"docs","drafts"} gives "docs/drafts", the text that
        // whole-path patterns are matched against.
        path += (path.empty() ? L"" : L"/") + name;
    }
    for (const Exclusion& exclusion : exclusions_) {
        std::wstring_view pattern = exclusion.pattern;
        // The trailing separator is cut off before matching: ".git/" becomes ".git", which holds
        // no other separator and so is matched against the last name, and for folders only.
        const bool foldersOnly = !pattern.empty() && IsSeparator(pattern.back());
        if (foldersOnly) {
            pattern.remove_suffix(1);
        }
        const bool wholePath = pattern.find_first_of(L"/\\") != std::wstring_view::npos;
        if (foldersOnly && !folder) {
            continue;
        }
        if (Matches(pattern, wholePath ? std::wstring_view(path) : std::wstring_view(names.back()))) {
            return &exclusion;
        }
    }
    return nullptr;
}

}  // namespace velkast::pack
