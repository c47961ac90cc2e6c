#include "platform/engine/content/tools/Commands.h"
#include "tools/kxpack/ContentCommand.h"

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage = R"(Usage: kxpack COMMAND ARGS...

Commands:
  content PROJECT_DIR OUT_DIR --name NAME --version N [options]
      pack a project's assets into versioned bundles with their manifest and version file
  app APP_DIR PACKAGE_FILE
      write an application directory as an application package
  bundle BUILD.json SOURCE_DIR OUT_DIR
      build the bundles a build description lists, with their manifest bundle

"kxpack COMMAND --help" describes a command.
)";

using Command = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

struct NamedCommand {
    std::string_view name;
    Command run;
};

constexpr NamedCommand kCommands[] = {
    {"content", &kx::kxpack::RunContentCommand},
    {"app", &kx::engine::RunAppCommand},
    {"bundle", &kx::engine::RunBundleCommand},
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    for (const auto& command : kCommands)
        if (!args.empty() && args[0] == command.name)
            return command.run(std::span(args).subspan(1), std::cout, std::cerr);
    std::cerr << "kxpack: unknown or missing command\n\n" << kUsage;
    return 2;
}
