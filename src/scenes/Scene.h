#pragma once

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "src/content/Loadable.h"
#include "src/content/Multicast.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

// The handle of one scene load. A single-mode scene becomes the main scene and releases the one
// before it; additive scenes are kept with the main scene and unloaded with it. Every load makes
// a new handle.
class Scene : public Loadable {
public:
    using Ptr = std::shared_ptr<Scene>;
    using Callback = std::function<void(Scene&)>;

    static inline std::vector<Ptr> Unused;
    static inline engine::Signal<Scene&> onSceneUnloaded;
    // Raised when a scene has loaded, before the scene's own subscribers.
    static inline engine::Signal<Scene&> onSceneLoaded;
    static inline Ptr main;
    static inline Ptr current;

    std::vector<Ptr> additives;
    // Content items that belong to the scene; released when it is unloaded.
    std::vector<std::shared_ptr<Loadable>> objects;
    Multicast<Scene&> completed;
    std::string sceneName;
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::LoadSceneMode loadSceneMode;

    Scene(std::string path, bool additive);

    // Throws ArgumentException("assetPath") for an empty path.
    static Ptr LoadAsync(const std::string& assetPath, Callback completed = {}, bool additive = false);
    static Ptr LoadAdditiveAsync(const std::string& assetPath, Callback completed = {});
    // The scene pass (run by the loadable pass).
    static void UpdateScenes();

protected:
    void PrepareToLoad();
    void OnLoad() override;
    void OnUpdate() override;
    void OnComplete() override;
    void OnUnused() override;
    void OnUnload() override;
    // Asks the engine for the scene, in the scene's mode.
    void StartEngineLoad();
};

} // namespace kx
