/*
 * The non-Windows process around a tool's command. Each argument after the program's name is
 * decoded from UTF-8, with bad bytes becoming U+FFFD, and the command runs once. Its standard
 * output is then written before its standard error, each flushed after writing. ProgramFolder
 * reads the /proc/self/exe link.
 */
#include <cstdio>
#include <system_error>

#include "tools/front/Process.h"
#include "tools/front/Utf8.h"

namespace velkast::front {

int RunTool(int argc, char** argv, const ToolCommand& command) {
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(FromUtf8(argv[i]));
    }
    const CommandResult result = command(args);
    WriteText(Stream::Out, result.out);
    WriteText(Stream::Err, result.err);
    return result.status;
}

void WriteText(Stream stream, const std::wstring& text) {
    std::FILE* const file = stream == Stream::Out ? stdout : stderr;
    const std::string bytes = ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // On failure, read_symlink with an error code gives an empty path, whose parent is empty too.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace velkast::front
