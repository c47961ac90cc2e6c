#pragma once

#include "platform/engine/content/AssetBundle.h"
#include "src/resources/Asset.h"

namespace kx {

class Dependencies;

// An asset read from its bundle: the bundle and its dependencies first, then the asset.
class BundledAsset : public Asset {
public:
    std::shared_ptr<Dependencies> dependencies;
    std::shared_ptr<engine::AssetBundleRequest> request;

    using Asset::Asset;

    // The asset factory installed in Versions.
    static std::shared_ptr<Loadable> Create(const std::string& path, AssetType type);

    void LoadImmediate() override;

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override;

private:
    void UpdateDependencies();
    void UpdateRequest();
};

} // namespace kx
