#include "tools/kxpack/ContentBuild.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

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

kx::kxpack::ContentOptions ParseContent(const std::vector<std::string_view>& args) {
    kx::kxpack::ContentOptions options;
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
                options.layout = kx::kxpack::Layout::Server;
            else if (layout == "builtin")
                options.layout = kx::kxpack::Layout::Builtin;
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

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    try {
        if (args.empty() || args[0] != "content") throw UsageError("unknown or missing command");
        auto options = ParseContent({args.begin() + 1, args.end()});
        auto result = kx::kxpack::BuildContent(options);
        std::printf("kxpack: %zu assets in %zu bundles, manifest %s version %d in %s\n", result.assetCount,
                    result.bundleNames.size(), result.manifestName.c_str(), options.version,
                    result.contentDir.string().c_str());
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kxpack: %s\n\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxpack: error: %s\n", e.what());
        return 1;
    }
}
