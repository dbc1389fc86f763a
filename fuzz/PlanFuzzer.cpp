// Feeds arbitrary bytes through the script's text line store and the copy
// plan builder, with a system made of tables: nothing may crash, read or write
// out of bounds, or leave the job inconsistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/copy/CopyJob.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/text/TextLine.h"
#include "support/FakePlanSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    velkast::CTextLine store;
    if (!store.Load(data, static_cast<std::uint32_t>(size))) {
        return 0;
    }
    velkast::CopyJob job;
    job.programFolder = velkast::testing::kCorpusProgramFolder;
    // The tables stay as they are; only what the builder records is cleared.
    static velkast::testing::FakePlanSystem system = velkast::testing::CorpusSystem();
    const bool built = velkast::CopyPlanBuilder(store, job, system, system).Build();
    system.ClearRecords();

    // What the rest of the program relies on.
    if ((built && job.entries.empty()) || job.entries.size() > velkast::kMaxCopyEntries) {
        std::abort();
    }
    return 0;
}
