// The core's platform interface with the real Win32 calls.

#include <windows.h>

#include "core/platform/Platform.h"

namespace velkast::platform {
namespace {

UINT CodePageOf(AnsiPage page) {
    return page == AnsiPage::Thread ? CP_THREAD_ACP : CP_ACP;
}

// One heap of the program's own, made on first use: no options, 1024 bytes to
// begin with and no maximum, so it grows as needed. It ends with the process.
HANDLE PrivateHeap() {
    static const HANDLE heap = HeapCreate(0, 1024, 0);
    return heap;
}

}  // namespace

int AnsiToWide(AnsiPage page, const char* src, int srcBytes, wchar_t* dst, int dstChars) {
    return MultiByteToWideChar(CodePageOf(page), 0, src, srcBytes, dst, dst == nullptr ? 0 : dstChars);
}

int WideToAnsi(AnsiPage page, const wchar_t* src, int srcChars, char* dst, int dstBytes) {
    return WideCharToMultiByte(CodePageOf(page), 0, src, srcChars, dst, dst == nullptr ? 0 : dstBytes,
                               nullptr, nullptr);
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

void* HeapAllocZeroed(std::size_t bytes) {
    const HANDLE heap = PrivateHeap();
    if (bytes == 0 || heap == nullptr) {
        return nullptr;
    }
    return HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes);
}

void HeapRelease(void* block) {
    if (block != nullptr) {
        HeapFree(PrivateHeap(), 0, block);
    }
}

void OutputDebugText(const wchar_t* text) {
    OutputDebugStringW(text);
}

}  // namespace velkast::platform
