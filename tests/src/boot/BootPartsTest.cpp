// Main's creation settings, GameManager's hooks, the facade's start, the named managers and
// Startup's short names.
#include "tests/src/boot/BootFixture.h"

#include "platform/crashagent/CrashAgent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/Dispatcher.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/NetworkManager.h"
#include "platform/kelp/UIContentScaler.h"
#include "src/boot/AppSettings.h"
#include "src/boot/AppView.h"
#include "src/boot/BootHooks.h"
#include "src/boot/GameManager.h"
#include "src/boot/InstanceManager.h"
#include "src/boot/Main.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/StartUpCommand.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/resources/ResourceManager.h"
#include "src/boot/Startup.h"
#include "src/content/Versions.h"
#include "src/net/Event.h"
#include "src/net/UrlManager.h"
#include "src/ui/ExUIPackage.h"

#include <cstdlib>
#include <filesystem>

namespace kx::test {
namespace {

using BootParts = BootFixture;
using crashagent::CrashAgent;
using framework::AppFacade;

TEST_F(BootParts, MainAppliesTheApplicationSettingsAtCreation) {
    AppSettings::Set(AppSettings::kCrashReportAppId, "kx-demo-42");
    ExUIPackage::m_loadersById["pkg"] = true;
    engine::Debug::SetConsoleEcho(true);
    engine::GameObject* manager = engine::GameObject::Create("GameManager");
    manager->AddComponent<Main>();

    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(kelp::UIContentScaler::designResolutionX(), 1080);
    EXPECT_EQ(kelp::UIContentScaler::designResolutionY(), 1920);
    EXPECT_TRUE(ExUIPackage::m_loadersById.empty());
    engine::Transform* runloop = manager->transform().Find("Runloop");
    ASSERT_NE(runloop, nullptr);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_FALSE(CrashAgent::debugMode());
    EXPECT_FALSE(engine::Debug::consoleEcho());
    EXPECT_EQ(CrashAgent::autoReportLogLevel(), crashagent::LogSeverity::LogError);
    EXPECT_EQ(CrashAgent::appId(), "kx-demo-42");
    EXPECT_TRUE(CrashAgent::exceptionHandlerEnabled());

    engine::Debug::LogError("something broke");
    ASSERT_EQ(CrashAgent::reportCount(), 1u);
    EXPECT_EQ(CrashAgent::Reports()[0].reason, "something broke");
    // The log still reaches its listeners with the console quiet.
    EXPECT_TRUE(log->Contains("something broke", engine::LogType::Error));
}

TEST_F(BootParts, TheConsoleSettingKeepsTheEngineLogOnTheConsole) {
    AppSettings::Set(AppSettings::kLogConsole, "True");
    engine::GameObject::Create("GameManager")->AddComponent<Main>();
    EXPECT_TRUE(engine::Debug::consoleEcho());
    engine::Debug::SetConsoleEcho(false);
    EXPECT_FALSE(CrashAgent::initialized()); // no application id was set
}

TEST_F(BootParts, TheStartUpCommandRegistersTheManagersInTheirFixedOrder) {
    std::vector<std::string> slots;
    for (const auto& slot : StartUpCommand::ManagerSlots())
        slots.emplace_back(slot.name);
    EXPECT_EQ(slots, (std::vector<std::string>{"LevelManager", "Url", "LuaManager", "SoundManager",
                                               "TimeManager", "NetworkManager", "ResourceManager",
                                               "ThreadManager", "ObjectPoolManager", "GameManager",
                                               "BattleObjectManager", "AlarmClock", "DebugManager"}));

    // A manager registered before keeps its place and its object.
    UrlManager* url = InstanceManager::Url();
    engine::GameObject* generator = engine::GameObject::Create("GlobalGenerator");
    StartUpCommand::StartUp();
    EXPECT_FALSE(AppFacade::Instance().HasCommand(StartUpCommand::kName));
    EXPECT_EQ(AppFacade::Instance().GetManager("Url"), url);
    std::vector<std::string> expected;
    for (const auto& slot : StartUpCommand::ManagerSlots())
        if (slot.add && slot.name != "Url") expected.emplace_back(slot.name);
    expected.insert(expected.begin(), "Url");
    EXPECT_EQ(AppFacade::Instance().ManagerNames(), expected);
    EXPECT_NE(generator->GetComponent<AppView>(), nullptr);
    EXPECT_NE(AppFacade::Instance().GetManager<ResourceManager>(), nullptr);
    EXPECT_NE(AppFacade::Instance().GetManager<ObjectPoolManager>(), nullptr);
    for (const std::string& name : AppFacade::Instance().ManagerNames())
        EXPECT_EQ(AppFacade::Instance().GetManager(name)->gameObject()->name(), "GameManager") << name;

    // The socket command takes the network manager's events.
    framework::NetworkManager::AddEvent(7, "abc");
    Frame();
    EXPECT_TRUE(log->Contains("SocketCommand: socket event 7 (3 bytes)"));
}

TEST_F(BootParts, NamedManagersAreMadeOnceAndThenFound) {
    UrlManager* url = InstanceManager::Url();
    framework::LuaManager* lua = InstanceManager::Lua();
    framework::Dispatcher* dispatcher = InstanceManager::Dispatcher();
    ASSERT_TRUE(url && lua && dispatcher);
    EXPECT_EQ(InstanceManager::Url(), url);
    EXPECT_EQ(InstanceManager::Lua(), lua);
    EXPECT_EQ(InstanceManager::Dispatcher(), dispatcher);
    EXPECT_EQ(AppFacade::Instance().GetManager("Url"), url);
    EXPECT_EQ(AppFacade::Instance().GetManager("LuaManager"), lua);
    EXPECT_EQ(AppFacade::Instance().GetManager("MainThreadDispatcher"), dispatcher);
}

TEST_F(BootParts, GameManagerForwardsTheLifetimeNoticesAndClosesTheLuaHost) {
    framework::LuaManager* host = InstanceManager::Lua();
    host->DoString(R"(
        calls = {}
        function OnApplicationPause(paused) calls[#calls + 1] = "pause:" .. tostring(paused) end
        function OnLowMemoryWarning() calls[#calls + 1] = "low" end
        function Calls() return table.concat(calls, ",") end)");
    auto* gm = AppFacade::Instance().AddManager<GameManager>();
    std::vector<std::string> native;
    gm->onApplicationPauseCallback = [&](bool p) { native.push_back(p ? "pause" : "resume"); };
    gm->onApplicationQuitCallback = [&] { native.push_back("quit"); };

    engine::Engine::Instance().SendApplicationPause(true);
    engine::Engine::Instance().SendApplicationPause(false);
    engine::Engine::Instance().SendLowMemory();
    EXPECT_EQ(host->CallFunction<std::string>("Calls"), "pause:true,pause:false,low");
    EXPECT_EQ(native, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(LinesStartingWith({"OnApplicationPause"}).size(), 2u);

    // A script error is logged and goes no further.
    host->DoString("function OnApplicationPause() error('pause failed') end");
    engine::Engine::Instance().SendApplicationPause(true);
    EXPECT_TRUE(log->Contains("pause failed", engine::LogType::Exception));

    EXPECT_FALSE(log->Contains("OnApplicationQuit"));
    engine::Engine::Instance().Shutdown();
    EXPECT_EQ(native.back(), "quit");
    EXPECT_TRUE(log->Contains("OnApplicationQuit"));
    EXPECT_TRUE(log->Contains("~GameManager was destroyed"));
}

TEST_F(BootParts, GameManagerDestructionClosesTheLuaHostThatLivesOn) {
    framework::LuaManager* host = InstanceManager::Lua();
    auto* gm = AppFacade::Instance().AddManager<GameManager>();
    ASSERT_NE(host->state(), nullptr);
    engine::DestroyImmediate(gm);
    EXPECT_EQ(host->state(), nullptr);
    EXPECT_TRUE(log->Contains("~GameManager was destroyed"));
    engine::Engine::Instance().SendLowMemory(); // unsubscribed: nothing to call
}

TEST_F(BootParts, UIPackageBookkeepingIsClearedAtQuitOnlyInTheEditor) {
    for (auto [platform, cleared] : {std::pair{engine::RuntimePlatform::WindowsEditor, true},
                                     std::pair{engine::RuntimePlatform::Android, false}}) {
        ResetEngine();
        engine::Application::SetPlatform(platform);
        AppFacade::Instance().AddManager<GameManager>();
        ExUIPackage::m_loadersById["pkg"] = true;
        engine::Engine::Instance().Shutdown();
        EXPECT_EQ(ExUIPackage::m_loadersById.empty(), cleared) << engine::ToString(platform);
        ExUIPackage::ClearAllData();
    }
}

struct InFinish : EventReceiver {
    int calls = 0;
    void OnFinish() { ++calls; }
    const EventMethodTable& GetEventMethods() const override {
        static const EventMethodTable table = EventMethodTable().Add("OnFinish", &InFinish::OnFinish);
        return table;
    }
};

TEST_F(BootParts, CheckUpdateRunsTheResourceEventAtOnce) {
    InFinish receiver;
    ASSERT_TRUE(Event::registerIn("onResourceInitFinish", &receiver, "OnFinish"));
    Main* main = engine::GameObject::Create("GameManager")->AddComponent<Main>();
    main->CheckUpdate();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(log->Contains("===---333 CheckUpdate  Main onResourceInitFinish"));
}

TEST_F(BootParts, PackagedFilesAreFoundInsideTheApplicationPackage) {
    WriteText(root / "pkg" / "assets" / "gameconfig.json",
              R"({"gameKey": "101_2", "gameUrl": "http://cfg/"})");
    WriteText(root / "pkg" / "assets" / "Splash.png", "png");
    const std::filesystem::path package = root / "app.apk";
    ASSERT_EQ(
        std::system(("cd '" + (root / "pkg").string() + "' && zip -qr '" + package.string() + "' .").c_str()),
        0);
    engine::Application::SetDataPath(package.string());
    const std::string assets = "jar:file://" + package.string() + "!/assets";
    engine::Application::SetStreamingAssetsPath(assets);
    InstallBootHooks();

    EXPECT_TRUE(PackagedFileSearch::IsPackaged(assets + "/Splash.png"));
    EXPECT_TRUE(PackagedFileSearch::Exists(assets + "/Splash.png"));
    EXPECT_FALSE(PackagedFileSearch::Exists(assets + "/Logo.png"));
    EXPECT_EQ(PackagedFileSearch::ReadAllText(assets + "/Splash.png"), "png");
    // Files outside the streaming assets are ordinary files.
    WriteText(data() / "note.txt", "n");
    EXPECT_FALSE(PackagedFileSearch::IsPackaged((data() / "note.txt").string()));
    EXPECT_EQ(PackagedFileSearch::ReadAllText((data() / "note.txt").string()), "n");
    EXPECT_FALSE(PackagedFileSearch::Exists((data() / "none.txt").string()));

    // The game configuration comes out of the package the same way.
    UrlManager* url = InstanceManager::Url();
    EXPECT_EQ(url->GetGameUrl(), "http://cfg/");
    EXPECT_TRUE(url->IsOutPackage());
}

struct ShortNameCase {
    std::vector<std::string> keys;
    const char* path;
    const char* byName;
    const char* withoutExtension;
};

TEST(StartupShortNames, AreTheFileNameOfPathsThatHoldAKey) {
    const ShortNameCase cases[] = {
        {{"Scenes", "Prefabs"}, "Assets/Prefabs/UI/Login.prefab", "Login.prefab", "Login"},
        {{"Scenes", "Prefabs"}, "Assets/Scenes/ScLogin.scene", "ScLogin.scene", "ScLogin"},
        {{"Scenes", "Prefabs"}, "Assets/ResSource/Main.lua.txt", "", ""},
        {{}, "Assets/Scenes/ScLogin.scene", "", ""},
        {{"Res"}, "Assets/ResSource/Main.lua.txt", "Main.lua.txt", "Main.lua"},
    };
    for (const ShortNameCase& c : cases) {
        Startup startup;
        startup.keys = c.keys;
        EXPECT_EQ(startup.LoadByName(c.path), c.byName) << c.path;
        EXPECT_EQ(startup.LoadByNameWithoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST_F(BootParts, TheLoadModeChoosesTheShortNameRuleOfTheRegistry) {
    for (auto [mode, expected] :
         {std::pair{0, "ScLogin.scene"}, std::pair{1, "ScLogin"}, std::pair{2, "(none)"}}) {
        ResetEngine();
        Versions::customLoadPath = nullptr;
        StartBoot(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": [],
            "loadMode": )" +
                  std::to_string(mode) + "}}]}]");
        const std::string named =
            Versions::customLoadPath ? Versions::customLoadPath("Assets/Scenes/ScLogin.scene") : "(none)";
        EXPECT_EQ(named, expected) << mode;
    }
    // The rule names nothing once its Startup is gone.
    ResetEngine();
    StartBoot(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": []}}]}])");
    engine::DestroyImmediate(engine::GameObject::Find("Startup"));
    EXPECT_EQ(Versions::customLoadPath("Assets/Scenes/ScLogin.scene"), "");
}

} // namespace
} // namespace kx::test
