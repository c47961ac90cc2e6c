/*
 * Pins down when and in what order the engine calls the hooks of a Behaviour, how it treats hooks
 * that throw, and whom application notices reach. Probe components write short entries to one
 * shared journal; a test advances the engine with Frame() and compares the journal with an exact
 * list. TakeJournal() returns what was noted since the previous call, so a bare call to it
 * discards the entries made by set-up. Recorder entries have the form "object:hook", while the
 * other probes push plain text.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"

#include <functional>
#include <stdexcept>

namespace kx::engine::test {
namespace {

using Lifecycle = EngineTest;

// Calls a test-supplied function from a chosen hook.
class Scripted : public Behaviour {
public:
    // An empty function is skipped, so a test sets just the hooks it needs. Setting them after
    // AddComponent is early enough for Start and the updates, which wait for a frame.
    std::function<void(Scripted&)> onStart, onUpdate, onLateUpdate, onAwake;

protected:
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate(*this);
    }
};

TEST_F(Lifecycle, HooksRunInOrderAcrossEnableDisableAndDestroy) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    // On an active object Awake and OnEnable run inside AddComponent, before any frame; Start is
    // held until the first frame.
    EXPECT_EQ(TakeJournal(), (Events{"A:Awake", "A:OnEnable"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:Start", "A:Update", "A:LateUpdate"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:Update", "A:LateUpdate"}));

    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:OnDisable"}));
    // Enabling again repeats OnEnable but not Start, which runs once in the life of the component.
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:OnEnable", "A:Update", "A:LateUpdate"}));

    DestroyImmediate(a);
    // No frame lies between the call and this check, so both hooks must run inside
    // DestroyImmediate, with OnDisable first.
    EXPECT_EQ(TakeJournal(), (Events{"A:OnDisable", "A:OnDestroy"}));
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeAndDisabledBehaviourDefersStart) {
    GameObject* a = GameObject::Create("A");
    // The object has to be inactive before the component is added, or Awake would already run in
    // AddComponent.
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // Disabling a component that has not been enabled yet leaves no OnDisable entry.
    r->SetEnabled(false);
    Frame();
    EXPECT_TRUE(TakeJournal().empty());

    a->SetActive(true); // Awake even though disabled; no OnEnable
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:Awake"}));

    r->SetEnabled(true);
    Frame();
    // The first enabling releases the Start that was held back; Awake is not repeated.
    EXPECT_EQ(TakeJournal(), (Events{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndKeepsAnInactiveChildInactive) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    GameObject* sleeper = GameObject::Create("S");
    child->transform().SetParent(&parent->transform());
    sleeper->transform().SetParent(&parent->transform());
    // Switched off before it gets its Recorder, so that component is never awoken and no "S:"
    // entry shows up in any list below, not even on destruction.
    sleeper->SetActive(false);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    sleeper->AddComponent<Recorder>();
    Frame();
    TakeJournal();

    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Events{"P:OnDisable", "C:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and stays true; activeInHierarchy also depends on the
    // parents.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Events{"P:OnEnable", "C:OnEnable"}));
    EXPECT_FALSE(sleeper->activeInHierarchy());

    DestroyImmediate(parent); // disables everything first, then destroys what woke up
    // Both OnDisable calls come before the first OnDestroy, and the parent comes before the child
    // in each group.
    EXPECT_EQ(TakeJournal(), (Events{"P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrameAndThoseCreatedInStartStartAtOnce) {
    GameObject* spawner = GameObject::Create("Spawner");
    auto* s = spawner->AddComponent<Scripted>();
    s->onStart = [](Scripted&) { GameObject::Create("FromStart")->AddComponent<Recorder>(); };
    s->onUpdate = [](Scripted&) {
        // onUpdate runs every frame, so the lookup keeps the second frame from creating another
        // object.
        if (!GameObject::Find("FromUpdate")) GameObject::Create("FromUpdate")->AddComponent<Recorder>();
    };
    GameObject::Create("Old")->AddComponent<Recorder>();
    TakeJournal();

    // The spawner's Start creates FromStart, whose Awake and OnEnable run at once and so precede
    // Old:Start; its own Start joins the end of the running pass. FromUpdate appears during the
    // update pass, too late for Start, Update or LateUpdate in this frame.
    Frame();
    // The spawner comes first in both passes.
    EXPECT_EQ(TakeJournal(), (Events{"FromStart:Awake", "FromStart:OnEnable", "Old:Start", "FromStart:Start",
                                     "FromUpdate:Awake", "FromUpdate:OnEnable", "Old:Update",
                                     "FromStart:Update", "Old:LateUpdate", "FromStart:LateUpdate"}));
    Frame();
    // FromUpdate:Start precedes Old:Update although Old is the older object, because all pending
    // Starts run before the first Update.
    EXPECT_EQ(TakeJournal(),
              (Events{"FromUpdate:Start", "Old:Update", "FromStart:Update", "FromUpdate:Update",
                      "Old:LateUpdate", "FromStart:LateUpdate", "FromUpdate:LateUpdate"}));
}

// Notes destruction alone; a Recorder would mix its update entries into the list of frame steps.
class DestroyNoter : public Behaviour {
protected:
    void OnDestroy() override { Journal().push_back("OnDestroy"); }
};

TEST_F(Lifecycle, FrameStepsRunInTheDocumentedOrder) {
    // The closure keeps only the pointer, which is enough for string literals because they live as
    // long as the program.
    auto note = [](const char* what) { return [what] { Journal().push_back(what); }; };
    auto& engine = Engine::Instance();
    // The hooks are added in the reverse of the order their stages run in, so the expected list
    // cannot come from the order of registration.
    engine.AddFrameHook(FrameStage::EndOfFrame, note("hook EndOfFrame"));
    engine.AddFrameHook(FrameStage::AfterLateUpdate, note("hook AfterLateUpdate"));
    engine.AddFrameHook(FrameStage::AfterUpdate, note("hook AfterUpdate"));
    engine.AddFrameHook(FrameStage::BeforeUpdate, note("hook BeforeUpdate"));
    MainThreadDispatcher::Enqueue(note("dispatcher"));

    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<DestroyNoter>();
    auto* s = GameObject::Create("Go")->AddComponent<Scripted>();
    s->onStart = [](Scripted& self) {
        Journal().push_back("Start");
        // The coroutine lambda captures nothing: its closure is a temporary that is gone by the
        // time the task resumes, and captures would be read through it.
        self.StartTask([]() -> FrameTask {
            co_await WaitForEndOfFrame();
            Journal().push_back("end-of-frame task");
        }());
    };
    s->onUpdate = [](Scripted&) { Journal().push_back("Update"); };
    s->onLateUpdate = [doomed](Scripted&) {
        Journal().push_back("LateUpdate");
        // Destroy only schedules here. OnDestroy appears after the end-of-frame task and before
        // the EndOfFrame hook.
        Destroy(doomed);
    };
    // Started before the first frame, so "next frame" is the one run below, and the task resumes
    // between Update and the AfterUpdate hook.
    s->StartTask([]() -> FrameTask {
        co_await NextFrame();
        Journal().push_back("next-frame task");
    }());

    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"dispatcher", "hook BeforeUpdate", "Start", "Update", "next-frame task",
                                     "hook AfterUpdate", "LateUpdate", "hook AfterLateUpdate",
                                     "end-of-frame task", "OnDestroy", "hook EndOfFrame"}));
}

TEST_F(Lifecycle, DeferredDestructionHappensAfterEndOfFrameTasks) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Frame();
    TakeJournal();
    // The component is passed as a parameter because parameters are kept in the coroutine frame,
    // whereas a capture would die with the temporary closure.
    r->StartTask([](Recorder& self) -> FrameTask {
        co_await WaitForEndOfFrame();
        self.Note("end of frame");
    }(*r));
    // Although scheduled before the frame begins, destruction still leaves the object a full frame
    // of updates and its end-of-frame task.
    Destroy(go);
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Events{"A:Update", "A:LateUpdate", "A:end of frame", "A:OnDisable", "A:OnDestroy"}));
}

// Update throws in every frame; Awake throws only when the flag was set before the object woke up.
class Thrower : public Behaviour {
public:
    bool throwInAwake = false;

protected:
    void Awake() override {
        if (throwInAwake) throw std::runtime_error("awake failed");
    }
    void Update() override { throw std::logic_error("update failed"); }
};

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Recorder>();
    TakeJournal();
    Frame();
    EXPECT_EQ(TakeJournal(), (Events{"A:Start", "A:Update", "A:LateUpdate"}));
    auto exceptions = log.texts(LogType::Exception);
    // One frame means one failing Update, hence a single entry, worded as the type name without
    // its namespace and then the message.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], "logic_error: update failed");
    EXPECT_FALSE(log.entries().back().stackTrace.empty());
}

TEST_F(Lifecycle, AComponentWhoseAwakeThrowsIsStillAdded) {
    GameObject* go = GameObject::Create("T");
    // Keeps Awake back until the flag is set; on an active object it would run inside
    // AddComponent.
    go->SetActive(false);
    auto* t = go->AddComponent<Thrower>();
    t->throwInAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("awake failed", LogType::Exception));
    EXPECT_EQ(go->GetComponent<Thrower>(), t);
    // The failed Awake neither removes nor disables the component.
    EXPECT_TRUE(t->isActiveAndEnabled());
}

TEST_F(Lifecycle, ApplicationNoticesReachEveryAwakeBehaviourEnabledOrNot) {
    GameObject::Create("On")->AddComponent<Recorder>();
    GameObject::Create("Off")->AddComponent<Recorder>()->SetEnabled(false);
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Recorder>(); // never awoken
    TakeJournal();

    auto& engine = Engine::Instance();
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(false);
    int lowMemorySignals = 0;
    Application::lowMemory().Connect([&] { ++lowMemorySignals; });
    engine.SendLowMemory();
    // Each notice goes to all receivers before the next is sent, and a disabled but awake
    // component gets it too.
    EXPECT_EQ(TakeJournal(), (Events{"On:Pause(true)", "Off:Pause(true)", "On:Focus(false)",
                                     "Off:Focus(false)", "On:LowMemory", "Off:LowMemory"}));
    EXPECT_EQ(lowMemorySignals, 1);

    engine.Shutdown();
    // Quit reaches both objects before teardown starts. "Off" has no OnDisable because it was
    // already disabled, and "Asleep" has no entry at all because it was never awoken.
    EXPECT_EQ(TakeJournal(),
              (Events{"On:Quit", "Off:Quit", "On:OnDisable", "On:OnDestroy", "Off:OnDestroy"}));
    EXPECT_EQ(GameObject::Find("On"), nullptr);
}

} // namespace
} // namespace kx::engine::test
