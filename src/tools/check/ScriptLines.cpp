/*
 * Builds one LineView for each physical line of the store. It selects each line with SetLine,
 * records the line-end length, and records whether the store cut the line, what the store keeps of
 * it, and the line's first field. It then calls SetFirstLine, so callers find the store at its
 * first line with content. The views point into the store's text, so the store must outlive them.
 */
#include "tools/check/ScriptLines.h"

#include "core/platform/AnsiText.h"

#include <cwchar>

namespace velkast::check {

std::optional<std::wstring> LineView::FirstField() const {
    if (tabLed || !hasFields) {
        return std::nullopt;
    }
    return WidenAnsi(firstFieldAnsi.c_str());
}

std::vector<LineView> ViewLines(CTextLine& store) {
    std::vector<LineView> lines(store.lineCount());
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        LineView& view = lines[i];
        std::wstring_view raw = store.RawLine(i);
        // "\r\n" gives endLength 2 and "\n" alone gives 1. A last line without LF gives 0, and a
        // CR that is not followed by LF stays in raw.
        if (!raw.empty() && raw.back() == L'\n') {
            raw.remove_suffix(1);
            view.endLength = 1;
            if (!raw.empty() && raw.back() == L'\r') {
                raw.remove_suffix(1);
                view.endLength = 2;
            }
        }
        view.raw = raw;
        view.tooLong = store.IsLineCut(i);
        view.content = store.SetLine(i);
        if (!view.content) {
            continue;
        }
        // The store keeps the start of the line as the script has it.
        view.kept = store.RawLine(i).substr(0, std::wcslen(store.currentLine()));
        const char* field = store.GetField();
        // A null first field marks a tab-led line, which has neither a first field nor more
        // fields.
        view.tabLed = field == nullptr;
        if (view.tabLed) {
            continue;
        }
        view.hasFields = true;
        view.firstFieldAnsi = field;
        view.moreFields = store.HasField();
    }
    store.SetFirstLine();
    return lines;
}

}  // namespace velkast::check
