// Where the boot meets the scripts: the Lua host's start and restart, the scene-ready call and
// the bound members.
#include "tests/src/boot/BootFixture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/boot/AppConst.h"
#include "src/boot/BootHooks.h"
#include "src/boot/GameManager.h"
#include "src/boot/InstanceManager.h"
#include "src/boot/Main.h"
#include "src/scenes/LevelManager.h"
#include "src/ui/startup/DownloadView.h"

namespace kx::test {
namespace {

using framework::AppFacade;

// Scripts that write down every call the shell makes into them.
constexpr const char* kMainScript = R"(
calls = {}
local function note(text) calls[#calls + 1] = text end
function Main() note("Main") end
function UpdateAllToRestart() note("UpdateAllToRestart") end
GlobalFunc = {}
function GlobalFunc.GoToLoginUI() note("GoToLoginUI") end
function GlobalFunc.ShowWnd(name) note("ShowWnd:" .. name) end
SceneManager = {}
function SceneManager:EndLoadingHandler() note("EndLoading") end
function Calls() return table.concat(calls, ",") end
)";

class BootScripts : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        WriteScript("Main.lua", kMainScript);
        InstallBootHooks();
        AppFacade::Instance().AddManager<LevelManager>();
    }
    std::string Calls() { return InstanceManager::Lua()->CallFunction<std::string>("Calls"); }
    // An update screen whose flow does not start by itself.
    DownloadView* UpdateScreen(bool downloadedNewContent) {
        auto* view = engine::GameObject::Create("UpdateScreen")->AddComponent<DownloadView>();
        view->SetEnabled(false);
        view->isDownNewFile = downloadedNewContent;
        return view;
    }
};

TEST_F(BootScripts, TheFirstHandOverRunsMainAndARestartAfterNewContentRemovesTheUpdateScreen) {
    UpdateScreen(false)->LoadMainUI();
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoading");
    const auto cost = LinesStartingWith({"Lua.DoFile main "});
    ASSERT_EQ(cost.size(), 2u);
    EXPECT_TRUE(cost[0].starts_with("Lua.DoFile main before cost time: ")) << cost[0];
    EXPECT_TRUE(cost[1].starts_with("Lua.DoFile main after cost time: ")) << cost[1];

    // The host runs already: without new content nothing is started again.
    UpdateScreen(false)->LoadMainUI();
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoading,GoToLoginUI,EndLoading");

    DownloadView* restart = UpdateScreen(true);
    engine::Ref<DownloadView> ref(restart);
    restart->LoadMainUI();
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoading,GoToLoginUI,EndLoading,UpdateAllToRestart,EndLoading");
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(LinesStartingWith({"Lua.DoFile main "}).size(), 2u);
}

TEST_F(BootScripts, OnlyTheSceneOfMapTwoOpensTheBattleWindow) {
    UpdateScreen(false)->LoadMainUI();
    Main* main = engine::GameObject::Create("GameManager")->AddComponent<Main>();
    const std::string before = Calls();
    for (int mapID : {0, 1, 3, 4, 5, -2}) {
        main->onSceneInitFinish(mapID);
        main->onSceneReLoading(mapID);
        main->onLoadingStep(mapID, 1);
    }
    EXPECT_EQ(Calls(), before);
    main->onSceneInitFinish(2);
    EXPECT_EQ(Calls(), before + ",ShowWnd:WndBattleMain,EndLoading");
}

TEST_F(BootScripts, DownLoadFinishStartsTheHostAndWaitsForTheNoticeBeforeTheLoginScene) {
    StartBoot(R"([{"name": "GameManager", "components": [{"type": "Main"}]}])");
    engine::GameObject* manager = engine::GameObject::Find("GameManager");
    engine::DontDestroyOnLoad(manager); // as its GameManager component does in a full boot
    Main* main = manager->GetComponent<Main>();
    main->StartTask(main->DownLoadFinish());
    RunFor(2);
    EXPECT_EQ(Calls(), "Main");
    EXPECT_EQ(LinesStartingWith({"LoadNextScene before cost time: "}).size(), 0u);
    main->_bhealthTips = true;
    ASSERT_TRUE(RunUntilLine("GlobalFunc GoToLoginUI cost time: "));
    const std::vector<std::string> order = {"Lua.InitStart before",     "Lua.DoFile main before",
                                            "Lua.DoFile main after",    "Lua.InitStart after",
                                            "wait _bhealthTips before", "wait _bhealthTips after",
                                            "LoadNextScene before",     "GlobalFunc GoToLoginUI"};
    std::vector<std::string> prefixes;
    for (const std::string& label : order)
        prefixes.push_back(label + " cost time: ");
    const auto lines = LinesStartingWith(prefixes);
    ASSERT_EQ(lines.size(), order.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(prefixes[i])) << lines[i];
}

TEST_F(BootScripts, TheLuaHostHasTheClassesOfEveryShellModule) {
    framework::LuaManager* host = InstanceManager::Lua();
    for (const char* name :
         {"AppConst", "GameManager", "Util", "AppFacade", "UIPackage", "GRoot", "Window", "ExUIPackage",
          "ExLoader", "clientZiviApp", "ZiviClient", "HTTPRequest", "UrlManager", "LevelManager", "SceneName",
          "ResourceMgrEx", "Asset", "Operation", "Texture2D"}) {
        lua_getglobal(host->state(), name);
        EXPECT_TRUE(lua_istable(host->state(), -1)) << name;
        lua_pop(host->state(), 1);
    }
}

TEST_F(BootScripts, ScriptsReadTheBuildConstantsAndSetTheLifetimeCallbacks) {
    framework::LuaManager* host = InstanceManager::Lua();
    AppFacade::Instance().AddManager<GameManager>();
    host->DoString(R"(
        assert(AppConst.UpdateMode == true and AppConst.DebugMode == false)
        assert(AppConst.GameFrameRate == 60 and AppConst.TimerInterval == 1)
        assert(AppConst.ResDir == "Assets/ResSource/" and AppConst.LuaTempDir == "Lua/")
        assert(AppConst.AssetDir == "StreamingAssets")
        assert(AppConst.FileStreamingAssetPath == "Assets/StreamingAssets/")
        assert(AppConst.UserId == "" and AppConst.SocketPort == 0)
        AppConst.UserId = "u-7"
        AppConst.SocketPort = 4501
        AppConst.SocketAddress = "127.0.0.1"
        seen = {}
        local gm = AppFacade.GetManager("GameManager")
        gm:FirstLoginInit()
        gm.onApplicationPauseCallback = function(paused) seen[#seen + 1] = tostring(paused) end
        gm.onApplicationQuitCallback = function() seen[#seen + 1] = "quit" end
        function Seen() return table.concat(seen, ",") end)");
    EXPECT_EQ(AppConst::UserId, "u-7");
    EXPECT_EQ(AppConst::SocketPort, 4501);
    EXPECT_EQ(AppConst::SocketAddress, "127.0.0.1");
    engine::Engine::Instance().SendApplicationPause(true);
    engine::Engine::Instance().SendApplicationPause(false);
    EXPECT_EQ(host->CallFunction<std::string>("Seen"), "true,false");
    auto* gm = AppFacade::Instance().GetManager<GameManager>();
    gm->onApplicationQuitCallback();
    EXPECT_EQ(host->CallFunction<std::string>("Seen"), "true,false,quit");
}

} // namespace
} // namespace kx::test
