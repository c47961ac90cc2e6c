#pragma once
// The engine's object state: live objects, scenes, the per-frame behaviour lists and the
// lifecycle rules (activation, enabling, destruction). Internal to platform/engine.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunLogged.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx::engine::detail {

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::vector<GameObject*> roots;
};

class World {
public:
    static World& Get();

    // Object ids
    int NextInstanceId() { return ++m_lastInstanceId; }
    void Register(Object& object) { m_objects[object.GetInstanceID()] = &object; }
    void Unregister(const Object& object) { m_objects.erase(object.GetInstanceID()); }
    Object* FindObject(int id) const;

    // Scenes. The "DontDestroyOnLoad" scene is not in loadedScenes().
    static constexpr int kDontDestroyOnLoadHandle = 1;
    SceneData* FindScene(int handle);
    SceneData& dontDestroyOnLoadScene() { return m_dontDestroyOnLoad; }
    std::vector<std::unique_ptr<SceneData>>& loadedScenes() { return m_scenes; }
    SceneData& AddScene(std::string name, std::string path, int buildIndex);
    // Destroys the scene's objects now (the scene stays, empty).
    void DestroySceneObjects(int handle);
    void ForgetScene(int handle);
    int activeScene() const { return m_activeScene; }
    void SetActiveScene(int handle) { m_activeScene = handle; }
    SceneData& SceneOf(const GameObject& object);
    void AddRoot(GameObject& object, int sceneHandle);
    void RemoveRoot(GameObject& object);

    // Objects
    GameObject* NewGameObject(std::string name, Transform* parent, int sceneHandle);
    // While suspended, new components do not get Awake/OnEnable (tree building sets fields first).
    void SuspendAwake() { ++m_awakeSuspended; }
    void ResumeAwake() { --m_awakeSuspended; }
    bool awakeSuspended() const { return m_awakeSuspended > 0; }

    // Lifecycle
    void OnAttached(Component& component);
    void OnActiveChanged(GameObject& root, bool wasActive);
    void RefreshEnabled(Behaviour& behaviour);
    void DestroyNow(Object& object);
    void DestroyLater(Object& object);
    void DestroyPending();
    void DestroyAll();

    // Frame passes
    void StartPass();
    void UpdatePass();
    void LateUpdatePass();
    // Compacts the behaviour lists and frees destroyed objects; call only outside hooks.
    void EndFrame();

    // Every behaviour whose Awake ran and that is not dying, in scene order.
    std::vector<Ref<Behaviour>> LiveBehaviours();
    void Reset();

private:
    World();
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void SendEnable(Behaviour& b);
    void SendDisable(Behaviour& b);
    // False, with an error logged for a Transform, when the object is already dying or may not be
    // destroyed on its own.
    bool MayDestroy(Object& object);
    void DestroyGameObjectNow(GameObject& root);
    void DestroyComponentNow(Component& component);
    void Bury(Object& object);

    int m_lastInstanceId = 0;
    std::unordered_map<int, Object*> m_objects;

    SceneData m_dontDestroyOnLoad;
    std::vector<std::unique_ptr<SceneData>> m_scenes;
    int m_activeScene = 0;
    int m_lastSceneHandle = kDontDestroyOnLoadHandle;

    int m_awakeSuspended = 0;
    std::vector<Behaviour*> m_updateList; // active and enabled behaviours; nullptr holes
    std::size_t m_updateHoles = 0;
    std::vector<Behaviour*> m_startList; // waiting for Start; nullptr holes
    std::vector<Ref<Object>> m_pendingDestroy;
    std::vector<std::unique_ptr<Object>> m_graveyard;
};

} // namespace kx::engine::detail
