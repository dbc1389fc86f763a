/*
 * Checks values of a script block for velkast-pack and reports each mistake, mostly with the text
 * to write instead. CheckRegistryKey looks at slashes in a registry key. CheckCheckList checks
 * whether a required or exclusive block has a real check list, then checks each name that
 * SplitCheckList finds in it. CheckListLine gives the check list's text, and gives kNoCheckList
 * for a missing value and for any casing of it.
 */
#include "tools/pack/PackBlockValues.h"

#include "core/base/AsciiText.h"
#include "core/script/CheckList.h"
#include "core/script/ScriptWords.h"
#include "tools/pack/PackText.h"

namespace velkast::pack {
namespace {

bool IsAbsoluteName(const std::wstring& name) {
    // Both helpers read the first character, so the name must not be empty. A leading slash or
    // backslash counts as absolute, and so does a colon as the second character, as in
    // "C:app.exe".
    return name[0] == L'\\' || name[0] == L'/' || (name.size() >= 2 && name[1] == L':');
}

bool HasEdgeSpaces(const std::wstring& name) {
    return name.front() == L' ' || name.back() == L' ';
}

// The check list with the spaces around its pieces left out.
std::wstring WithoutSpaces(const CheckListParts& parts) {
    // The mode and each name are trimmed of spaces and joined with commas: mode " 1 " and name "
    // app.exe " give "1,app.exe".
    std::wstring text = Trimmed(parts.modeText, L" ");
    for (const std::wstring& name : parts.names) {
        text += L"," + Trimmed(name, L" ");
    }
    return text;
}

}  // namespace

void CheckRegistryKey(const Value& key, Report& report) {
    const std::wstring& text = key.text;
    // The slash test comes first, so a key that both begins with "\" and holds "/" gets only the
    // slash error. "Software/App" is told to become "Software\App".
    if (text.find(L'/') != std::wstring::npos) {
        std::wstring fixed = text;
        for (wchar_t& c : fixed) {
            c = c == L'/' ? L'\\' : c;
        }
        report.Error(key.origin, L"the registry key " + OneLineQuoted(text) +
                                     L" holds \"/\", which the registry takes as part of a name, not "
                                     L"between two: write " +
                                     OneLineQuoted(fixed));
    } else if (!text.empty() && text[0] == L'\\') {
        // The suggestion is the key with backslashes trimmed from its ends: "\Software\App" gives
        // "Software\App".
        report.Error(key.origin, L"the registry key " + OneLineQuoted(text) +
                                     L" begins with \"\\\": the updater opens it below HKEY_CURRENT_USER and "
                                     L"HKEY_LOCAL_MACHINE, where no key begins so; write " +
                                     OneLineQuoted(Trimmed(text, L"\\")));
    }
}

std::wstring CheckListLine(const std::optional<Value>& check) {
    if (!check || SameIgnoringAsciiCase(check->text, kNoCheckList)) {
        return kNoCheckList;
    }
    return check->text;
}

void CheckCheckList(const BlockDescription& block, const std::optional<std::wstring>& mode, Report& report) {
    // The mode is compared as decimal text with kRootRequired and kRootExclusive. With no mode,
    // both are false, and kind is only used in the branches that need one of them true.
    const bool required = mode == std::to_wstring(kRootRequired);
    const bool exclusive = mode == std::to_wstring(kRootExclusive);
    const std::wstring kind = required ? L"required" : L"exclusive";
    const std::wstring anywhere =
        L"the updater copies into whatever folder INSTALLDIR names, even that of an application since "
        L"removed, which it makes again";
    // A block without a check list is an error only when it is required or exclusive; any other
    // block passes without a word.
    if (!block.check) {
        if (required || exclusive) {
            report.Error(block.origin, L"the block is " + kind + L" and has no check list: " + anywhere +
                                           L"; give names that only the application's folder holds "
                                           L"(\"check = 1,app.exe\"), or write \"check = none\" to take "
                                           L"INSTALLDIR as it is");
        }
        return;
    }
    const Value& check = *block.check;
    // "none" in any casing is only a warning, and only for a required or exclusive block.
    if (CheckListLine(check) == kNoCheckList) {
        if (required || exclusive) {
            report.Warning(check.origin, L"the block is " + kind + L" and \"check = none\": " + anywhere);
        }
        return;
    }
    const CheckListParts parts = SplitCheckList(check.text);
    // Each faulty name is reported on its own, with at most one error per name. Edge spaces are
    // tested before absoluteness, so " C:\x" reports only the space.
    for (const std::wstring& name : parts.names) {
        if (HasEdgeSpaces(name)) {
            report.Error(check.origin,
                         L"the check list " + OneLineQuoted(check.text) + L" names " + OneLineQuoted(name) +
                             L" with a space before or after it: the updater looks for the name "
                             L"with its spaces; write " +
                             OneLineQuoted(WithoutSpaces(parts)));
        } else if (IsAbsoluteName(name)) {
            report.Error(check.origin, L"the check list " + OneLineQuoted(check.text) + L" names " +
                                           OneLineQuoted(name) +
                                           L", an absolute path: the updater looks for each name below the "
                                           L"install root; write it relative to the install root");
        }
    }
}

}  // namespace velkast::pack
