/*
 * Loads a scene in two stages: first its Dependencies, polled from OnUpdate, then the engine scene
 * through the base class. Status DependentLoading marks the first stage, and StartEngineLoad moves
 * on to the second.
 */
#include "src/scenes/BundledScene.h"

#include "src/content/Dependencies.h"
#include "src/content/EngineIO.h"
#include "src/content/Versions.h"

namespace kx {

std::shared_ptr<Loadable> BundledScene::Create(const std::string& path, bool additive) {
    // The lookup works on a copy, so the plain Scene fallback keeps the caller's path.
    std::string assetPath = path;
    if (Versions::GetAsset(assetPath)) return std::make_shared<BundledScene>(assetPath, additive);
    return std::make_shared<Scene>(path, additive);
}

void BundledScene::OnLoad() {
    PrepareToLoad();
    dependencies = std::make_shared<Dependencies>();
    dependencies->pathOrURL = pathOrURL;
    dependencies->Load();
    status = LoadableStatus::DependentLoading;
}

void BundledScene::OnUpdate() {
    if (status != LoadableStatus::DependentLoading) {
        Scene::OnUpdate();
        return;
    }
    if (!dependencies) {
        Finish("dependencies == null");
        return;
    }
    // Dependencies fill the first half of the bar: 0.6 loaded shows as 0.3. Scene::OnUpdate
    // continues from 0.5.
    progress = dependencies->progress * 0.5f;
    if (!dependencies->isDone()) return;
    if (!dependencies->bundle || !ToEngineBundle(dependencies->bundle->assetBundle)) {
        Finish("assetBundle == null");
        return;
    }
    StartEngineLoad();
}

void BundledScene::OnUnload() {
    Scene::OnUnload();
    // Bundles are let go only after the base class has unloaded the scene that came from them.
    if (dependencies) dependencies->Unload();
    dependencies.reset();
}

} // namespace kx
