/*
 * Drives a scene from request to unload as a Loadable. LoadAsync gets a handle from the factory in
 * Versions, makes it `current` and starts it; OnUpdate then polls the engine's operation until
 * Finish. The static `main` holds the latest single-mode scene, which owns the list of additive
 * scenes loaded on top of it. Unused scenes are queued and unloaded later by UpdateScenes.
 */
#include "src/scenes/Scene.h"

#include "platform/engine/Exceptions.h"
#include "src/content/Versions.h"
#include "src/scenes/SceneHooks.h"
#include "src/util/text/Text.h"

#include <algorithm>

namespace kx {

Scene::Scene(std::string path, bool additive)
    : loadSceneMode(additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single) {
    pathOrURL = std::move(path);
}

Scene::Ptr Scene::LoadAsync(const std::string& assetPath, Callback completed, bool additive) {
    if (assetPath.empty()) throw ArgumentException("assetPath");
    auto scene = std::dynamic_pointer_cast<Scene>(Versions::CreateScene(assetPath, additive));
    if (!scene) throw InvalidOperationException("the scene factory made no scene for " + assetPath);
    // The subscriber is added and `current` set before Load, so both are in place even if loading
    // finishes at once.
    if (completed) scene->completed.Add(std::move(completed));
    current = scene;
    scene->Load();
    return scene;
}

Scene::Ptr Scene::LoadAdditiveAsync(const std::string& assetPath, Callback completed) {
    return LoadAsync(assetPath, std::move(completed), true);
}

void Scene::UpdateScenes() {
    // Queued scenes wait until the current load has ended, so an old scene is not unloaded in the
    // middle of a switch.
    if (current && !current->isDone()) return;
    DrainUnused(Unused, [](const Ptr& scene) { scene->Unload(); });
}

void Scene::PrepareToLoad() {
    // The engine is addressed by bare name: "Maps/ScMain.scene" becomes "ScMain".
    sceneName = std::string(text::FileNameWithoutExtension(pathOrURL));
    auto self = std::static_pointer_cast<Scene>(shared_from_this());
    if (loadSceneMode == engine::LoadSceneMode::Additive) {
        if (main) main->additives.push_back(self);
        return;
    }
    // The previous main scene gives up its reference here, but its actual unload waits in the
    // Unused queue.
    if (main) main->Release();
    main = self;
}

void Scene::StartEngineLoad() {
    operation = engine::SceneManager::LoadSceneAsync(sceneName, loadSceneMode);
    status = LoadableStatus::Loading;
}

void Scene::OnLoad() {
    PrepareToLoad();
    StartEngineLoad();
}

void Scene::OnUpdate() {
    if (status != LoadableStatus::Loading) return;
    if (!operation) {
        Finish("operation == null");
        return;
    }
    // The engine's part covers the upper half of the range: an operation at 0.4 gives 0.7.
    progress = 0.5f + operation->progress() * 0.5f;
    // An unreadable scene file ends the engine's load with an error; it is this load's error too.
    if (operation->isDone()) Finish(operation->error());
}

void Scene::OnComplete() {
    onSceneLoaded.Emit(*this);
    // Global listeners hear of the scene before this handle's own subscribers, which are called
    // once and then dropped. OnComplete does not look at the status, so subscribers must check it
    // themselves.
    completed.InvokeOnce(*this);
}

void Scene::OnUnused() {
    // A failed load gives its reference back just before its subscribers are called; they still run.
    if (status != LoadableStatus::FailedToLoad) completed.Clear();
    Unused.push_back(std::static_pointer_cast<Scene>(shared_from_this()));
}

void Scene::OnUnload() {
    for (const auto& object : objects)
        object->Release();
    objects.clear();
    if (loadSceneMode == engine::LoadSceneMode::Additive) {
        // Leaving the main scene's list keeps that scene from releasing this one again when it
        // unloads.
        if (main) std::erase(main->additives, std::static_pointer_cast<Scene>(shared_from_this()));
        // A single load since then has already taken the engine's scene away.
        if (error.empty() && engine::SceneManager::GetSceneByName(sceneName).isLoaded())
            engine::SceneManager::UnloadSceneAsync(sceneName);
    } else {
        // A single-mode scene releases the additive scenes attached to it; they then follow their
        // own path to unloading.
        for (const auto& additive : additives)
            additive->Release();
        additives.clear();
    }
    onSceneUnloaded.Emit(*this);
}

} // namespace kx
