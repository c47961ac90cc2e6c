/*
 * Runs the app and bundle commands of kxpack: each checks its arguments through Positional, calls
 * the package or bundle builder and reports the result. Results and requested help go to out,
 * problems to err. The exit status is 0 for success or help, 1 when the work fails and 2 for wrong
 * usage.
 */
#include "platform/engine/content/tools/Commands.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/content/PackageWriter.h"
#include "platform/engine/content/tools/BundleBuild.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kx::engine {

namespace {

constexpr const char* kAppUsage = R"(Usage: kxpack app APP_DIR PACKAGE_FILE

Writes the application directory APP_DIR (app.json, scenes, Resources/, assets/) as the
application package PACKAGE_FILE, a zip. The same directory always gives the same bytes.
)";

constexpr const char* kBundleUsage = R"(Usage: kxpack bundle BUILD.json SOURCE_DIR OUT_DIR

Builds the bundles BUILD.json describes from the asset files under SOURCE_DIR into OUT_DIR,
with the manifest bundle (default name "StreamingAssets") listing each bundle's dependencies,
hash and CRC32. The same input always gives the same bytes.
)";

// Positional arguments, or nothing after printing help/usage (status in `status`).
std::optional<std::vector<std::string>> Positional(std::span<const std::string_view> args, size_t count,
                                                   const char* usage, std::ostream& out, std::ostream& err,
                                                   int& status) {
    std::vector<std::string> positional;
    // Arguments are judged in order, so the first option decides: "--help" before an unknown
    // option prints the help, after it the error wins. A path that starts with "-" has to be
    // written as "./-name".
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usage;
            status = 0;
            return std::nullopt;
        }
        if (arg.starts_with("-")) {
            err << "kxpack: unknown option " << arg << "\n" << usage;
            status = 2;
            return std::nullopt;
        }
        positional.emplace_back(arg);
    }
    // Tested after the loop, so "--help" works with any number of other arguments.
    if (positional.size() != count) {
        err << usage;
        status = 2;
        return std::nullopt;
    }
    return positional;
}

} // namespace

int RunAppCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    int status = 0;
    auto a = Positional(args, 2, kAppUsage, out, err, status);
    // No arguments does not have to mean an error: after "--help" the status is 0.
    if (!a) return status;
    std::string error;
    if (!WriteApplicationPackage((*a)[0], (*a)[1], error)) {
        err << "kxpack app: " << error << "\n";
        return 1;
    }
    out << "wrote " << (*a)[1] << "\n";
    return 0;
}

int RunBundleCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    int status = 0;
    auto a = Positional(args, 3, kBundleUsage, out, err, status);
    if (!a) return status;
    auto text = ReadWholeFile((*a)[0]);
    if (!text) {
        err << "kxpack bundle: cannot read " << (*a)[0] << "\n";
        return 1;
    }
    std::string error;
    auto plan = BundleBuildPlan::Parse(*text, error);
    // Parse and BuildBundles share error, and without a plan nothing is built, so the single check
    // below reports a failure of either.
    auto manifest = plan ? BuildBundles(*plan, (*a)[1], (*a)[2], error) : std::nullopt;
    if (!manifest) {
        err << "kxpack bundle: " << (*a)[0] << ": " << error << "\n";
        return 1;
    }
    for (const auto& b : manifest->bundles)
        out << b.name << " " << b.hash.ToString() << " " << b.crc << "\n";
    // A manifest exists only if there was a plan, so plan can be dereferenced here.
    out << plan->manifestBundle << " (manifest)\n";
    return 0;
}

} // namespace kx::engine
