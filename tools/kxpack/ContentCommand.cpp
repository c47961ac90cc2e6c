/*
 * Turns the arguments of one subcommand into ContentOptions, runs BuildContent and maps the
 * outcome to an exit status. Parse throws UsageError for bad arguments before any build work
 * starts; failures of the build itself arrive as other exceptions and give status 1. Warnings go
 * to the error stream, while progress and the final summary go to the output stream.
 */
#include "tools/kxpack/ContentCommand.h"

#include "tools/kxpack/ContentBuild.h"
#include "tools/cli/CommandLine.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::kxpack {

namespace {

constexpr const char* kUsage = R"(Usage: kxpack content PROJECT_DIR OUT_DIR --name NAME --version N [options]

Packs PROJECT_DIR/Assets/** into bundles and writes the manifest NAME (lower-cased) with its
".version" file. Every file is checked first as the client reads it: Lua scripts (*.lua,
*.lua.txt) must compile, UI packages (*_kelp.json, KelpPackageData.json), scenes (*.scene) and
templates (*.prefab) must be accepted by the shell's readers; a refused file stops the build
with its file (and line) named.

Options:
  --name NAME          manifest name (required)
  --version N|auto     content version, a decimal integer above the last one in the output, or
                       auto for the last one plus one (1 when there is none) (required)
  --force              pack even when a file fails its check or the version is not above the
                       last one (each is reported as a warning)
  --rules RULES.json   group folders into bundles and bundles into named groups (docs/formats.md,
                       "Pack rules"); every folder it names must exist
  --platform NAME      platform folder of the server layout (default Android)
  --layout server      write OUT_DIR/<platform>/..., as the content server serves it (default)
  --layout builtin     write OUT_DIR/..., the application's streaming-assets "Bundles" folder
  --help               show this text

Options take a value as --opt VALUE or --opt=VALUE.
)";

using cli::UsageError;

// Collects the values as text first and converts them afterwards, so that each bad value gets its
// own message. Options that were not given keep the defaults of ContentOptions.
ContentOptions Parse(std::span<const std::string_view> args) {
    ContentOptions options;
    std::string version, rules, layout;
    std::vector<std::string> positional;
    cli::CommandLine line(false); // --version is the content version here
    line.AddValue("--name", options.name);
    line.AddValue("--version", version);
    line.AddValue("--rules", rules);
    line.AddValue("--platform", options.platform);
    line.AddValue("--layout", layout);
    line.AddFlag("--force", options.force);
    line.AddPositional("dirs", positional);
    line.Parse(std::vector<std::string>(args.begin(), args.end()));
    if (positional.size() != 2) throw UsageError("content needs PROJECT_DIR and OUT_DIR");
    if (options.name.empty()) throw UsageError("missing --name NAME");
    // Asks whether the option was given, not whether its text is empty: an empty value passes here
    // and is refused as a non-number below.
    if (!line.Given("--version")) throw UsageError("missing --version N");
    options.versionAuto = version == "auto";
    // `from_chars` must consume the whole text: "12" is accepted, "12x" stops at the x and is
    // refused, "+5" fails at its sign and 99999999999 is out of range for int32_t. A minus sign is
    // accepted at this point. For "auto" the conversion also fails, but that result is ignored and
    // `options.version` stays 0.
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), options.version);
    if (!options.versionAuto && (ec != std::errc{} || end != version.data() + version.size()))
        throw UsageError("--version must be a decimal integer or auto, not \"" + version + "\"");
    // Assigned only when given, so that `rules` otherwise stays empty rather than holding an empty
    // path.
    if (line.Given("--rules")) options.rules = rules;
    if (line.Given("--layout")) {
        if (layout == "server")
            options.layout = Layout::Server;
        else if (layout == "builtin")
            options.layout = Layout::Builtin;
        else
            throw UsageError("--layout must be server or builtin, not \"" + layout + "\"");
    }
    options.projectDir = positional[0];
    options.outDir = positional[1];
    return options;
}

} // namespace

int RunContentCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // Help is looked for among all arguments before parsing, so it is shown even when the rest of
    // the line is incomplete or wrong.
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
    }
    try {
        auto options = Parse(args);
        // Both callbacks hold references to the caller's streams; `options` is local to this call,
        // so they are used only while the streams exist.
        options.warn = [&err](const std::string& warning) { err << "kxpack content: warning: " << warning << "\n"; };
        options.progress = [&out](size_t written, size_t total, const std::string& bundleName) {
            // `std::endl` flushes after each bundle, which lets a long build show its progress
            // even through a pipe.
            out << "[" << written << "/" << total << "] " << bundleName << std::endl;
        };
        auto result = BuildContent(options);
        out << "kxpack: " << result.assetCount << " assets in " << result.bundleNames.size()
            << " bundles, manifest " << result.manifestName << " version " << result.version << " in "
            << result.contentDir.string() << "\n";
        return 0;
    } catch (const UsageError& e) {
        // The UsageError handler has to stand before the general one, or a usage error would be
        // reported as a failed build.
        return cli::ReportUsageError(err, "kxpack content", e.what());
    } catch (const std::exception& e) {
        err << "kxpack content: error: " << e.what() << "\n";
        return 1;
    }
}

} // namespace kx::kxpack
