/*
 * Reads a file named by a relative path, a full path or a jar URL. Locate first sorts the path
 * into inside or outside the streaming assets. Outside paths are read directly; inside ones must
 * pass the entry-name check and then come from the installed package or from the directory.
 */
#include "platform/engine/content/StreamingAssets.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/EntryName.h"
#include "platform/engine/content/JarUrl.h"

#include <fmt/format.h>

namespace kx::engine {

namespace {

struct Located {
    std::string relative;  // inside the streaming assets, when it is there
    std::string elsewhere; // an absolute path or jar URL outside them
};

Located Locate(std::string_view path) {
    std::string base = Application::streamingAssetsPath();
    // The slash after the base is required: with base "/app/assets", "/app/assets/a.json" becomes
    // "a.json", but "/app/assets2/a.json" is elsewhere. This test comes first because the base may
    // itself be absolute or a jar URL.
    if (!base.empty() && path.size() > base.size() && path.starts_with(base) && path[base.size()] == '/')
        return {std::string(path.substr(base.size() + 1)), {}};
    if (path.starts_with("/") || IsJarUrl(path)) return {{}, std::string(path)};
    return {std::string(path), {}};
}

} // namespace

std::optional<std::string> StreamingAssets::ReadAllBytes(std::string_view path, std::string* error) {
    Located at = Locate(path);
    if (!at.elsewhere.empty()) {
        if (IsJarUrl(at.elsewhere)) return ReadJarEntry(at.elsewhere, error);
        auto bytes = ReadWholeFile(at.elsewhere);
        if (!bytes && error) *error = fmt::format("cannot read {0}", at.elsewhere);
        return bytes;
    }
    // Also covers what remains of a full path after its base was cut off.
    if (!IsSafeEntryName(at.relative)) {
        if (error) *error = fmt::format("\"{0}\" is not a path inside the streaming assets", path);
        return std::nullopt;
    }
    auto package = ApplicationPackage::Current();
    if (package && package->isPackage()) return package->Read("assets/" + at.relative, error, package->limits().maxEntrySize);
    auto file = std::string(Application::streamingAssetsPath()) + "/" + at.relative;
    auto bytes = ReadWholeFile(file);
    if (!bytes && error) *error = fmt::format("cannot read {0}", file);
    return bytes;
}

bool StreamingAssets::Exists(std::string_view path) {
    // Reads the whole file to answer, so it costs as much as ReadAllBytes and is also false for an
    // unreadable file.
    return ReadAllBytes(path).has_value();
}

} // namespace kx::engine
