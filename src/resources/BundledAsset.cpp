#include "src/resources/BundledAsset.h"

#include "platform/engine/content/AssetBundle.h"
#include "src/content/Dependencies.h"
#include "src/content/EngineIO.h"
#include "src/resources/AssetTypes.h"

namespace kx {

namespace {

std::shared_ptr<engine::AssetBundle> BundleOf(const Dependencies& dependencies) {
    return dependencies.bundle ? ToEngineBundle(dependencies.bundle->assetBundle) : nullptr;
}

} // namespace

std::shared_ptr<Loadable> BundledAsset::Create(const std::string& path, AssetType type) {
    return std::make_shared<BundledAsset>(path, type);
}

void BundledAsset::OnLoad() {
    dependencies = std::make_shared<Dependencies>();
    dependencies->pathOrURL = pathOrURL;
    dependencies->mustCompleteOnNextFrame = mustCompleteOnNextFrame;
    dependencies->Load();
    status = LoadableStatus::DependentLoading;
}

void BundledAsset::OnUpdate() {
    if (status == LoadableStatus::DependentLoading)
        UpdateDependencies();
    else if (status == LoadableStatus::Loading)
        UpdateRequest();
}

void BundledAsset::UpdateDependencies() {
    if (!dependencies) {
        Finish("dependencies == null");
        return;
    }
    progress = dependencies->progress * 0.5f;
    if (!dependencies->isDone()) return;
    auto bundle = BundleOf(*dependencies);
    if (!bundle) {
        Finish("assetBundle == null");
        return;
    }
    // A type the engine has no assets of gets no request.
    if (auto engineType = EngineAssetTypeOf(type)) request = bundle->LoadAssetAsync(pathOrURL, *engineType);
    status = LoadableStatus::Loading;
}

void BundledAsset::UpdateRequest() {
    if (!request) {
        Finish("request == null");
        return;
    }
    progress = 0.5f + request->progress() * 0.5f;
    if (!request->Poll()) return;
    asset = request->asset();
    Finish(asset ? "" : "asset == null");
}

void BundledAsset::LoadImmediate() {
    if (isDone()) return;
    if (dependencies && !dependencies->isDone()) dependencies->LoadImmediate();
    if (!dependencies) {
        Finish("dependencies == null");
        return;
    }
    auto bundle = BundleOf(*dependencies);
    if (!bundle) {
        Finish("dependencies.assetBundle == null");
        return;
    }
    auto engineType = EngineAssetTypeOf(type);
    asset = engineType ? bundle->LoadAsset(pathOrURL, *engineType) : nullptr;
    Finish(asset ? "" : "target == null");
}

void BundledAsset::OnUnload() {
    if (dependencies) dependencies->Unload();
    dependencies.reset();
    asset = nullptr;
    request.reset();
}

} // namespace kx
