// velkast-check: the checker with this build's files and install roots (the
// registry on Windows, the command line on Linux).

#include "tools/check/CheckCommand.h"
#include "tools/front/Process.h"

namespace {

velkast::front::CommandResult Check(const std::vector<std::wstring>& args) {
    return velkast::check::RunCheckCommand(args, *velkast::check::MakeLocalHost());
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return velkast::front::RunTool(argc, argv, Check);
}
#else
int main(int argc, char** argv) {
    return velkast::front::RunTool(argc, argv, Check);
}
#endif
