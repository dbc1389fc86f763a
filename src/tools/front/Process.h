#pragma once
// The process of a tool around its command: the arguments in, the command's
// texts out, its status returned. The texts go out as UTF-8 to a file or a
// pipe, and as wide text to a Windows console; no box is ever shown.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/front/Command.h"

namespace velkast::front {

using ToolCommand = std::function<CommandResult(const std::vector<std::wstring>& args)>;

// Runs the command with the arguments after the program's name (UTF-8 on
// Linux), writes its standard output, then its standard error, and gives its
// exit status. Each tool's main is this one call.
#ifdef _WIN32
int RunTool(int argc, wchar_t** argv, const ToolCommand& command);
#else
int RunTool(int argc, char** argv, const ToolCommand& command);
#endif

enum class Stream { Out, Err };
void WriteText(Stream stream, const std::wstring& text);

// The folder of the running program.
std::filesystem::path ProgramFolder();

}  // namespace velkast::front
