/*
 * Looks at the script's raw bytes for encodings the updater would misread and adds a diagnostic
 * for each problem it finds. UTF-16 is decided first and ends the check. Otherwise the later
 * checks weigh only the bytes before the first NUL, since the updater stops reading there.
 */
#include "tools/check/EncodingCheck.h"

#include <algorithm>
#include <string_view>

#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

std::uint32_t LineOfByte(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(1 + std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

}  // namespace

void CheckEncoding(const std::string& bytes, Diagnostics& out) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const std::size_t nul = bytes.find('\0');
    const std::size_t nuls = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    const bool utf16Mark =
        bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF));
    // A UTF-16 byte order mark, or NULs making up at least a quarter of a file of four or more
    // bytes, counts as UTF-16. For example, 8 bytes holding 2 NULs gives 2*4 = 8 >= 8. The early
    // return keeps the Nul diagnostic from doubling this one.
    if (utf16Mark || (bytes.size() >= 4 && nuls * 4 >= bytes.size())) {
        out.Add(1, DiagnosticCode::Utf16,
                L"the file is UTF-16: the updater reads it as ANSI text (code page 932) and stops at its "
                L"first NUL "
                L"byte, so it sees almost nothing of it; save the script as Shift-JIS");
        return;
    }
    if (nul != std::string::npos) {
        out.Add(LineOfByte(bytes, nul), DiagnosticCode::Nul,
                L"the file holds a NUL byte here: the updater stops reading at it and ignores the rest of "
                L"the file");
    }
    const std::size_t end = nul == std::string::npos ? bytes.size() : nul;
    const bool utf8Mark = end >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
    if (utf8Mark) {
        out.Add(
            1, DiagnosticCode::Bom,
            L"the file begins with a UTF-8 byte order mark: the updater does not skip it but reads its bytes "
            L"as the start of the launch line; save the script as Shift-JIS without one");
    }
    // The mark's three bytes are left out, so that they are not taken for non-ASCII text.
    const std::size_t start = utf8Mark ? 3 : 0;
    const std::string_view text = std::string_view(bytes).substr(start, end - start);
    const std::size_t firstWide = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        text.begin());
    // A Utf8 diagnostic needs both a byte of 0x80 or more and the whole text passing
    // front::IsUtf8. Pure ASCII never gets one. The diagnostic points at the line of the first
    // such byte.
    if (firstWide < text.size() && front::IsUtf8(text)) {
        out.Add(LineOfByte(bytes, start + firstWide), DiagnosticCode::Utf8,
                L"the file is UTF-8 with non-ASCII text: the updater reads it in the ANSI code page (932, "
                L"Shift-JIS), where this text turns into other characters; save the script as Shift-JIS");
    }
    // This runs only when there is no LF anywhere in the file. A single CR that is the last byte
    // read ("a\r": cr 1, end 2) is not reported, because it splits nothing.
    if (bytes.find('\n') == std::string::npos) {
        const std::size_t cr = bytes.substr(0, end).find('\r');
        if (cr != std::string::npos && cr + 1 < end) {
            out.Add(
                1, DiagnosticCode::CrLineEnds,
                L"the lines end with CR alone: the updater ends lines at LF only, so it reads the whole file "
                L"as one line, the launch line");
        }
    }
}

}  // namespace velkast::check
