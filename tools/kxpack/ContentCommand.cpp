#include "tools/kxpack/ContentCommand.h"

#include "tools/kxpack/ContentBuild.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::kxpack {

namespace {

constexpr const char* kUsage = R"(Usage: kxpack content PROJECT_DIR OUT_DIR --name NAME --version N [options]

Packs PROJECT_DIR/Assets/** into bundles and writes the manifest NAME (lower-cased) with its
".version" file.

Options:
  --name NAME          manifest name (required)
  --version N          content version, a decimal integer (required)
  --rules RULES.json   group folders into bundles and bundles into named groups
  --platform NAME      platform folder of the server layout (default Android)
  --layout server      write OUT_DIR/<platform>/..., as the content server serves it (default)
  --layout builtin     write OUT_DIR/..., the application's streaming-assets "Bundles" folder
  --help               show this text
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ContentOptions Parse(std::span<const std::string_view> args) {
    ContentOptions options;
    std::vector<std::string_view> positional;
    bool haveVersion = false;
    for (size_t i = 0; i < args.size(); ++i) {
        auto arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError(std::string(arg) + " needs a value");
            return std::string(args[++i]);
        };
        if (arg == "--name") {
            options.name = value();
        } else if (arg == "--version") {
            auto text = value();
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.version);
            if (ec != std::errc{} || end != text.data() + text.size())
                throw UsageError("--version must be a decimal integer, not \"" + text + "\"");
            haveVersion = true;
        } else if (arg == "--rules") {
            options.rules = value();
        } else if (arg == "--platform") {
            options.platform = value();
        } else if (arg == "--layout") {
            auto layout = value();
            if (layout == "server")
                options.layout = Layout::Server;
            else if (layout == "builtin")
                options.layout = Layout::Builtin;
            else
                throw UsageError("--layout must be server or builtin, not \"" + layout + "\"");
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + std::string(arg));
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) throw UsageError("content needs PROJECT_DIR and OUT_DIR");
    if (options.name.empty()) throw UsageError("--name is required");
    if (!haveVersion) throw UsageError("--version is required");
    options.projectDir = std::string(positional[0]);
    options.outDir = std::string(positional[1]);
    return options;
}

} // namespace

int RunContentCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
    }
    try {
        auto options = Parse(args);
        options.progress = [&out](size_t written, size_t total, const std::string& bundleName) {
            out << "[" << written << "/" << total << "] " << bundleName << std::endl;
        };
        auto result = BuildContent(options);
        out << "kxpack: " << result.assetCount << " assets in " << result.bundleNames.size()
            << " bundles, manifest " << result.manifestName << " version " << options.version << " in "
            << result.contentDir.string() << "\n";
        return 0;
    } catch (const UsageError& e) {
        err << "kxpack content: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "kxpack content: error: " << e.what() << "\n";
        return 1;
    }
}

} // namespace kx::kxpack
