/*
 * Checks the life of engine objects: when Destroy and DestroyImmediate take effect, what a Ref
 * reads afterwards, and how objects and components are found. Destroy waits for the end of the
 * frame, so tests call Frame() before they expect the object to be gone, while DestroyImmediate is
 * checked straight away. A Ref watches an object without keeping it alive, which lets a test ask
 * about it when the raw pointer may no longer be used.
 */
#include "EngineTestSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace kx::engine::test {
namespace {

using Objects = EngineTest;

// Empty on purpose: it serves as a distinct type to look up.
class Marker : public Behaviour {};

// Destroys its own object in the middle of Update and then reads a member, which works only if the
// engine delays freeing the memory.
class SelfDestroyer : public Behaviour {
protected:
    void Update() override {
        DestroyImmediate(gameObject());
        // Still inside the destroyed behaviour: its memory must stay valid until the frame ends.
        destroyedWhileRunning = destroyed();
    }

public:
    // Static, because the instance is gone by the time the test reads the result.
    static inline bool destroyedWhileRunning = false;
};

// An object outside the scene graph, freed by its owner (this list) when it is destroyed.
class Detached : public Object {
public:
    // This list is the sole owner; the Refs in the test do not keep entries alive.
    static inline std::vector<std::unique_ptr<Detached>> owned;
    static Detached* Make(std::string name) {
        // Uses plain new because the constructor is private and std::make_unique could not reach
        // it.
        owned.emplace_back(new Detached(std::move(name)));
        return owned.back().get();
    }
    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }

protected:
    void DestroyDetached() override {
        // Erasing the entry deletes this very object, so nothing may touch its members after this
        // line.
        std::erase_if(owned, [this](const auto& object) { return object.get() == this; });
    }

private:
    explicit Detached(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
};

// An object kind that cannot be destroyed.
class Plain : public Object {
public:
    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }

private:
    std::string m_name = "plain";
};

TEST_F(Objects, OtherObjectKindsAreDestroyedThroughTheirOwner) {
    Ref<Object> later(Detached::Make("later"));
    Ref<Object> now(Detached::Make("now"));
    Destroy(later.Get());
    Destroy(later.Get()); // twice in one frame: freed once
    // Takes effect at once, while "later", destroyed earlier but with Destroy, is still there
    // until the frame ends.
    DestroyImmediate(now.Get());
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    Frame();
    EXPECT_FALSE(later);
    EXPECT_TRUE(Detached::owned.empty());

    // Lives on the stack and does not override DestroyDetached, so both calls must leave it alone
    // and not even mark it as dying.
    Plain plain;
    Ref<Object> kept(&plain);
    Destroy(&plain);
    DestroyImmediate(&plain);
    Frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(plain.dying());
}

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenReadNull) {
    GameObject* go = GameObject::Create("Doomed");
    go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> component(go->GetComponent<Recorder>());
    // Read now, since the object may not be touched once it has been destroyed.
    const int id = go->GetInstanceID();
    Frame();
    TakeJournal();

    Destroy(go);
    EXPECT_EQ(ref.Get(), go); // still there until the frame ends
    // A scheduled object can still be found by name until the frame ends.
    EXPECT_EQ(GameObject::Find("Doomed"), go);
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Events{"Doomed:Update", "Doomed:LateUpdate", "Doomed:OnDisable", "Doomed:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(component, nullptr);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    EXPECT_EQ(Object::FindByInstanceID(id), nullptr);
    // Going through a dead Ref throws instead of reading freed memory.
    EXPECT_THROW((void)ref->name(), MissingReferenceException);
}

TEST_F(Objects, DestroyImmediateAndDestroyingAComponentOnly) {
    GameObject* go = GameObject::Create("Go");
    auto* a = go->AddComponent<Recorder>();
    go->AddComponent<Marker>();
    Ref<Recorder> ra(a);

    // Destroying one component leaves the object and its other components in place.
    Destroy(a);
    EXPECT_EQ(go->GetComponent<Recorder>(), a);
    Frame();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
    EXPECT_FALSE(ra);

    Ref<GameObject> rgo(go);
    Ref<Marker> rm(go->GetComponent<Marker>());
    DestroyImmediate(go);
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rm);
    DestroyImmediate(nullptr); // ignored
    // Both forms accept null and do nothing.
    Destroy(nullptr);
}

TEST_F(Objects, TheTransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::Create("Go");
    Destroy(&go->transform());
    DestroyImmediate(&go->transform());
    Frame();
    EXPECT_FALSE(Ref<GameObject>(go) == nullptr);
    // One error for each of the two refused calls; the object itself survives.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(Objects, ABehaviourMayDestroyItsOwnObjectFromItsUpdate) {
    GameObject::Create("Self")->AddComponent<SelfDestroyer>();
    Frame();
    EXPECT_EQ(GameObject::Find("Self"), nullptr);
    EXPECT_TRUE(SelfDestroyer::destroyedWhileRunning);
    // One more frame after the memory may be freed, so a stale entry for the behaviour would be
    // called here.
    Frame();
}

TEST_F(Objects, DestroyingAParentDestroysItsChildrenAndDetachesIt) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    GameObject* grandChild = GameObject::Create("GrandChild");
    child->transform().SetParent(&parent->transform());
    grandChild->transform().SetParent(&child->transform());
    Ref<GameObject> rg(grandChild);
    // Destroys the middle of a three-level chain: the grandchild goes with it and the parent loses
    // its only child.
    DestroyImmediate(child);
    EXPECT_FALSE(rg);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Objects, FindSearchesActiveObjectsByNameAndPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform().SetParent(&root->transform());
    b->transform().SetParent(&a->transform());
    // A bare name matches at any depth, whereas a name with a slash is followed as a path from a
    // root; a leading slash changes nothing.
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    EXPECT_EQ(GameObject::Find("/Root/A"), a);
    EXPECT_EQ(GameObject::Find("A/B"), nullptr); // a path starts at a root object
    EXPECT_EQ(root->transform().Find("A/B"), &b->transform());
    EXPECT_EQ(root->transform().Find("A/C"), nullptr);

    a->SetActive(false);
    // B is still switched on itself, but its inactive parent hides it from both kinds of global
    // search.
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/A/B"), nullptr);
    EXPECT_EQ(root->transform().Find("A/B"), &b->transform()); // relative lookup includes inactive children
}

TEST_F(Objects, ComponentsAreFoundByTypeInObjectsChildrenAndTheWholeScene) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    auto* marker = child->AddComponent<Marker>();
    // GetComponent looks only at the object itself, not at its children.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
    // The search upwards begins with the object itself, so it returns the child's own Transform
    // and not the root's.
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->transform());
    EXPECT_EQ(FindObjectOfType<Marker>(), marker);
    EXPECT_EQ(root->GetComponent("Transform"), &root->transform());
    // The root has only its Transform, which does not count as a Behaviour.
    EXPECT_EQ(root->GetComponent<Behaviour>(), nullptr);

    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    // The argument true includes inactive children.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    // Removal works at once: the second call finds nothing left and returns false.
    EXPECT_TRUE(child->RemoveComponent<Marker>());
    EXPECT_FALSE(child->RemoveComponent<Marker>());
}

TEST_F(Objects, DontDestroyOnLoadMovesRootObjectsOnly) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&keeper->transform());
    // Refused with a warning because the object has a parent; the whole tree stays in the active
    // scene.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains("DontDestroyOnLoad only works for root GameObjects", LogType::Warning));
    EXPECT_EQ(keeper->scene(), SceneManager::GetActiveScene());

    // Passing a component moves its object, and the child follows its root.
    DontDestroyOnLoad(keeper->AddComponent<Marker>());
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(GameObject::Find("Keeper/Child"), child);
}

TEST_F(Objects, InstanceIdsAreUniqueAndFindTheirObject) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    // A Transform has an id of its own, separate from its object's.
    EXPECT_NE(a->GetInstanceID(), a->transform().GetInstanceID());
    EXPECT_EQ(Object::FindByInstanceID(b->GetInstanceID()), b);
}

} // namespace
} // namespace kx::engine::test
