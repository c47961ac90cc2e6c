// kxpack: the content build tool. See `kxpack --help`.
#include "tools/cli/CommandLine.h"
#include "tools/kxpack/AppCommands.h"
#include "tools/kxpack/ContentCommand.h"

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage = R"(Usage: kxpack COMMAND ARGS...
       kxpack --version | --help

Commands:
  content PROJECT_DIR OUT_DIR --name NAME --version N [options]
      pack a project's assets into versioned bundles with their manifest and version file
  app APP_DIR PACKAGE_FILE
      write an application directory as an application package
  bundle BUILD.json SOURCE_DIR OUT_DIR
      build the bundles a build description lists, with their manifest bundle

"kxpack COMMAND --help" describes a command. Options take a value as --opt VALUE or --opt=VALUE.
Exit status: 0 done, 1 the work failed (the message says why), 2 a usage error.
)";

using Command = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

// Commands share one signature, so adding one takes a table entry, plus its line in the usage text
// and in the "missing command" message.
struct NamedCommand {
    std::string_view name;
    Command run;
};

constexpr NamedCommand kCommands[] = {
    {"content", &kx::kxpack::RunContentCommand},
    {"app", &kx::kxpack::RunAppCommand},
    {"bundle", &kx::kxpack::RunBundleCommand},
};

} // namespace

int main(int argc, char** argv) {
    // The views point into `argv`, which lasts as long as the process, so no copies are needed for
    // the commands.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // The command name is matched before any option is parsed, and only as the first word. What
    // follows it goes to the command untouched, so "content --version 3" never meets the tool's
    // own --version.
    for (const auto& command : kCommands)
        if (!args.empty() && args[0] == command.name)
            return command.run(std::span(args).subspan(1), std::cout, std::cerr);
    // No command: only the tool's own options are left.
    try {
        kx::cli::CommandLine line;
        switch (line.Parse(std::vector<std::string>(args.begin(), args.end()))) {
        case kx::cli::Outcome::Help: std::cout << kUsage; return 0;
        case kx::cli::Outcome::Version: kx::cli::PrintVersion(std::cout, "kxpack"); return 0;
        // Parsing succeeded without asking for help or the version, so what is missing is the
        // command.
        case kx::cli::Outcome::Run: break;
        }
        throw kx::cli::UsageError("missing command (content, app or bundle)");
    } catch (const kx::cli::UsageError& e) {
        // "unexpected argument" has 19 characters, so `substr(20)` also skips the space after it:
        // "unexpected argument foo" becomes "unknown command foo". This depends on the wording
        // used by CommandLine.
        std::string message = e.what();
        // A first word that is no option is a command this tool does not have.
        if (message.starts_with("unexpected argument")) message = "unknown command " + message.substr(20);
        return kx::cli::ReportUsageError(std::cerr, "kxpack", message);
    }
}
