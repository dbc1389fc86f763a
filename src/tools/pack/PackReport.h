#pragma once
// What velkast-pack tells its user on standard error: errors (nothing is
// written), warnings (written all the same) and notes (decisions worth
// knowing), one a line, as "file: error: reason".

#include <cstdint>
#include <string>
#include <vector>

namespace velkast::pack {

// Where a problem lies: a file, perhaps a line of it, or an option.
struct Origin {
    std::wstring file;
    std::uint32_t line = 0;

    std::wstring Text() const { return line == 0 ? file : file + L":" + std::to_wstring(line); }
};

enum class Severity { Error, Warning, Note };

struct Problem {
    Severity severity = Severity::Error;
    std::wstring where;
    std::wstring text;
    bool checker = false;  // the checker's lines, written as it writes them, in text
};

class Report {
public:
    void Error(const std::wstring& where, const std::wstring& text) {
        problems_.push_back(Problem{Severity::Error, where, text});
    }
    void Warning(const std::wstring& where, const std::wstring& text) {
        problems_.push_back(Problem{Severity::Warning, where, text});
    }
    void Note(const std::wstring& where, const std::wstring& text) {
        problems_.push_back(Problem{Severity::Note, where, text});
    }
    void Error(const Origin& origin, const std::wstring& text) { Error(origin.Text(), text); }
    void Warning(const Origin& origin, const std::wstring& text) { Warning(origin.Text(), text); }
    void Note(const Origin& origin, const std::wstring& text) { Note(origin.Text(), text); }

    // The checker's diagnostics, one a line as it writes them, among these;
    // they count apart, in the checker's verdict.
    void Checked(const std::wstring& lines) {
        if (!lines.empty()) {
            problems_.push_back(Problem{Severity::Note, L"", lines, true});
        }
    }

    // velkast-pack's own, of the severity.
    std::size_t Count(Severity severity) const;
    bool failed() const { return Count(Severity::Error) > 0; }
    const std::vector<Problem>& problems() const { return problems_; }
    // One line a problem: "where: error: text".
    std::wstring Text() const;

private:
    std::vector<Problem> problems_;
};

}  // namespace velkast::pack
