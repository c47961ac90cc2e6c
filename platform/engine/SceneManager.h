#pragma once
// Loading and unloading scenes. Loads requested during a frame happen at the end of that frame
// (after deferred destruction); loads requested between frames happen at the start of the next
// Tick. A single load first destroys every object of every loaded scene except those in the
// "DontDestroyOnLoad" scene, unloads those scenes, then builds the new one and makes it active.
// An additive load adds the scene beside the others. sceneLoaded fires after the new objects'
// Awake/OnEnable; their Start runs in the next start pass (the same frame's when the load ran at
// the start of a Tick). Main thread only.
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneSource.h"
#include "platform/engine/Signal.h"

#include <memory>
#include <string_view>

namespace kx::engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    // Format id of scene files (the "format" member).
    static constexpr std::string_view kSceneFormat = "kx.scene/1";

    // The application's scene list (build indices follow its order); replaces the previous one.
    static void SetBuiltInScenes(std::shared_ptr<BuiltInSceneSource> scenes);
    static const BuiltInSceneSource* builtInScenes();
    static int sceneCountInBuildSettings();
    // Further sources (e.g. scenes in loaded bundles), asked after the built-in scenes.
    static void AddSource(std::shared_ptr<SceneSource> source);
    static void RemoveSource(const std::shared_ptr<SceneSource>& source);

    // nullptr (error log) when no source has the scene. The operation finishes when the scene
    // is loaded, or with an error text when the file is unreadable or not a scene file.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame; nullptr (error log) when it is not
    // loaded or is the last loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view nameOrPath);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    // Loaded scenes only (not the "DontDestroyOnLoad" scene), in load order.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByPath(std::string_view path);
    static Scene GetSceneByBuildIndex(int buildIndex);

    static Signal<Scene, LoadSceneMode>& sceneLoaded();
    static Signal<Scene>& sceneUnloaded();
    static Signal<Scene, Scene>& activeSceneChanged();
};

} // namespace kx::engine
