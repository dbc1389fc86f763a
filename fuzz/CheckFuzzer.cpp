// Feeds arbitrary bytes to the script checker and to the updater's own
// reading of them (the text line store and the copy plan builder), with the
// same tables for registry and files: both must reach the same verdict, with
// the same boxes, and the checker must neither crash nor report a line the
// script does not have.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CheckTables.h"
#include "tools/check/CheckFormat.h"
#include "tools/front/Utf8.h"
#include "tools/check/ScriptCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    const std::string script(reinterpret_cast<const char*>(data), size);
    velkast::check::CheckReport report;
    const std::string differences = velkast::check::testing::CompareWithUpdater(script, &report);
    if (!differences.empty()) {
        std::fprintf(stderr, "checker and updater disagree: %s\n", differences.c_str());
        std::abort();
    }
    std::uint32_t lines = 1;
    for (const void* lf = std::memchr(data, '\n', size); lf != nullptr;
         lf = std::memchr(static_cast<const std::uint8_t*>(lf) + 1, '\n',
                          size - static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) + 1 - data))) {
        ++lines;
    }
    for (const velkast::check::Diagnostic& diagnostic : report.diagnostics) {
        if (diagnostic.line > lines || !velkast::check::KindOf(diagnostic.code).Allows(diagnostic.severity) ||
            diagnostic.text.empty()) {
            std::abort();
        }
    }
    // The report as velkast-check writes it, as text or, with --json, as
    // JSON: the input's length chooses, so that each form meets every kind
    // of script, and an input costs the writing of one report, as a run does.
    const bool json = size % 2 == 1;
    if (velkast::front::ToUtf8(json ? velkast::check::FormatJson(report) : velkast::check::FormatText(report))
            .empty()) {
        std::abort();
    }
    return 0;
}
