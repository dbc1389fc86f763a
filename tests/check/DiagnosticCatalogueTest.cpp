// The diagnostic catalogue: one kind for each code, in the order of the
// codes, and the README's table of codes and severities says what it says.

#include "tools/check/DiagnosticCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "tools/check/CheckReport.h"
#include "tools/front/Utf8.h"

#ifndef VELKAST_SOURCE_DIR
#error "the build passes the source folder"
#endif

namespace velkast::check {
namespace {

// Each code with the severities it may come with, as "warning, note".
using SeverityTable = std::map<std::string, std::string>;

// Joins the severities' names with ", " in the set's order (the order of the Severity values), so
// the text equals a README cell only if the README lists them in that same order.
std::string SeverityList(const std::set<Severity>& severities) {
    std::string list;
    for (const Severity severity : severities) {
        list += (list.empty() ? "" : ", ") + front::ToUtf8(SeverityName(severity));
    }
    return list;
}

// Maps each kind's name to its severity list, with otherSeverity added when set; the set keeps one
// copy if it equals the main severity.
SeverityTable CatalogueTable() {
    SeverityTable table;
    for (const DiagnosticKind& kind : DiagnosticKinds()) {
        std::set<Severity> severities = {kind.severity};
        if (kind.otherSeverity) {
            severities.insert(*kind.otherSeverity);
        }
        table[std::string(kind.name)] = SeverityList(severities);
    }
    return table;
}

// The table of "Checking an update script": "| `a`, `b` | severity | ... |".
SeverityTable ReadmeTable() {
    // A missing README yields an empty string, hence an empty table, which the test's ASSERT
    // reports.
    std::ifstream in(VELKAST_SOURCE_DIR "/README.md", std::ios::binary);
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SeverityTable table;
    // Either marker missing returns an empty table. The search for the header starts at the
    // section, so a table elsewhere with the same header is not read.
    const std::size_t section = readme.find("\n## Checking an update script\n");
    if (section == std::string::npos) {
        return table;
    }
    std::size_t at = readme.find("\n| code | severity | what it means |\n", section);
    if (at == std::string::npos) {
        return table;
    }
    at = readme.find('\n', at + 1) + 1;  // the header
    at = readme.find('\n', at) + 1;      // its rule
    // Rows go on while lines start with '|'; the first line that does not ends the table.
    while (at < readme.size() && readme[at] == '|') {
        const std::size_t end = readme.find('\n', at);
        const std::string row = readme.substr(at, end - at);
        at = end == std::string::npos ? readme.size() : end + 1;
        // For "| `a`, `b` | warning | text |", the first " | " ends the codes cell and the second
        // ends the severity cell. The codes cell keeps its leading "| ", but only text between
        // backticks is used.
        const std::size_t codesEnd = row.find(" | ");
        const std::size_t severityEnd = row.find(" | ", codesEnd + 3);
        if (codesEnd == std::string::npos || severityEnd == std::string::npos) {
            ADD_FAILURE() << "a row of the README's table without three cells: " << row;
            continue;
        }
        const std::string codes = row.substr(0, codesEnd);
        const std::string severity = row.substr(codesEnd + 3, severityEnd - codesEnd - 3);
        // Each pair of backticks names one code, and every code in a cell gets that row's
        // severity: "`a`, `b`" gives both a and b.
        for (std::size_t open = codes.find('`'); open != std::string::npos;) {
            const std::size_t close = codes.find('`', open + 1);
            table[codes.substr(open + 1, close - open - 1)] = severity;
            open = codes.find('`', close + 1);
        }
    }
    return table;
}

// Each kind's code equals its index, its name is unique and its summary is non-empty, and looking
// it up by code with KindOf gives the same kind back.
TEST(DiagnosticCatalogue, HoldsEachCodeOnceInItsOrder) {
    const std::vector<DiagnosticKind>& kinds = DiagnosticKinds();
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kinds[i].code), i) << kinds[i].name;
        EXPECT_TRUE(names.insert(kinds[i].name).second) << kinds[i].name;
        EXPECT_FALSE(kinds[i].summary.empty()) << kinds[i].name;
        EXPECT_EQ(KindOf(kinds[i].code).name, kinds[i].name);
    }
    // The last code of the enumeration closes the table.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(DiagnosticCode::ExclusiveEnd) + 1);
}

// Checked both ways: each README code must be in the catalogue with the same severity text, and
// each catalogue code must be in the README.
TEST(DiagnosticCatalogue, ReadmeTableListsTheCatalogue) {
    const SeverityTable readme = ReadmeTable();
    const SeverityTable catalogue = CatalogueTable();
    ASSERT_FALSE(readme.empty()) << "no table of codes under \"Checking an update script\" in README.md";
    for (const auto& [code, severity] : readme) {
        const auto found = catalogue.find(code);
        if (found == catalogue.end()) {
            ADD_FAILURE() << "README.md lists " << code << ", which the catalogue lacks";
        } else {
            EXPECT_EQ(severity, found->second) << code;
        }
    }
    for (const auto& [code, severity] : catalogue) {
        EXPECT_EQ(readme.count(code), 1u) << "README.md does not list " << code << " (" << severity << ")";
    }
}

}  // namespace
}  // namespace velkast::check
