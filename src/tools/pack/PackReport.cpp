/*
 * Counts the report's problems and turns them into the text written on standard error.
 */
#include "tools/pack/PackReport.h"

#include <algorithm>

namespace velkast::pack {

std::size_t Report::Count(Severity severity) const {
    return static_cast<std::size_t>(std::count_if(problems_.begin(), problems_.end(), [&](const Problem& p) {
        // Checker entries are left out, so failed() depends only on velkast-pack's own errors.
        return !p.checker && p.severity == severity;
    }));
}

std::wstring Report::Text() const {
    std::wstring text;
    for (const Problem& problem : problems_) {
        if (problem.checker) {
            // Checker text is written as it came, with no location, no kind and no added line end.
            text += problem.text;
            continue;
        }
        const wchar_t* const kind = problem.severity == Severity::Error     ? L": error: "
                                    : problem.severity == Severity::Warning ? L": warning: "
                                                                            : L": note: ";
        // Every other problem becomes one line, such as "Update.up: warning: text", ending in a
        // newline.
        text += problem.where + kind + problem.text + L"\n";
    }
    return text;
}

}  // namespace velkast::pack
