#include "core/paths/NameCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace velkast {
namespace {

// Every step-th code point from first to last maps to itself plus delta.
struct UpcaseRun {
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t step;
    std::int32_t delta;
};

constexpr UpcaseRun kRuns[] = {
#include "core/paths/NameCaseTable.inc"
};

}  // namespace

wchar_t NameUpcase(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    // The runs are in order of their last code point: the first run that
    // ends at or after the character is the only one that may hold it.
    const auto run = std::lower_bound(std::begin(kRuns), std::end(kRuns), code,
                                      [](const UpcaseRun& r, std::uint32_t value) { return r.last < value; });
    if (run == std::end(kRuns) || code < run->first || (code - run->first) % run->step != 0) {
        return c;
    }
    return static_cast<wchar_t>(static_cast<std::int32_t>(code) + run->delta);
}

std::wstring NameKey(std::wstring_view name) {
    std::wstring key(name);
    std::transform(key.begin(), key.end(), key.begin(), NameUpcase);
    return key;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return NameUpcase(x) == NameUpcase(y);
           });
}

}  // namespace velkast
