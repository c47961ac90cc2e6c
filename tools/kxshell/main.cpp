// kxshell: the headless runner. See `kxshell --help`.
#include "tools/cli/CommandLine.h"
#include "tools/kxshell/LuaApi.h"
#include "tools/kxshell/Options.h"
#include "tools/kxshell/Runner.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace kx::kxshell;
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // A usage error is handled first, so it wins even when help or version was also asked for.
    if (!parsed.error.empty()) return kx::cli::ReportUsageError(std::cerr, "kxshell", parsed.error);
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (parsed.options.version) {
        kx::cli::PrintVersion(std::cout, "kxshell");
        return 0;
    }
    // Like help and version, this prints and exits without starting a run.
    if (!parsed.options.luaApi.empty()) return PrintLuaApi(parsed.options.luaApi, std::cout, std::cerr);
    // The last argument tells Run whether standard output is a terminal.
    return Run(parsed.options, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}
