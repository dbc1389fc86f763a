/*
 * Cuts text into tokens at any character of a delimiter set, skipping runs of delimiters, with a
 * cursor that the caller keeps between calls.
 */
#include "core/paths/Token.h"

namespace velkast {

std::wstring NextToken(const std::wstring& text, const wchar_t* delimiters, std::int32_t& position) {
    // The set is read in place, up to its NUL; null is the empty set.
    const wchar_t* const set = delimiters == nullptr ? L"" : delimiters;
    if (position >= 0 && static_cast<std::size_t>(position) < text.size()) {
        const std::size_t begin = text.find_first_not_of(set, static_cast<std::size_t>(position));
        if (begin != std::wstring::npos) {
            const std::size_t end = text.find_first_of(set, begin);
            if (end == std::wstring::npos) {
                // One past the end, so the next call finds the cursor out of range and reports the
                // end with -1.
                position = static_cast<std::int32_t>(text.size() + 1);
                return text.substr(begin);
            }
            position = static_cast<std::int32_t>(end + 1);
            return text.substr(begin, end - begin);
        }
    }
    position = -1;
    return std::wstring();
}

std::vector<std::wstring> Tokens(const std::wstring& text, const wchar_t* delimiters) {
    std::vector<std::wstring> tokens;
    std::int32_t position = 0;
    // The loop stops on the -1 that means no token is left. For example, ",a,,b" gives "a" and
    // "b".
    for (std::wstring token = NextToken(text, delimiters, position); position != -1;
         token = NextToken(text, delimiters, position)) {
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace velkast
