/*
 * The Windows process around a tool's command. It takes the wide arguments after the program's
 * name as they are, and turns off the system's error boxes before the command runs. The command's
 * standard output is written before its standard error. WriteText writes wide text straight to a
 * console and UTF-8 bytes to a file or pipe, and writes nothing for empty text or a missing
 * handle. ProgramFolder doubles its buffer until the module's path fits.
 */
#include <windows.h>

#include "tools/front/Process.h"
#include "tools/front/Utf8.h"

namespace velkast::front {

int RunTool(int argc, wchar_t** argv, const ToolCommand& command) {
    // No box of the system for a drive without a disk, or a file it cannot open.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const CommandResult result = command(std::vector<std::wstring>(argv + 1, argv + argc));
    WriteText(Stream::Out, result.out);
    WriteText(Stream::Err, result.err);
    return result.status;
}

void WriteText(Stream stream, const std::wstring& text) {
    const HANDLE handle = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (text.empty() || handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode only succeeds for a console, so redirected output fails the test and gets
    // UTF-8.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = ToUtf8(text);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::filesystem::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW gives the buffer's size when it had to truncate the path, so only a
        // shorter length is a whole path. The buffer goes 260, 520, 1040 characters until the path
        // fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

}  // namespace velkast::front
