/*
 * Starts a single-mode scene load, from Start (at once or after a wait) or through a direct call
 * to Load. The stored handle makes later calls return early.
 */
#include "src/scenes/SceneLoader.h"

#include "platform/engine/FieldVisitor.h"
#include "src/scenes/PreloadManager.h"

namespace kx {

void SceneLoader::VisitFields(engine::FieldVisitor& visitor) {
    Behaviour::VisitFields(visitor);
    visitor.Field("scene", scene);
    visitor.Field("delay", delay);
    visitor.Field("loadOnAwake", loadOnAwake);
    visitor.Field("showProgress", showProgress);
}

void SceneLoader::Start() {
    if (!loadOnAwake) return;
    if (delay > 0)
        StartTask(LoadLater());
    else
        Load();
}

engine::FrameTask SceneLoader::LoadLater() {
    // Three seconds whatever the delay says.
    co_await engine::WaitForSeconds(3);
    Load();
}

void SceneLoader::Load() {
    if (loading) return;
    if (showProgress) {
        // Without a presenter the load still goes ahead, just with no display.
        if (auto* presenter = PreloadManager::Instance.Get()) presenter->SetSceneLoading();
    }
    loading = Scene::LoadAsync(scene, {}, false);
}

} // namespace kx
