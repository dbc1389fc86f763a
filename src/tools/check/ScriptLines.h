#pragma once
// The script's lines as the updater's text line store sees them, each with
// its raw text beside: what the diagnostics about single lines look at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/TextLine.h"

namespace velkast::check {

struct LineView {
    std::wstring_view raw;       // the decoded line without its LF, and the CR before that, in the store
    std::size_t endLength = 0;   // characters of its line end
    bool content = false;        // the store selects it
    bool tooLong = false;        // the store cut it at 1023 characters
    std::wstring_view kept;      // what the store keeps of it: the start of the line, in the store
    bool tabLed = false;         // its first field is none
    bool hasFields = false;      // it has a first field
    std::string firstFieldAnsi;  // that field as the store hands it out
    bool moreFields = false;     // another field follows the first

    // The first field as the builder widens it; none for a line that is
    // tab-led or has no field.
    std::optional<std::wstring> FirstField() const;
    bool commentCut() const {
        return content && raw.size() >= kept.size() + 2 && raw.compare(0, kept.size(), kept) == 0 &&
               raw.compare(kept.size(), 2, L"//") == 0;
    }
};

// One view for each physical line of the loaded store, which it leaves at its
// first line with content; the views look into the store's text.
std::vector<LineView> ViewLines(CTextLine& store);

}  // namespace velkast::check
