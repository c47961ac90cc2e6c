/*
 * Parses arbitrary bytes as manifest text and runs the asset, bundle, dependency and group lookups
 * over whatever loads, so inconsistent references get followed too.
 */
#include "platform/engine/Exceptions.h"
#include "src/content/Logger.h"
#include "src/content/Manifest.h"

#include <cstddef>
#include <cstdint>

// Any text a server sends as a manifest either loads or fails with a format error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kx::Logger::Loggable = false;
    kx::Manifest manifest;
    try {
        manifest.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kx::FormatException&) {
        // Rejected text ends the run normally; any other exception escapes and is reported by the
        // fuzzer.
        return 0;
    }
    for (const auto& path : manifest.allAssetPaths) {
        if (const kx::AssetInfo* asset = manifest.GetAsset(path)) {
            manifest.GetBundle(asset->bundle);
            manifest.GetBundles(*asset);
        }
    }
    for (const auto& bundle : manifest.bundles)
        manifest.GetDependencies(*bundle);
    // Uses the manifest's own group names, so the lookup has matches to work on.
    std::vector<std::string> groups;
    for (const auto& group : manifest.groups)
        groups.push_back(group->name);
    manifest.GetBundlesWithGroups(groups);
    return 0;
}
