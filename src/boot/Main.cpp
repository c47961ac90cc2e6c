/*
 * Carries the application from its first settings to the login scene. Awake sets up the screen,
 * the toolkit, input and crash reports; GameStartUp then shows the health notice and starts a
 * timer. When the timer ends, AfterNotice removes the notice, runs StartUpCommand and starts
 * loading the login scene. DownLoadFinish is a separate route that starts the Lua host itself and
 * waits for the notice's finished flag, which the timed route does not look at.
 */
#include "src/boot/Main.h"

#include "platform/crashagent/CrashAgent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/content/BundleFormat.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/Toolkit.h"
#include "platform/kelp/UIContentScaler.h"
#include "src/boot/AppConst.h"
#include "src/boot/AppSettings.h"
#include "src/boot/InstanceManager.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/StartUpCommand.h"
#include "src/boot/TestFunc.h"
#include "src/content/Download.h"
#include "src/content/TransportPolicy.h"
#include "src/net/Event.h"
#include "src/scenes/LevelManager.h"
#include "src/scenes/Scene.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/scriptbridge/Util.h"
#include "src/sdk/Runloop.h"
#include "src/sdk/SdkComponents.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/startup/HealthTipsView.h"
#include "src/ui/startup/TipCenter.h"

#include <cmath>
#include <cstdlib>

namespace kx {

namespace {

// Shared by AfterNotice, DownLoadFinish and CheckUpdate, so that the three fire exactly the same
// event name.
constexpr const char* kResourceInitFinish = "onResourceInitFinish";

} // namespace

void Main::Awake() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    kelp::Toolkit::Install();
    kelp::UIContentScaler::SetDesignResolution(kDesignWidth, kDesignHeight);
    ExUIPackage::ClearAllData();
    Runloop::Instance();
    engine::Input::SetMultiTouchEnabled(false);
    ConfigureCrashReports();
}

// The debug mode, report level and directory are set before InitWithAppId, and the exception
// handler is enabled last, once the agent has its id.
void Main::ConfigureCrashReports() {
    using crashagent::CrashAgent;
    CrashAgent::ConfigDebugMode(false);
    // The console echo goes; the log itself stays, the log file needs every message.
    engine::Debug::SetConsoleEcho(AppSettings::GetBool(AppSettings::kLogConsole));
    CrashAgent::ConfigAutoReportLogLevel(crashagent::LogSeverity::LogError);
    CrashAgent::SetReportDirectory(engine::Application::persistentDataPath() + "/CrashReports");
    // With crashreport.appid unset, Get falls back to an empty text and the agent is started with
    // an empty id.
    CrashAgent::InitWithAppId(AppSettings::Get(AppSettings::kCrashReportAppId));
    CrashAgent::EnableExceptionHandler();
}

void Main::GameStartUp() {
    engine::Time::SetTargetFrameRate(AppConst::GameFrameRate);
    TipCenter::Instance().InitTips();
    // Looked up once because the view and the timer must agree: with the splash file present the
    // notice includes it and AfterNotice comes after 3.0 seconds, otherwise after 1.5.
    const bool splash = PackagedFileSearch::Exists(engine::Application::streamingAssetsPath() + "/" +
                                                   std::string(kSplashFile));

    // Reuses the host object and its view when they exist, so a second call does not stack another
    // notice on the screen.
    engine::GameObject* viewObject = _startUpViewGO.Get();
    if (!viewObject) {
        viewObject = engine::GameObject::Create("StartUpViewGO");
        _startUpViewGO = viewObject;
    }
    HealthTipsView* view = viewObject->GetComponent<HealthTipsView>();
    if (!view) view = viewObject->AddComponent<HealthTipsView>();

    // Both callbacks run later and hold a Ref, tested before use, so they do nothing if Main has
    // been destroyed by then.
    engine::Ref<Main> self(this);
    view->StartHealth(
        [self] {
            if (self) self->_bhealthTips = true;
        },
        splash);
    StartTask(DelayAction(
        [self] {
            if (self) self->AfterNotice();
        },
        splash ? kSplashAndNoticeSeconds : kNoticeSeconds));
}

// Takes the action by value because the coroutine outlives the caller's statement; a reference to
// the caller's temporary would dangle after the first wait.
engine::FrameTask Main::DelayAction(std::function<void()> action, float delayTime) {
    co_await engine::WaitForSecondsRealtime(delayTime);
    if (action) action();
}

void Main::AfterNotice() {
    TestFunc::LogCost("show StartHealthTips");
    // Removes just the view component. The object that carried it stays until the login scene has
    // loaded, when LoadNextScene destroys it.
    if (engine::GameObject* viewObject = _startUpViewGO.Get())
        if (HealthTipsView* view = viewObject->GetComponent<HealthTipsView>()) engine::Destroy(view);
    StartTask(InitGameConfig());
    Event::fireIn(kResourceInitFinish);
    StartTask(LoadNextScene());
}

engine::FrameTask Main::InitGameConfig() {
    TestFunc::LogCost("StartUp before");
    StartUpCommand::StartUp();
    TestFunc::LogCost("StartUp after");
    // The wait also makes this function a coroutine; without a co_await it would be a plain
    // function that returns no task.
    co_await engine::NextFrame();
}

// Loads kLoginScene with the engine's scene suffix added. The notice's host object is destroyed in
// the loaded callback, not before, and the reference is cleared so that a later GameStartUp
// creates a fresh one.
engine::FrameTask Main::LoadNextScene() {
    TestFunc::LogCost("LoadNextScene before");
    engine::Ref<Main> self(this);
    auto scene = Scene::LoadAsync(
        std::string(kLoginScene) + std::string(engine::kSceneSuffix),
        [self](Scene&) {
            if (!self) return;
            if (engine::GameObject* viewObject = self->_startUpViewGO.Get()) engine::Destroy(viewObject);
            self->_startUpViewGO = nullptr;
            TestFunc::LogCost("GlobalFunc GoToLoginUI");
        },
        false);
    co_await scene;
}

// Starts the Lua host with ScriptEntries::Startup, then fires the event, with a frame's wait
// around each step.
engine::FrameTask Main::DownLoadFinish() {
    co_await engine::NextFrame();
    TestFunc::LogCost("Lua.InitStart before");
    if (framework::LuaManager* host = InstanceManager::Lua())
        host->InitStart(false, ScriptEntries::Startup);
    TestFunc::LogCost("Lua.InitStart after");
    co_await engine::NextFrame();
    Event::fireIn(kResourceInitFinish);
    co_await engine::NextFrame();
    TestFunc::LogCost("wait _bhealthTips before");
    // Passes at once if the notice has already ended. The flag is set by the callback given to
    // StartHealth, so GameStartUp must have run for this wait to end.
    co_await engine::WaitUntil([this] { return _bhealthTips; });
    TestFunc::LogCost("wait _bhealthTips after");
    StartTask(LoadNextScene());
}

void Main::CheckUpdate() {
    engine::Debug::Log("===---333 CheckUpdate  Main onResourceInitFinish");
    Event::fireIn(kResourceInitFinish);
    Event::processInEvents();
}

// Maps other than 2 are ignored. The window is requested before UnDoLoading is called, and
// LevelManager is looked up without being created.
void Main::onSceneInitFinish(int32_t mapID) {
    if (mapID != 2) return;
    Util::Call(ScriptEntries::ShowWnd, ScriptEntries::kWndBattleMain);
    if (auto* levels = framework::AppFacade::Instance().GetManager<LevelManager>()) levels->UnDoLoading();
}

} // namespace kx
