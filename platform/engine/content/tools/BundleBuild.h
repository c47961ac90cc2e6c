#pragma once
// Building a set of bundles and their manifest bundle from a build description (docs/formats.md,
// "Bundle build description"):
//   {"format": "kx.bundlebuild/1", "manifestBundle": "StreamingAssets",
//    "bundles": [{"name": "ui/login.bundle", "assets": ["Assets/UI/Login.prefab", "Assets/UI/Images/"],
//                 "dependencies": ["common.bundle"]}]}
// An asset ending in "/" stands for every file below that folder.
#include "platform/engine/content/BundleManifestData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kx::engine {

struct BundleBuildPlan {
    struct Bundle {
        std::string name;
        std::vector<std::string> assets;
        std::vector<std::string> dependencies;
    };
    std::string manifestBundle = "StreamingAssets";
    std::vector<Bundle> bundles;

    static std::optional<BundleBuildPlan> Parse(std::string_view json, std::string& error);
};

// Writes every bundle as outDir/<name> (assets read from sourceDir/<asset path>) and the
// manifest bundle as outDir/<manifestBundle>; returns the manifest. std::nullopt with a reason
// for unsafe names, missing files, an asset in two bundles or unknown dependencies.
std::optional<BundleManifestData> BuildBundles(const BundleBuildPlan& plan,
                                               const std::filesystem::path& sourceDir,
                                               const std::filesystem::path& outDir, std::string& error);

} // namespace kx::engine
