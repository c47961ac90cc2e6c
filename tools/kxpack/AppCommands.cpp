/*
 * Carries out two packing commands in the same stages: read the positional arguments, check or
 * plan the input, write the result, report it. Positional gives either the arguments or an exit
 * status, and a command returns at once when it gets a status. For an application,
 * CheckApplication goes over the manifest and the scenes before anything is written. For bundles,
 * the build file is parsed into a plan, and the build returns the manifest that the report is
 * printed from.
 */
#include "tools/kxpack/AppCommands.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/content/PackageWriter.h"
#include "platform/engine/content/tools/BundleBuild.h"
#include "tools/cli/CommandLine.h"
#include "tools/kxpack/ContentCheck.h"
#include "tools/kxshell/AppManifest.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kx::kxpack {

using namespace kx::engine;

namespace {

constexpr const char* kAppUsage = R"(Usage: kxpack app APP_DIR PACKAGE_FILE

Writes the application directory APP_DIR (app.json, scenes, Resources/, assets/) as the
application package PACKAGE_FILE, a zip. The same directory always gives the same bytes.
app.json must be one the runner accepts (kx.app/1) and every scene it names must exist and be a
well-formed scene file; otherwise nothing is written.
)";

constexpr const char* kBundleUsage = R"(Usage: kxpack bundle BUILD.json SOURCE_DIR OUT_DIR

Builds the bundles BUILD.json describes from the asset files under SOURCE_DIR into OUT_DIR,
with the manifest bundle (default name "StreamingAssets") listing each bundle's dependencies,
hash and CRC32. The same input always gives the same bytes.
)";

// The positional arguments, or the exit status after help or a usage error.
std::variant<std::vector<std::string>, int> Positional(std::span<const std::string_view> args, size_t count,
                                                       std::string_view command, const char* usage,
                                                       std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    // The version flag is left out, so --version is refused here as an unknown option.
    cli::CommandLine line(false);
    line.AddPositional("args", positional);
    try {
        if (line.Parse(std::vector<std::string>(args.begin(), args.end())) == cli::Outcome::Help) {
            out << usage;
            return 0;
        }
        // The parser takes any number of positionals, so the exact count is checked here. One path
        // for "app" gives "app needs 2 arguments, not 1", thrown so that the handler below reports
        // it like a parser error.
        if (positional.size() != count)
            throw cli::UsageError(std::string(command) + " needs " + std::to_string(count) + " arguments, not " +
                                  std::to_string(positional.size()));
    } catch (const cli::UsageError& e) {
        return cli::ReportUsageError(err, "kxpack " + std::string(command), e.what());
    }
    return positional;
}

// The application as the runner reads it: app.json and every scene it names.
bool CheckApplication(const std::string& dir, std::string& error) {
    // Only a folder will do, because the scene files are read below by their path under dir.
    if (!std::filesystem::is_directory(dir)) {
        error = dir + " is not a directory";
        return false;
    }
    auto app = ApplicationPackage::Open(dir, error);
    // If the package does not open, the manifest is not tried and error keeps the reason from
    // Open.
    auto manifest = app ? kxshell::LoadAppManifest(*app, error) : std::nullopt;
    if (!manifest) {
        error = dir + ": " + error;
        return false;
    }
    for (const auto& [path, file] : manifest->scenes) {
        auto text = ReadWholeFile(std::filesystem::path(dir) / file);
        // CheckAsset returns an empty string for a good file, so error is both the result and the
        // message. The first bad scene ends the check.
        error = text ? CheckAsset(file, *text) : file + ": cannot be read";
        if (!error.empty()) {
            error = dir + ": scene " + path + ": " + error;
            return false;
        }
    }
    return true;
}

} // namespace

int RunAppCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    auto parsed = Positional(args, 2, "app", kAppUsage, out, err);
    if (auto* status = std::get_if<int>(&parsed)) return *status;
    // With the status ruled out, the variant must hold the arguments, so the pointer is not null.
    // Positional has checked the count, so the indexes used below exist.
    auto* a = std::get_if<std::vector<std::string>>(&parsed);
    std::string error;
    if (!CheckApplication((*a)[0], error)) {
        err << "kxpack app: " << error << "\n";
        return 1;
    }
    if (!WriteApplicationPackage((*a)[0], (*a)[1], error)) {
        err << "kxpack app: " << error << "\n";
        return 1;
    }
    out << "wrote " << (*a)[1] << "\n";
    return 0;
}

int RunBundleCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    auto parsed = Positional(args, 3, "bundle", kBundleUsage, out, err);
    if (auto* status = std::get_if<int>(&parsed)) return *status;
    auto* a = std::get_if<std::vector<std::string>>(&parsed);
    auto text = ReadWholeFile((*a)[0]);
    if (!text) {
        err << "kxpack bundle: cannot read " << (*a)[0] << "\n";
        return 1;
    }
    std::string error;
    auto plan = BundleBuildPlan::Parse(*text, error);
    // Nothing is built without a plan. Whichever of the two steps fails leaves its reason in
    // error, so one branch reports both.
    auto manifest = plan ? BuildBundles(*plan, (*a)[1], (*a)[2], error) : std::nullopt;
    if (!manifest) {
        err << "kxpack bundle: " << (*a)[0] << ": " << error << "\n";
        return 1;
    }
    for (const auto& b : manifest->bundles)
        out << b.name << " " << b.hash.ToString() << " " << b.crc << "\n";
    // The plan can be used here because a manifest exists only if the plan was parsed.
    out << plan->manifestBundle << " (manifest)\n";
    return 0;
}

} // namespace kx::kxpack
