/*
 * Holds the registry of objects, the scenes with their root objects, and the lists that drive
 * Start, Update and LateUpdate, and decides when behaviours get their lifecycle hooks. Hooks may
 * create, disable or destroy objects in the middle of a walk, so walks use Ref snapshots or
 * indexes, and list entries are replaced by nullptr instead of being erased. Destruction runs
 * hooks, unlinks the objects and moves them to m_graveyard; their memory is released in EndFrame,
 * so code still on the stack can finish with them.
 */
#include "platform/engine/detail/World.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/TaskScheduler.h"

#include <algorithm>

namespace kx::engine::detail {

namespace {

// Lists a parent before its children. The result holds raw pointers, so callers whose hooks may
// destroy objects along the way turn it into Refs first.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i)
        CollectSubtree(*t.GetChild(i)->gameObject(), out);
}

template <class T> std::vector<Ref<T>> RefsOf(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}

} // namespace

World& World::Get() {
    // Never destroyed: hooks must not run during static destruction. Engine::Reset/Shutdown
    // release everything explicitly.
    static World* world = new World();
    return *world;
}

// The fixed handle is 1 and m_lastSceneHandle starts there, so this first unnamed scene gets 2. It
// gives objects a scene to belong to before one is loaded.
World::World() {
    m_dontDestroyOnLoad.handle = kDontDestroyOnLoadHandle;
    m_dontDestroyOnLoad.name = "DontDestroyOnLoad";
    m_activeScene = AddScene({}, {}, -1).handle;
}

Object* World::FindObject(int id) const {
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

SceneData* World::FindScene(int handle) {
    if (handle == kDontDestroyOnLoadHandle) return &m_dontDestroyOnLoad;
    for (auto& scene : m_scenes)
        if (scene->handle == handle) return scene.get();
    return nullptr;
}

// Scenes are held by unique_ptr, so the returned reference stays valid when m_scenes grows.
SceneData& World::AddScene(std::string name, std::string path, int buildIndex) {
    auto scene = std::make_unique<SceneData>();
    scene->handle = ++m_lastSceneHandle;
    scene->name = std::move(name);
    scene->path = std::move(path);
    scene->buildIndex = buildIndex;
    m_scenes.push_back(std::move(scene));
    return *m_scenes.back();
}

// Works on a copy of the roots because each DestroyNow removes its object from scene->roots.
void World::DestroySceneObjects(int handle) {
    SceneData* scene = FindScene(handle);
    if (!scene) return;
    for (const Ref<GameObject>& root : RefsOf(scene->roots))
        if (GameObject* go = root.Get()) DestroyNow(*go);
}

// Drops the record without touching its objects, so DestroySceneObjects belongs before it. The
// active scene must be changed before its record goes: SceneOf and AddRoot fall back to it without
// a null check.
void World::ForgetScene(int handle) {
    std::erase_if(m_scenes, [handle](const auto& s) { return s->handle == handle; });
}

// The scene handle is kept up to date on root objects, so the search climbs to the top of the tree
// first.
SceneData& World::SceneOf(const GameObject& object) {
    const Transform* t = &object.transform();
    while (t->parent())
        t = t->parent();
    SceneData* scene = FindScene(t->gameObject()->m_scene);
    return scene ? *scene : *FindScene(m_activeScene);
}

void World::AddRoot(GameObject& object, int sceneHandle) {
    SceneData* scene = FindScene(sceneHandle);
    if (!scene) scene = FindScene(m_activeScene);
    // Stores the handle of the scene really used, not the one asked for, so that RemoveRoot later
    // searches the right list.
    object.m_scene = scene->handle;
    scene->roots.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    if (SceneData* scene = FindScene(object.m_scene)) std::erase(scene->roots, &object);
}

GameObject* World::NewGameObject(std::string name, Transform* parent, int sceneHandle) {
    KX_ASSERT_MAIN_THREAD();
    auto* go = new GameObject(std::move(name));
    if (parent) {
        go->m_transform.m_parent = parent;
        parent->m_children.push_back(&go->m_transform);
    } else {
        AddRoot(*go, sceneHandle);
    }
    return go;
}

// On an inactive object, or while Awake is suspended, nothing happens here; ActivateTree gives the
// behaviour its Awake later.
void World::OnAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || awakeSuspended() || !component.gameObject()->activeInHierarchy()) return;
    Ref<Behaviour> alive(b);
    // Set before the hook, so that an activation change made inside Awake doesn't run Awake a
    // second time.
    b->m_awake = true;
    RunLogged([&] { b->Awake(); });
    if (alive && !b->m_dying) RefreshEnabled(*b);
}

// Compares the state in the whole hierarchy: switching on an object under an inactive parent goes
// from false to false and sends no hooks.
void World::OnActiveChanged(GameObject& root, bool wasActive) {
    bool active = root.activeInHierarchy();
    if (wasActive && !active) DeactivateTree(root);
    if (!wasActive && active) ActivateTree(root);
}

// Each behaviour gets Awake and OnEnable before the next one is looked at, parents before
// children. The checks are repeated per component because an earlier hook may have destroyed or
// deactivated what comes next.
void World::ActivateTree(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    for (const Ref<GameObject>& ref : RefsOf(objects)) {
        GameObject* go = ref.Get();
        if (!go || go->m_dying) continue;
        for (const Ref<Component>& cref : RefsOf(go->m_components)) {
            auto* b = dynamic_cast<Behaviour*>(cref.Get());
            if (!b || b->m_dying || !go->activeInHierarchy()) continue;
            if (!b->m_awake) {
                b->m_awake = true;
                RunLogged([&] { b->Awake(); });
                if (!cref || b->m_dying) continue;
            }
            RefreshEnabled(*b);
        }
    }
}

// Tasks stop here even for disabled behaviours. Disabling a behaviour alone goes through
// RefreshEnabled, which leaves its tasks running.
void World::DeactivateTree(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    for (const Ref<GameObject>& ref : RefsOf(objects)) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (const Ref<Component>& cref : RefsOf(go->m_components)) {
            auto* b = dynamic_cast<Behaviour*>(cref.Get());
            if (!b) continue;
            TaskScheduler::Get().StopAll(*b);
            // A hook run earlier in this walk may have activated the object again or already sent
            // OnDisable, hence both checks.
            if (cref && b->m_enableSent && !go->activeInHierarchy()) SendDisable(*b);
        }
    }
}

// Compares the wanted state with m_enableSent, so repeated calls send nothing new and OnEnable and
// OnDisable alternate.
void World::RefreshEnabled(Behaviour& b) {
    GameObject* go = b.gameObject();
    bool want = b.m_awake && b.m_enabled && !b.m_dying && !go->m_dying && go->activeInHierarchy();
    if (want && !b.m_enableSent) SendEnable(b);
    if (!want && b.m_enableSent) SendDisable(b);
}

// The flag and list positions are set before OnEnable runs, so a hook that disables its own
// behaviour finds them and gets a matching OnDisable.
void World::SendEnable(Behaviour& b) {
    b.m_enableSent = true;
    b.m_updateIndex = static_cast<int32_t>(m_updateList.size());
    m_updateList.push_back(&b);
    // SendDisable leaves the start entry in place, so a behaviour disabled and enabled again
    // before StartPass keeps its position and isn't queued twice.
    if (!b.m_started && b.m_startIndex < 0) {
        b.m_startIndex = static_cast<int32_t>(m_startList.size());
        m_startList.push_back(&b);
    }
    RunLogged([&] { b.OnEnable(); });
}

void World::SendDisable(Behaviour& b) {
    b.m_enableSent = false;
    if (b.m_updateIndex >= 0) {
        // Erasing would shift entries under a running pass and make the other stored indexes
        // wrong. Disabling index 2 of 5 leaves five entries, one of them null, until EndFrame.
        m_updateList[b.m_updateIndex] = nullptr;
        b.m_updateIndex = -1;
        ++m_updateHoles;
    }
    RunLogged([&] { b.OnDisable(); });
}

bool World::MayDestroy(Object& object) {
    KX_ASSERT_MAIN_THREAD();
    if (object.m_dying) return false;
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError(
            "Destroying the Transform component of a GameObject is not allowed; destroy the GameObject");
        return false;
    }
    return true;
}

void World::DestroyNow(Object& object) {
    if (!MayDestroy(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    } else {
        object.DestroyDetached();
    }
}

void World::DestroyLater(Object& object) {
    if (!MayDestroy(object)) return;
    // The object isn't marked dying yet, so it may be queued twice; once a game object or
    // component is destroyed, its second Ref yields null in DestroyPending.
    m_pendingDestroy.emplace_back(&object);
}

// Works in phases over the whole subtree: mark dying, OnDisable for all, OnDestroy for all,
// unlink, then bury. A child's OnDestroy therefore runs after every OnDisable in the subtree.
void World::DestroyGameObjectNow(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    // Marking everything first makes MayDestroy refuse these objects if a hook tries to destroy
    // one, which keeps the raw pointers in `objects` valid through the phases below.
    for (GameObject* go : objects) {
        go->m_dying = true;
        for (Component* c : go->m_components)
            c->m_dying = true;
    }
    // Walks components by index because a hook may add one and reallocate the vector.
    auto behaviours = [&](auto&& fn) {
        for (GameObject* go : objects)
            for (std::size_t i = 0; i < go->m_components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(go->m_components[i])) fn(*b);
    };
    behaviours([&](Behaviour& b) {
        TaskScheduler::Get().StopAll(b);
        if (b.m_enableSent) SendDisable(b);
    });
    behaviours([&](Behaviour& b) {
        // A behaviour that never had Awake, such as one on an object that was never active, gets
        // no OnDestroy either.
        if (b.m_awake) RunLogged([&] { b.OnDestroy(); });
        // A task started by a hook of a dying object is refused, but be safe against a restart.
        TaskScheduler::Get().StopAll(b);
        if (b.m_startIndex >= 0) {
            m_startList[b.m_startIndex] = nullptr;
            b.m_startIndex = -1;
        }
    });
    // Links inside the subtree stay as they are, since all of it goes together; the top object is
    // the one that something outside still points to.
    if (Transform* parent = root.m_transform.m_parent) {
        std::erase(parent->m_children, &root.m_transform);
        root.m_transform.m_parent = nullptr;
    } else {
        RemoveRoot(root);
    }
    for (GameObject* go : objects) {
        for (Component* c : go->m_components)
            Bury(*c);
        Bury(go->m_transform);
        Bury(*go);
        m_graveyard.emplace_back(go);
    }
}

void World::DestroyComponentNow(Component& component) {
    component.m_dying = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        TaskScheduler::Get().StopAll(*b);
        if (b->m_enableSent) SendDisable(*b);
        if (b->m_awake) RunLogged([&] { b->OnDestroy(); });
        TaskScheduler::Get().StopAll(*b);
        if (b->m_startIndex >= 0) {
            m_startList[b->m_startIndex] = nullptr;
            b->m_startIndex = -1;
        }
    }
    // A component of a dying object is marked dying with it and never gets here.
    std::erase(component.gameObject()->m_components, &component);
    Bury(component);
    m_graveyard.emplace_back(&component);
}

// From here on Refs and FindObject no longer find the object, though its memory remains until
// EndFrame empties the graveyard.
void World::Bury(Object& object) {
    object.m_anchor->object = nullptr;
    Unregister(object);
}

// The size is read on each round, so objects queued by hooks during this call are destroyed in it
// too.
void World::DestroyPending() {
    for (std::size_t i = 0; i < m_pendingDestroy.size(); ++i)
        if (Object* o = m_pendingDestroy[i].Get()) DestroyNow(*o);
    m_pendingDestroy.clear();
}

void World::DestroyAll() {
    m_pendingDestroy.clear();
    auto destroyRoots = [&](SceneData& scene) {
        for (const Ref<GameObject>& root : RefsOf(scene.roots))
            if (GameObject* go = root.Get()) DestroyNow(*go);
    };
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        destroyRoots(*m_scenes[i]);
    destroyRoots(m_dontDestroyOnLoad);
}

// Behaviours enabled by a Start hook are appended to m_startList and started in this same pass.
// One that is disabled when its turn comes is dropped, and SendEnable queues it again because
// m_startIndex is back at -1.
void World::StartPass() {
    for (std::size_t i = 0; i < m_startList.size(); ++i) {
        Behaviour* b = m_startList[i];
        if (!b) continue;
        m_startList[i] = nullptr;
        b->m_startIndex = -1;
        if (b->m_enableSent && !b->m_started && !b->m_dying) {
            b->m_started = true;
            RunLogged([&] { b->Start(); });
        }
    }
    m_startList.clear();
}

void World::UpdatePass() {
    // The count is fixed up front: with 3 entries, a fourth enabled by the first one's Update
    // isn't visited in this pass. Entries are still read one by one, since a hook may null a later
    // one.
    const std::size_t n = m_updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_updateList[i];
        if (b && b->m_started) RunLogged([b] { b->Update(); });
    }
}

void World::LateUpdatePass() {
    // Counted anew, so behaviours enabled during UpdatePass are in range, but m_started holds back
    // those whose Start hasn't run.
    const std::size_t n = m_updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_updateList[i];
        if (b && b->m_started) RunLogged([b] { b->LateUpdate(); });
    }
}

void World::EndFrame() {
    if (m_updateHoles > 0) {
        // Compacts in place: [A, null, C] becomes [A, C] and C's index goes from 2 to 1. The write
        // position never passes the read position, so no unread entry is overwritten.
        std::size_t out = 0;
        for (Behaviour* b : m_updateList) {
            if (!b) continue;
            b->m_updateIndex = static_cast<int32_t>(out);
            m_updateList[out++] = b;
        }
        m_updateList.resize(out);
        m_updateHoles = 0;
    }
    // Destructors may destroy further objects and refill m_graveyard, so batches are moved out and
    // freed until none are left.
    while (!m_graveyard.empty()) {
        auto dead = std::move(m_graveyard);
        m_graveyard.clear();
        dead.clear();
    }
}

std::vector<Ref<Behaviour>> World::LiveBehaviours() {
    std::vector<Ref<Behaviour>> live;
    ForEachGameObject(false, [&](GameObject& go) {
        for (Component* c : go.m_components)
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->m_awake && !b->m_dying) live.emplace_back(b);
        return false;
    });
    return live;
}

// DestroyAll needs the scenes to find their roots, and EndFrame must come after it to free what it
// buried.
void World::Reset() {
    DestroyAll();
    m_scenes.clear();
    m_startList.clear();
    EndFrame();
    m_updateList.clear();
    // m_lastSceneHandle isn't reset, so a handle kept from before the reset can't match the new
    // scene.
    m_activeScene = AddScene({}, {}, -1).handle;
}

namespace {
// Returns true as soon as the visitor does, which ends the whole walk. Checking activeSelf is
// enough below the start, because the walk doesn't enter the children of an inactive object.
bool Visit(GameObject& go, bool activeOnly, const std::function<bool(GameObject&)>& visit) {
    if (activeOnly && !go.activeSelf()) return false;
    if (visit(go)) return true;
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (Visit(*t.GetChild(i)->gameObject(), activeOnly, visit)) return true;
    return false;
}
} // namespace

// Visits loaded scenes in order and the DontDestroyOnLoad scene last, unless the visitor stops the
// walk earlier.
void ForEachGameObject(bool activeOnly, const std::function<bool(GameObject&)>& visit) {
    World& world = World::Get();
    auto scene = [&](SceneData& s) {
        for (std::size_t i = 0; i < s.roots.size(); ++i)
            if (Visit(*s.roots[i], activeOnly, visit)) return true;
        return false;
    };
    for (auto& s : world.loadedScenes())
        if (scene(*s)) return;
    scene(world.dontDestroyOnLoadScene());
}

void ForEachInSubtree(const GameObject& root, bool activeOnly,
                      const std::function<bool(GameObject&)>& visit) {
    auto& go = const_cast<GameObject&>(root);
    // Visit doesn't look at the ancestors of `root`, so their state is checked here.
    if (activeOnly && !go.activeInHierarchy()) return;
    Visit(go, activeOnly, visit);
}

} // namespace kx::engine::detail
