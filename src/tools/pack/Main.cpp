// velkast-pack: looks for Velkast.exe beside itself unless --velkast names it.

#include "tools/front/Process.h"
#include "tools/pack/PackCommand.h"

namespace {

velkast::front::CommandResult Pack(const std::vector<std::wstring>& args) {
    return velkast::pack::RunPackCommand(args, velkast::front::ProgramFolder());
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return velkast::front::RunTool(argc, argv, Pack);
}
#else
int main(int argc, char** argv) {
    return velkast::front::RunTool(argc, argv, Pack);
}
#endif
