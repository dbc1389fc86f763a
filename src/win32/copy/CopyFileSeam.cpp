#include "win32/copy/CopyFileSeam.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace velkast {
namespace {

// Big pieces for big files; a small file takes a buffer of its own size.
constexpr std::uint64_t kMostPiece = 1024 * 1024;
constexpr std::uint64_t kLeastPiece = 4096;

bool WriteAll(HANDLE target, const char* bytes, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(target, bytes, size, &written, nullptr)) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace

Seam<CopyDataFunction> copyDataSeam{&CopyFileBytes};

BOOL WINAPI CopyFileBytes(HANDLE source, HANDLE target, LPPROGRESS_ROUTINE progress, LPVOID data) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(source, &size)) {
        return FALSE;
    }
    // One byte more than the file has: a small file then ends in a short
    // read, without a second one that finds nothing.
    const auto piece = static_cast<DWORD>(
        std::clamp(static_cast<std::uint64_t>(size.QuadPart) + 1, kLeastPiece, kMostPiece));
    const std::unique_ptr<char[]> buffer(new char[piece]);
    LARGE_INTEGER copied{};
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source, buffer.get(), piece, &read, nullptr) || !WriteAll(target, buffer.get(), read)) {
            return FALSE;
        }
        copied.QuadPart += read;
        if (progress != nullptr && (read > 0 || copied.QuadPart == 0)) {
            const DWORD answer =
                progress(size, copied, size, copied, 1, CALLBACK_CHUNK_FINISHED, source, target, data);
            if (answer == PROGRESS_CANCEL || answer == PROGRESS_STOP) {
                SetLastError(ERROR_REQUEST_ABORTED);
                return FALSE;
            }
        }
        if (read < piece) {
            return TRUE;
        }
    }
}

}  // namespace velkast
