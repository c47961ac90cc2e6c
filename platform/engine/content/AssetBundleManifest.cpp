/*
 * Answers questions about the bundles of a build from parsed manifest data, which does not change
 * after Create. Each query finds a bundle by name and gives an empty or zero result when there is
 * none. Only GetAllDependencies walks further, from bundle to bundle.
 */
#include "platform/engine/content/AssetBundleManifest.h"

#include <set>

namespace kx::engine {

AssetBundleManifest* AssetBundleManifest::Create(std::string name, BundleManifestData data) {
    return AdoptAsset(
        std::unique_ptr<AssetBundleManifest>(new AssetBundleManifest(std::move(name), std::move(data))));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& b : m_data.bundles)
        names.push_back(b.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const auto* b = m_data.Find(bundle);
    return b ? b->dependencies : std::vector<std::string>{};
}

// With A depending on B and C, and B on C and A, asking for A gives B, C: B is followed first and
// adds C, its A is already in seen, and A's own C is then skipped.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> all;
    std::set<std::string_view> seen{bundle};
    // Depth first without recursion: a manifest from outside may chain any number of bundles.
    std::vector<std::pair<const BundleManifestData::Bundle*, size_t>> stack;
    if (const auto* b = m_data.Find(bundle)) stack.emplace_back(b, 0);
    while (!stack.empty()) {
        auto& [b, next] = stack.back();
        if (next == b->dependencies.size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before the push below, which may reallocate the stack and leave b
        // and next dangling. The name d stays valid because it lives in m_data.
        const std::string& d = b->dependencies[next++];
        if (!seen.insert(d).second) continue;
        all.push_back(d);
        // A dependency the manifest does not describe is still listed, but there is nothing to
        // follow from it.
        if (const auto* dep = m_data.Find(d)) stack.emplace_back(dep, 0);
    }
    return all;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
    const auto* b = m_data.Find(bundle);
    return b ? b->hash : Hash128{};
}

uint32_t AssetBundleManifest::GetAssetBundleCrc(std::string_view bundle) const {
    const auto* b = m_data.Find(bundle);
    return b ? b->crc : 0;
}

} // namespace kx::engine
