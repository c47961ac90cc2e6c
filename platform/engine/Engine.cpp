#include "platform/engine/Engine.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RunAtLoad.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/detail/Resets.h"
#include "platform/engine/detail/TaskScheduler.h"
#include "platform/engine/detail/TimeState.h"
#include "platform/engine/detail/World.h"

#include <vector>

namespace kx::engine {

namespace {

struct Hook {
    int id;
    FrameStage stage;
    std::function<void()> fn;
};

struct FrameState {
    std::vector<std::unique_ptr<Hook>> hooks; // stable addresses: hooks may add hooks while running
    int lastHookId = 0;
    bool hooksRemoved = false;
    bool inFrame = false;
};

FrameState& Frame() {
    static FrameState* state = new FrameState();
    return *state;
}

void RunHooks(FrameStage stage) {
    auto& hooks = Frame().hooks;
    const std::size_t n = hooks.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hook* hook = hooks[i].get(); // removal during a frame only marks the hook
        if (hook->stage == stage && hook->id != 0) RunLogged(hook->fn);
    }
}

template <class F> void ForEachLiveBehaviour(F&& fn) {
    for (const Ref<Behaviour>& ref : detail::World::Get().LiveBehaviours())
        if (Behaviour* b = ref.Get(); b && !b->dying()) RunLogged([&] { fn(*b); });
}

} // namespace

// Behaviour's notice hooks are protected; this is the one place that calls them.
namespace detail {
struct Notices {
    static void Pause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
    static void Focus(Behaviour& b, bool focused) { b.OnApplicationFocus(focused); }
    static void LowMemory(Behaviour& b) { b.OnLowMemory(); }
    static void Quit(Behaviour& b) { b.OnApplicationQuit(); }
};
} // namespace detail

Engine::Engine() = default;

Engine& Engine::Instance() {
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::Reset() {
    MainThread::SetCurrent();
    detail::TaskScheduler::Get().Clear();
    detail::World::Get().Reset();
    detail::ResetScenes();
    MainThreadDispatcher::Clear();
    Frame().hooks.clear();
    Frame().inFrame = false;
    auto& time = detail::Times();
    time.timeScale = 1;
    time.targetFrameRate = -1;
    time.Restart(std::make_shared<RealClock>());
    detail::ResetApplication();
    detail::ResetScreenAndInput();
    detail::ResetPlayerPrefs();
    RunAtLoad::ResetForTests();
}

void Engine::SetClock(std::shared_ptr<Clock> clock) {
    KX_ASSERT_MAIN_THREAD();
    if (clock) detail::Times().Restart(std::move(clock));
}

const Clock& Engine::clock() const {
    return *detail::Times().clock;
}

bool Engine::inFrame() const {
    return Frame().inFrame;
}

void Engine::Tick() {
    KX_ASSERT_MAIN_THREAD();
    FrameState& frame = Frame();
    if (frame.inFrame) {
        Debug::LogError("Engine::Tick called from inside a frame");
        return;
    }
    frame.inFrame = true;
    auto& world = detail::World::Get();
    auto& tasks = detail::TaskScheduler::Get();

    detail::Times().BeginFrame();
    tasks.BeginFrame();
    RunAtLoad::RunAll();
    detail::ProcessSceneRequests();
    MainThreadDispatcher::RunPending();
    RunHooks(FrameStage::BeforeUpdate);
    world.StartPass();
    world.UpdatePass();
    tasks.RunFramePass();
    RunHooks(FrameStage::AfterUpdate);
    world.LateUpdatePass();
    RunHooks(FrameStage::AfterLateUpdate);
    tasks.RunEndOfFramePass();
    world.DestroyPending();
    detail::ProcessSceneRequests();
    RunHooks(FrameStage::EndOfFrame);

    world.EndFrame();
    if (frame.hooksRemoved) {
        std::erase_if(frame.hooks, [](const auto& h) { return h->id == 0; });
        frame.hooksRemoved = false;
    }
    frame.inFrame = false;
}

void Engine::SendApplicationPause(bool paused) {
    KX_ASSERT_MAIN_THREAD();
    ForEachLiveBehaviour([paused](Behaviour& b) { detail::Notices::Pause(b, paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    KX_ASSERT_MAIN_THREAD();
    ForEachLiveBehaviour([focused](Behaviour& b) { detail::Notices::Focus(b, focused); });
}

void Engine::SendLowMemory() {
    KX_ASSERT_MAIN_THREAD();
    Application::lowMemory().Emit();
    ForEachLiveBehaviour([](Behaviour& b) { detail::Notices::LowMemory(b); });
}

void Engine::Shutdown() {
    KX_ASSERT_MAIN_THREAD();
    Application::quitting().Emit();
    ForEachLiveBehaviour([](Behaviour& b) { detail::Notices::Quit(b); });
    detail::World::Get().DestroyAll();
    detail::TaskScheduler::Get().Clear();
    detail::World::Get().EndFrame();
    PlayerPrefs::Save();
    Application::shutdownEnded().Emit();
}

int Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    KX_ASSERT_MAIN_THREAD();
    FrameState& frame = Frame();
    frame.hooks.push_back(std::make_unique<Hook>(Hook{++frame.lastHookId, stage, std::move(hook)}));
    return frame.lastHookId;
}

void Engine::RemoveFrameHook(int id) {
    KX_ASSERT_MAIN_THREAD();
    FrameState& frame = Frame();
    for (auto& h : frame.hooks) {
        if (h->id != id) continue;
        if (frame.inFrame) {
            h->id = 0;
            frame.hooksRemoved = true;
        } else {
            std::erase_if(frame.hooks, [id](const auto& x) { return x->id == id; });
        }
        return;
    }
}

} // namespace kx::engine
