// The main line from Startup to the login scene, under a manual clock.
#include "tests/src/boot/BootFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/framework/AppFacade.h"
#include "src/boot/Main.h"
#include "src/boot/StartUpCommand.h"
#include "src/boot/TestFunc.h"
#include "src/content/Logger.h"
#include "src/content/Versions.h"
#include "src/ui/startup/HealthTipsView.h"

#include <cstdlib>
#include <filesystem>

namespace kx::test {
namespace {

namespace fs = std::filesystem;

using BootSequence = BootFixture;

const std::vector<std::string> kBootLines = {
    "Success to initialize Runtime with:",
    "API Version: 6.1.1",
    "Manifests Version: ",
    "PlayerDataPath: ",
    "DownloadDataPath: ",
    "DownloadURL: http://127.0.0.1/Bundles/",
    "startUp cost time: ",
    "show StartHealthTips cost time: ",
    "StartUp before cost time: ",
    "StartUp after cost time: ",
    "LoadNextScene before cost time: ",
    "GlobalFunc GoToLoginUI cost time: ",
};

HealthTipsView* NoticeView() {
    engine::GameObject* view = engine::GameObject::Find("StartUpViewGO");
    return view ? view->GetComponent<HealthTipsView>() : nullptr;
}

TEST_F(BootSequence, RunsItsStepsInOrderAndReachesTheLoginScene) {
    StartBoot();
    ASSERT_TRUE(RunUntilLine("GlobalFunc GoToLoginUI cost time: ")) << ::testing::PrintToString(log->texts());
    std::vector<std::string> lines = LinesStartingWith(kBootLines);
    ASSERT_EQ(lines.size(), kBootLines.size()) << ::testing::PrintToString(log->texts());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(kBootLines[i])) << i << ": " << lines[i];

    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "ScLogin");
    EXPECT_EQ(engine::GameObject::Find("StartUpViewGO"), nullptr);
    // Survivors of the scene change.
    EXPECT_NE(engine::GameObject::Find("Startup"), nullptr);
    EXPECT_NE(engine::GameObject::Find("GameManager/Runloop"), nullptr);
    EXPECT_EQ(framework::AppFacade::Instance().ManagerNames(),
              (std::vector<std::string>{"LevelManager", "Url", "LuaManager", "SoundManager", "TimeManager",
                                        "NetworkManager", "ResourceManager", "ThreadManager", "ObjectPoolManager",
                                        "GameManager", "AlarmClock",
                                        "DebugManager"}));
    EXPECT_FALSE(framework::AppFacade::Instance().HasCommand(StartUpCommand::kName));
    EXPECT_TRUE(framework::AppFacade::Instance().HasCommand(StartUpCommand::kSocketMessage));
}

// Where the splash picture is, and how long the notice stage lasts before the boot moves on.
struct SplashCase {
    const char* name;
    enum { None, InDirectory, InPackage } where;
    float delay;
};

class NoticeDelay : public BootFixture, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(NoticeDelay, TheLoginSceneStartsLoadingAfterTheDelayOfTheSplashCheck) {
    const SplashCase c = GetParam();
    if (c.where == SplashCase::InDirectory) WriteStreamingAsset("Splash.png", "png");
    if (c.where == SplashCase::InPackage) {
        // The application runs from its package: the streaming assets are entries of the zip.
        WriteText(root / "pkg" / "assets" / "Splash.png", "png");
        const fs::path package = root / "app.apk";
        ASSERT_EQ(
            std::system(
                ("cd '" + (root / "pkg").string() + "' && zip -qr '" + package.string() + "' .").c_str()),
            0);
        engine::Application::SetDataPath(package.string());
        engine::Application::SetStreamingAssetsPath("jar:file://" + package.string() + "!/assets");
    }
    StartBoot();
    ASSERT_TRUE(RunUntilLine("startUp cost time: "));
    const float startUp = CostOf("startUp");
    ASSERT_NE(NoticeView(), nullptr);

    // One frame before the delay ends the notice is still up and nothing has moved on.
    RunFor(c.delay - 0.25);
    EXPECT_NE(NoticeView(), nullptr);
    EXPECT_LT(CostOf("show StartHealthTips"), 0);

    Frame();
    EXPECT_FLOAT_EQ(CostOf("show StartHealthTips") - startUp, c.delay);
    EXPECT_FLOAT_EQ(CostOf("LoadNextScene before") - startUp, c.delay);
    EXPECT_EQ(NoticeView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Splash, NoticeDelay,
                         ::testing::Values(SplashCase{"NoSplash", SplashCase::None, 1.5f},
                                           SplashCase{"SplashFile", SplashCase::InDirectory, 3.0f},
                                           SplashCase{"SplashInPackage", SplashCase::InPackage, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UpdateCase {
    const char* name;
    bool autoUpdate;
    const char* manifests;
    // The last line between the registry facts and the cost line ("error" for an error line);
    // null when nothing comes between.
    const char* lastBetween;
};

class StartUpUpdate : public BootFixture, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(StartUpUpdate, RunsOnlyWhenAutoUpdateIsSetAndAFailureIsOnlyLogged) {
    const UpdateCase c = GetParam();
    StartBoot(
        std::string(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"loggable": true,
        "downloadURL": "file:///nonexistent/kx/", "manifests": )") +
        c.manifests + ", \"autoUpdate\": " + (c.autoUpdate ? "true" : "false") + "}}]}]");
    ASSERT_TRUE(RunUntilLine("startUp cost time: "));
    std::vector<std::string> between;
    bool inside = false;
    for (const engine::LogEntry& entry : log->entries()) {
        if (entry.text.starts_with("startUp cost time: ")) break;
        if (inside) between.push_back(entry.type == engine::LogType::Error ? "error" : entry.text);
        if (entry.text.starts_with("DownloadURL: file:///nonexistent/kx/")) inside = true;
    }
    EXPECT_TRUE(inside);
    if (!c.lastBetween) {
        EXPECT_TRUE(between.empty()) << ::testing::PrintToString(between);
    } else {
        ASSERT_FALSE(between.empty());
        EXPECT_EQ(between.back(), c.lastBetween);
    }
    EXPECT_TRUE(RunUntilLine("LoadNextScene before cost time: "));
}

INSTANTIATE_TEST_SUITE_P(AutoUpdate, StartUpUpdate,
                         ::testing::Values(UpdateCase{"Off", false, "[]", nullptr},
                                           UpdateCase{"OnAndUpToDate", true, "[]",
                                                      "Success to update versions with:"},
                                           UpdateCase{"OnWithoutServer", true, R"(["arts"])", "error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The error passes the content log gate whether it is open or not; info lines do not.
class FailedInitialisation : public BootFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedInitialisation, IsLoggedWhateverTheGateSaysAndTheBootGoesOn) {
    const bool loggable = GetParam();
    StartBoot(std::string(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"loggable": )") +
              (loggable ? "true" : "false") + "}}]}]");
    ASSERT_TRUE(RunUntilLine("LoadNextScene before cost time: ")) << ::testing::PrintToString(log->texts());
    const auto failed = LinesStartingWith({"Failed to initialize Runtime with error: "});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("arts"), std::string::npos) << failed[0];
    EXPECT_TRUE(log->Contains(failed[0], engine::LogType::Error));
    EXPECT_FALSE(log->Contains("Success to initialize Runtime with:"));
    EXPECT_EQ(log->Contains("API Version: "), loggable);
}

INSTANTIATE_TEST_SUITE_P(ContentLogGate, FailedInitialisation, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Open" : "Closed"); });

TEST_F(BootSequence, AGameManagerOfTheBootSceneIsReusedWithItsMain) {
    StartBoot(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": []}}]},
                  {"name": "GameManager", "components": [{"type": "Main"}]}])");
    engine::GameObject* manager = engine::GameObject::Find("GameManager");
    ASSERT_NE(manager, nullptr);
    Main* main = manager->GetComponent<Main>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(RunUntilLine("startUp cost time: "));
    EXPECT_EQ(engine::GameObject::Find("GameManager"), manager);
    EXPECT_EQ(manager->GetComponents<Main>().size(), 1u);
    EXPECT_NE(main->_startUpViewGO.Get(), nullptr);
    std::size_t managers = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        managers += root->name() == "GameManager";
    EXPECT_EQ(managers, 1u);
}

TEST_F(BootSequence, AGameManagerIsMadeBesideStartupUnderTheSameParent) {
    StartBoot(R"([{"name": "Boot", "children": [{"name": "Startup", "components": [{"type": "Startup",
        "fields": {"manifests": []}}]}]}])");
    ASSERT_TRUE(RunUntilLine("startUp cost time: "));
    engine::GameObject* manager = engine::GameObject::Find("Boot/GameManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetComponent<Main>(), nullptr);
}

TEST_F(BootSequence, StartupKeepsTheContentLogGateAndTheRegistryRootsItWasGiven) {
    StartBoot(R"([{"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": [],
        "loggable": false, "downloadURL": "http://127.0.0.1:9/c/"}}]}])");
    Frame();
    EXPECT_FALSE(Logger::Loggable);
    EXPECT_EQ(Versions::DownloadURL, "http://127.0.0.1:9/c/");
    EXPECT_GT(TestFunc::time, 0.0f);
    ASSERT_TRUE(RunUntilLine("startUp cost time: "));
    EXPECT_FALSE(log->Contains("API Version: ")); // the gate is closed
}

} // namespace
} // namespace kx::test
