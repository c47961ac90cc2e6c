#pragma once
// The bundle manifest as an asset: every bundle of a build, its dependencies and content hash.
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/BundleManifestData.h"

#include <vector>

namespace kx::engine {

class AssetBundleManifest final : public AssetObject {
public:
    static AssetBundleManifest* Create(std::string name, BundleManifestData data);

    // In manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    // Direct dependencies in declared order; empty for an unknown bundle.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Every bundle reached through dependencies, depth first in declared order, each once,
    // the bundle itself left out (also when dependencies form a cycle).
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
    // An invalid (all-zero) hash for an unknown bundle.
    Hash128 GetAssetBundleHash(std::string_view bundle) const;
    uint32_t GetAssetBundleCrc(std::string_view bundle) const;
    const BundleManifestData& data() const { return m_data; }
    AssetType assetType() const override { return AssetType::AssetBundleManifest; }

private:
    AssetBundleManifest(std::string name, BundleManifestData data)
        : AssetObject(std::move(name)), m_data(std::move(data)) {}
    BundleManifestData m_data;
};

} // namespace kx::engine
