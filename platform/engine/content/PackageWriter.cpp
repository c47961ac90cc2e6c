/*
 * Packs a directory tree into one zip. It checks for app.json first, then walks the tree and adds
 * each regular file to a ZipWriter, and writes the package only after the whole listing has
 * succeeded.
 */
#include "platform/engine/content/PackageWriter.h"

#include "platform/engine/content/ZipWriter.h"

#include <fmt/format.h>

namespace kx::engine {

bool WriteApplicationPackage(const std::filesystem::path& appDir, const std::filesystem::path& packageFile,
                             std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(appDir / "app.json", ec)) {
        error = fmt::format("{0} is not an application directory (it has no app.json)", appDir.string());
        return false;
    }
    // Normalised as text, so that "app/./a.zip" and "app/a.zip" compare equal in the loop.
    auto out = std::filesystem::absolute(packageFile, ec).lexically_normal();
    ZipWriter zip;
    for (auto it = std::filesystem::recursive_directory_iterator(appDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        // The package may be written into the directory it packs.
        if (std::filesystem::absolute(it->path(), ec).lexically_normal() == out) continue;
        // Entry names are relative with forward slashes: "app/scenes/a.json" packed from "app"
        // becomes "scenes/a.json".
        zip.AddFile(it->path().lexically_relative(appDir).generic_string(), it->path());
    }
    if (ec) {
        error = fmt::format("cannot list {0}: {1}", appDir.string(), ec.message());
        return false;
    }
    return zip.Write(packageFile, error);
}

} // namespace kx::engine
