/*
 * Drives the start-up update screen from the configuration request through manifest check, size
 * query and download to the hand-over to Lua. Local HTTP servers answer on their own threads while
 * WaitFor runs the engine's frames on the test's thread, so the server guards its shared state
 * with a mutex. The fixture serves the same manifest that is built in; a test changes the replies,
 * the served version or the held and failing files, then calls StartView. Stub scripts note their
 * calls, and the order in Calls() tells which kind of hand-over took place.
 */
#include "src/ui/startup/DownloadView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaScriptLoader.h"
#include "platform/kelp/Controller.h"
#include "platform/kelp/UIInput.h"
#include "src/content/Manifest.h"
#include "src/content/TransportPolicy.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "src/net/ServerConfig.h"
#include "src/net/UrlManager.h"
#include "src/scenes/LevelManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/ui/startup/TipCenter.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"
#include "tests/src/ui/startup/StartUpTestSupport.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kx {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using kelp::UIInput;
using Bundles = std::vector<std::pair<std::string, std::string>>; // bundle name -> bytes

// A manifest with one asset per bundle, written as the content build writes it.
void SaveManifest(const fs::path& path, int version, const Bundles& bundles) {
    Manifest m = test::MakeManifest(version, bundles, "Assets/ResSource/");
    fs::create_directories(path.parent_path());
    m.Save(path);
    // The version file is what the update check asks for first, as kx.version.
    m.SaveVersion(path);
}

// The configuration server and the content server in one: POST /config answers with the scripted
// replies (the last one repeats); GET /Bundles/Android/<file> serves the content directory.
class UpdateServer {
public:
    explicit UpdateServer(fs::path content)
        : m_content(std::move(content)), m_server([this](httplib::Server& s) { Routes(s); }) {}
    // A handler waiting for a held file would never return, and the server could not stop.
    // Releasing here comes before the members are destroyed.
    ~UpdateServer() { Release(); }

    std::string configUrl() const { return m_server.url() + "config"; }
    std::string contentUrl() const { return m_server.url() + "Bundles/"; }

    void SetReplies(std::deque<std::string> replies) {
        std::lock_guard lock(m_mutex);
        m_replies = std::move(replies);
    }
    void SetFailing(const std::string& file, bool failing) {
        std::lock_guard lock(m_mutex);
        m_failing[file] = failing;
    }
    // Requests of the file wait until Release.
    void Hold(const std::string& file) {
        std::lock_guard lock(m_mutex);
        m_held = file;
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_held.clear();
    }
    // The counter is atomic, so it can be read without the mutex.
    int configRequests() const { return m_configRequests; }
    std::string lastConfigBody() const {
        std::lock_guard lock(m_mutex);
        return m_lastBody;
    }
    int requestsOf(const std::string& file) const {
        std::lock_guard lock(m_mutex);
        auto it = m_fileRequests.find(file);
        return it == m_fileRequests.end() ? 0 : it->second;
    }

private:
    void Routes(httplib::Server& s) {
        // One request per connection, so stopping never waits for an idle keep-alive.
        s.set_keep_alive_max_count(1);
        s.Post("/config", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_lastBody = request.body;
            ++m_configRequests;
            std::string reply = m_replies.empty() ? "" : m_replies.front();
            // The last reply stays in the queue. With a bad and a good reply scripted, the first
            // request gets the bad one and all later requests get the good one.
            if (m_replies.size() > 1) m_replies.pop_front();
            response.set_content(reply, "application/json");
        });
        s.Get(R"(/Bundles/Android/(.+))",
              [this](const httplib::Request& request, httplib::Response& response) {
                  const std::string file = request.matches[1];
                  std::unique_lock lock(m_mutex);
                  // Counted before the wait, so a test that holds a file can tell from the count
                  // that its request has arrived.
                  ++m_fileRequests[file];
                  // The mutex is given up during each sleep, otherwise Release could never clear
                  // m_held. It is taken again before m_held is compared.
                  while (m_held == file) {
                      lock.unlock();
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
                      lock.lock();
                  }
                  // Looked up after the wait, so a failure set while the file was held still
                  // applies. A file that does not exist gets the same 404.
                  if (m_failing[file] || !fs::exists(m_content / file)) {
                      response.status = 404;
                      return;
                  }
                  response.set_content(test::ReadFile(m_content / file), "application/octet-stream");
              });
    }

    fs::path m_content;
    mutable std::mutex m_mutex;
    std::deque<std::string> m_replies;
    std::map<std::string, bool> m_failing;
    std::map<std::string, int> m_fileRequests;
    std::string m_held;
    std::string m_lastBody;
    std::atomic<int> m_configRequests{0};
    // Declared last, so it starts after the members its routes use and stops before they are
    // destroyed.
    test::TestHttpServer m_server;
};

// Stands in for the game's scripts. It defines the globals that the hand-over calls, and each adds
// its name to a list that Calls() joins with commas.
constexpr const char* kScripts = R"(
calls = {}
local function note(name) calls[#calls + 1] = name end
function Main() note('Main') end
function UpdateAllToRestart() note('UpdateAllToRestart') end
GlobalFunc = {GoToLoginUI = function() note('GoToLoginUI') end}
SceneManager = {EndLoadingHandler = function(self) note('EndLoadingHandler') end}
function Calls() return table.concat(calls, ',') end
)";

class DownloadViewTest : public test::StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        AddDemoPackages();
        AddTips(test::ReadFile(fs::path(KX_SOURCE_DIR) / "demo/content" / TipCenter::kTipsPath));
        scripts = test::MakeTempDir("kx-startup-lua");
        test::WriteFile(scripts / "Main.lua", kScripts);
        framework::LuaScriptLoader::SetScriptDirectory(scripts.string());

        // Built in: the bundle "base"; the server has the same manifest until a test changes it.
        SaveManifest(env.playerData() / "kx", 1, {{"base.bundle", "base"}});
        // With equal manifests on both sides nothing needs downloading, which is the starting
        // point that tests depart from.
        ServeManifest(1, {{"base.bundle", "base"}});
        auto init = Versions::InitializeAsync({"KX"});
        // The built-in manifest has to be loaded before a view starts, since the update check
        // compares against it.
        ASSERT_TRUE(WaitFor([&] { return init->isDone(); }));
        ASSERT_EQ(init->status, OperationStatus::Success) << init->error;

        // Files are looked up on each request, so ServeManifest can still change the content after
        // the server has started.
        server = std::make_unique<UpdateServer>(served / "Android");
        // Reply() contains the server's own address, so it can only be built once the server
        // exists.
        server->SetReplies({Reply()});
        ServerConfig::DefaultGameUrl = server->configUrl();
        levels = framework::AppFacade::Instance().AddManager<LevelManager>();
    }
    void TearDown() override {
        // Goes first: it ends the requests still waiting and stops the threads that read from the
        // directories removed below.
        server.reset();
        framework::LuaScriptLoader::SetScriptDirectory({});
        StartUpTest::TearDown();
        fs::remove_all(scripts);
        fs::remove_all(served);
    }

    // The address ends in Bundles/, but requests arrive below Bundles/Android/, so the client adds
    // the platform folder itself.
    std::string Reply() const {
        return R"({"code":0,"updateUrl":")" + server->contentUrl() + R"(","extra":"7"})";
    }

    void ServeManifest(int version, const Bundles& bundles) {
        SaveManifest(served / "Android" / "kx", version, bundles);
        for (const auto& [name, bytes] : bundles)
            test::WriteFile(served / "Android" / name, bytes);
    }

    // The frame after creation lets the component start, so its first texts can be checked right
    // away.
    void StartView() {
        view = engine::GameObject::Create("Downloader")->AddComponent<DownloadView>();
        Frame();
    }

    // Frames of 1 ms while the servers answer on their threads; false on a hang.
    bool WaitFor(const std::function<bool()>& done) {
        // Measured in real time, because the servers run on real threads while the engine's clock
        // moves only with the frames.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    framework::LuaManager* Host() {
        return framework::AppFacade::Instance().GetManager<framework::LuaManager>();
    }
    // The placeholder makes this usable for polling before a Lua host exists or has started.
    std::string Calls() {
        auto* host = Host();
        return host && host->started() ? host->CallFunction<std::string>("Calls") : "<no host>";
    }
    // EndLoadingHandler is the last call in both kinds of hand-over, so once it shows up the list
    // of calls is complete.
    bool HandedOver() {
        return Calls() != "<no host>" && Calls().find("EndLoadingHandler") != std::string::npos;
    }
    bool TipShown() { return Showing("更新提示界面"); }
    // Finds the download step by its type among the operations in progress, skipping finished
    // ones; null when there is none.
    static Operation::Ptr RunningDownload() {
        for (const auto& op : Operation::Processing)
            if (dynamic_cast<DownloadVersions*>(op.get()) && !op->isDone()) return op;
        return nullptr;
    }

    // Created with the fixture, so SetUp can fill it before the server exists.
    fs::path served = test::MakeTempDir("kx-startup-served");
    fs::path scripts;
    std::unique_ptr<UpdateServer> server;
    engine::Ref<DownloadView> view;
    LevelManager* levels = nullptr;
};

// Replies hold characters that are not allowed in test names, so the names go by position. This
// list must keep the order of the values given to INSTANTIATE_TEST_SUITE_P.
std::string ReplyName(const ::testing::TestParamInfo<std::pair<const char*, const char*>>& info) {
    static constexpr const char* kNames[] = {"Code3", "EmptyBody", "CodeAsText", "NotJson", "NoUpdateUrl",
                                             "EmptyUpdateUrl"};
    return kNames[info.index];
}

class ConfigReplyTest : public DownloadViewTest,
                        public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(ConfigReplyTest, ShowsTheMessageAndRetryRepeatsTheRequest) {
    const auto [reply, message] = GetParam();
    // The first request gets the reply under test, and the retry gets a good one.
    server->SetReplies({reply, Reply()});
    StartView();
    EXPECT_EQ(TextAt("资源更新界面/title_Value"), "正在连接服务器...");
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }));
    EXPECT_EQ(server->configRequests(), 1);
    EXPECT_EQ(server->lastConfigBody(), R"({"action":"9","game_key":"47_312_5_6"})");
    EXPECT_TRUE(TextAt("更新提示界面/Txt_Tip").starts_with(message)) << TextAt("更新提示界面/Txt_Tip");
    EXPECT_EQ(TextAt("更新提示界面/Btn_Sure"), "重试");
    auto tip = UIInput::Find("更新提示界面").As<kelp::Window>();
    // Index 0 here, while a failed download pass selects 1, the state in which the reason can be
    // opened.
    EXPECT_EQ(tip->contentPane()->GetController("Ctrl_ExistError")->selectedIndex(), 0);
    // Without an accepted configuration the content server is not asked for anything.
    EXPECT_EQ(server->requestsOf("kx.version"), 0);

    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_FALSE(TipShown());
    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    EXPECT_EQ(server->configRequests(), 2);
    // No Lua host was running, so it is started (Main) and then sent to the login screen.
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoadingHandler");
}

// A code given as text counts like the number. A reply without any code gets as far as the
// updateUrl check, where an empty address is treated like a missing one.
INSTANTIATE_TEST_SUITE_P(Replies, ConfigReplyTest,
                         ::testing::Values(std::pair{R"({"code": 3})", "服务器错误（3），请稍后重试。"},
                                           std::pair{"", "null"},
                                           std::pair{R"({"code": "12"})", "服务器错误（12），请稍后重试。"},
                                           std::pair{"<html>busy</html>", "连接更新服务器失败："},
                                           std::pair{R"({"code": 0, "updateUrl2": "https://x/"})",
                                                     "连接更新服务器失败：the reply has no \"updateUrl\""},
                                           std::pair{R"({"updateUrl": ""})",
                                                     "连接更新服务器失败：the reply has no \"updateUrl\""}),
                         ReplyName);

TEST_F(DownloadViewTest, AReplyNestedTooDeeplyIsRefusedAsUnreadable) {
    // Nested far deeper than a recursive reader's stack allows.
    const std::string reply =
        R"({"code":0,"updateUrl":)" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
    // A marker value: finding it unchanged afterwards shows that a refused reply leaves the
    // download address alone.
    Versions::DownloadURL = "before";
    auto message = DownloadView::ApplyConfigReply(reply);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("连接更新服务器失败：")) << *message;
    EXPECT_EQ(Versions::DownloadURL, "before");
}

TEST_F(DownloadViewTest, UnreachableConfigurationServerShowsTheErrorText) {
    test::RefusingPort refusing;
    ServerConfig::DefaultGameUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/config";
    StartView();
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }));
    const std::string tip = TextAt("更新提示界面/Txt_Tip");
    EXPECT_TRUE(tip.starts_with("连接更新服务器失败：")) << tip;
    // The message has to be longer than its fixed beginning, which means the cause of the failure
    // was added.
    EXPECT_GT(tip.size(), std::string("连接更新服务器失败：").size()) << tip;
}

// The configuration reply decides where content comes from, so it is held to the content rule.
// 0.0.0.0 is not a loopback name to the rule, yet connecting to it reaches this machine's server.
TEST_F(DownloadViewTest, ConfigurationOverPlainHttpFromAnotherHostIsNotRequested) {
    std::string url = server->configUrl();
    url.replace(url.find("127.0.0.1"), 9, "0.0.0.0");
    ServerConfig::DefaultGameUrl = url;
    StartView();
    // No waiting is needed: the refusal comes within the first frame, since no request is sent.
    ASSERT_TRUE(TipShown());
    const std::string tip = TextAt("更新提示界面/Txt_Tip");
    EXPECT_TRUE(tip.starts_with("连接更新服务器失败：Refused to fetch " + url)) << tip;
    EXPECT_TRUE(log.Contains("Refused to fetch " + url, LogType::Error));
    EXPECT_EQ(server->configRequests(), 0);

    // With the rule relaxed the same address is accepted, so the retry goes through without any
    // other change.
    TransportPolicy::AllowInsecureHttp = true;
    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    EXPECT_EQ(server->configRequests(), 1);
}

TEST_F(DownloadViewTest, UpToDateContentGoesFrom0To50To100AndHandsOverWithoutNewContent) {
    StartView();
    std::vector<int> steps;
    // The condition runs before every frame, so it also samples the progress. Equal neighbours are
    // stored once, leaving only the changes.
    ASSERT_TRUE(WaitFor([&] {
        const int step = static_cast<int>(view->updateLoadingManager->ProgressValue->value());
        if (steps.empty() || steps.back() != step) steps.push_back(step);
        return HandedOver();
    }));
    // 0 while the configuration is asked for, up to 50 while the manifest is checked, then 100
    // once it is sized (50 itself shows only within the frame the check ends).
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(steps));
    // The value just before 100 is at most 50, so the second half is passed in one jump when there
    // is nothing to download.
    EXPECT_LE(steps[steps.size() - 2], 50);
    EXPECT_FALSE(view->isDownNewFile);
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoadingHandler");
    EXPECT_EQ(Versions::DownloadURL, server->contentUrl());
    auto* urls = framework::AppFacade::Instance().GetManager<UrlManager>();
    EXPECT_EQ(urls->GetServerData("extra"), "7");
    EXPECT_TRUE(log.Contains("====-----Http action 9 POST jsonStr :" + Reply(), LogType::Log));
    EXPECT_EQ(server->requestsOf("base.bundle"), 0);
    Frames(0.1);
    // More frames after the hand-over must not move the finished progress back.
    EXPECT_EQ(static_cast<int>(view->updateLoadingManager->ProgressValue->value()), 100);
    EXPECT_EQ(TextAt("资源更新界面/title_Value"), "正在检查更新...");
    // The component stays in the login scene with its window.
    EXPECT_NE(view.Get(), nullptr);
    EXPECT_TRUE(Showing("资源更新界面"));
}

TEST_F(DownloadViewTest, FailedManifestCheckShowsTheFixedMessageAndRetryChecksAgain) {
    server->SetFailing("kx.version", true);
    StartView();
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }));
    EXPECT_EQ(TextAt("更新提示界面/Txt_Tip"), "更新版本信息失败，请检测网络连接后重试。");
    EXPECT_EQ(TextAt("更新提示界面/Btn_Sure"), "重试");
    // The check has ended, though in failure, so the progress stands at the value that marks its
    // end.
    EXPECT_EQ(static_cast<int>(view->updateLoadingManager->ProgressValue->value()), 50);
    // The number of tries within one check is not fixed here, so the retry is judged by the count
    // growing beyond this value.
    const int checks = server->requestsOf("kx.version");
    EXPECT_GE(checks, 1);

    server->SetFailing("kx.version", false);
    // The player reads the message first; by then the download engine has closed the failed
    // batch (a request for the same file within the batch would get the failed transfer back).
    Frames(0.1);
    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    EXPECT_GT(server->requestsOf("kx.version"), checks);
    // The retry starts at the manifest check; the configuration from the first request is kept.
    EXPECT_EQ(server->configRequests(), 1);
}

TEST_F(DownloadViewTest, NewContentIsDownloadedShownAndRestartsARunningHost) {
    const std::string fresh(3000, 'x');
    ServeManifest(2, {{"base.bundle", "base"}, {"fresh.bundle", fresh}});
    // A host already running from an earlier hand-over.
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    // Starting the host already runs Main, so the Main in the list checked below comes from here
    // and not from the hand-over.
    ASSERT_TRUE(host->InitStart(false, ScriptEntries::Startup));
    // Held before the view starts, so that the display can be checked with the download under way
    // and no byte received.
    server->Hold("fresh.bundle");
    StartView();
    ASSERT_TRUE(WaitFor([&] { return server->requestsOf("fresh.bundle") == 1; }));
    Frame();
    // 3000 bytes divided by 1024 give 2.93 KB. base.bundle is built in and does not count towards
    // the total.
    EXPECT_EQ(TextAt("资源更新界面/title_Value"), "正在更新资源 0 B/2.93 KB(速度 0 B/s)");
    EXPECT_EQ(static_cast<int>(view->updateLoadingManager->ProgressValue->value()), 0);
    server->Release();

    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    // With a host already running, the hand-over restarts the scripts instead of going to the
    // login screen.
    EXPECT_EQ(Calls(), "Main,UpdateAllToRestart,EndLoadingHandler");
    EXPECT_EQ(test::ReadFile(env.downloadData() / "fresh.bundle"), fresh);
    EXPECT_FALSE(fs::exists(env.downloadData() / "base.bundle")); // built in
    Frame();
    EXPECT_EQ(view.Get(), nullptr); // a restart removes the update screen
    EXPECT_FALSE(Showing("资源更新界面"));
}

// A download pass that did not get every file never hands over: the tip says why, its button
// checks again and fetches what is missing.
struct FailedPassCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    bool tipTableHasTheTip;
    bool fullDisk; // the size query finds too little free space; otherwise the server fails the file
    const char* tip;
};

// GoogleTest finds this function by its name and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const FailedPassCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedPassTest : public DownloadViewTest, public ::testing::WithParamInterface<FailedPassCase> {};

TEST_P(FailedPassTest, ShowsTheTipWithoutHandingOverAndRetryCompletes) {
    const auto& c = GetParam();
    // Without these entries the screen has to use texts of its own. The expected message is the
    // same with and without them.
    if (!c.tipTableHasTheTip)
        for (const char* key : {"download_fail", "storage_full"})
            TipCenter::Instance().tipsMap.erase(key);
    const std::string fresh(3000, 'x');
    ServeManifest(2, {{"base.bundle", "base"}, {"fresh.bundle", fresh}});
    // One byte less than the 3000 that fresh.bundle needs, the tightest case that must still be
    // refused.
    if (c.fullDisk)
        GetDownloadSize::FreeSpace = [](const std::string&) { return std::optional<uint64_t>(2999); };
    else
        server->SetFailing("fresh.bundle", true);
    StartView();
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }));
    EXPECT_EQ(TextAt("更新提示界面/Txt_Tip"), c.tip);
    EXPECT_EQ(TextAt("更新提示界面/Btn_Sure"), "重试");
    // The reason is one click away.
    auto tip = UIInput::Find("更新提示界面").As<kelp::Window>();
    EXPECT_EQ(tip->contentPane()->GetController("Ctrl_ExistError")->selectedIndex(), 1);
    // Too little space is noticed before anything is requested, so the count stays 0. A failing
    // file is requested exactly once.
    EXPECT_EQ(server->requestsOf("fresh.bundle"), c.fullDisk ? 0 : 1);
    EXPECT_FALSE(fs::exists(env.downloadData() / "fresh.bundle"));
    // Nothing goes on by itself: no hand-over, no second try.
    Frames(0.5);
    EXPECT_EQ(Calls(), "<no host>");
    EXPECT_EQ(server->requestsOf("fresh.bundle"), c.fullDisk ? 0 : 1);
    EXPECT_TRUE(TipShown());

    // Takes the replaced query away again, so the retry no longer sees a full disk.
    GetDownloadSize::FreeSpace = nullptr;
    server->SetFailing("fresh.bundle", false);
    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    EXPECT_EQ(test::ReadFile(env.downloadData() / "fresh.bundle"), fresh);
    EXPECT_TRUE(view->isDownNewFile);
    // The retry repeats the check and the download but not the configuration request.
    EXPECT_EQ(server->configRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedPassTest,
    ::testing::Values(FailedPassCase{"FileFails", true, false, "资源下载失败，请检测网络连接后重试。"},
                      FailedPassCase{"FileFailsWithoutTheTip", false, false, "资源下载失败，请检测网络连接后重试。"},
                      FailedPassCase{"NoRoom", true, true, "存储空间不足，请清理空间后重试。"},
                      FailedPassCase{"NoRoomWithoutTheTip", false, true, "存储空间不足，请清理空间后重试。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine's totals are gone once its batch is over; the window keeps the pass's real figure.
TEST_F(DownloadViewTest, TheWindowShowsTheWholeDownloadOnceThePassIsOver) {
    ServeManifest(2, {{"base.bundle", "base"}, {"fresh.bundle", std::string(3000, 'x')}});
    server->Hold("fresh.bundle");
    StartView();
    ASSERT_TRUE(WaitFor([&] { return server->requestsOf("fresh.bundle") == 1; }));
    Frame();
    EXPECT_EQ(TextAt("资源更新界面/title_Value"), "正在更新资源 0 B/2.93 KB(速度 0 B/s)");
    // Holding the transfer itself keeps its status readable even after it has left
    // Download::Cache.
    std::shared_ptr<Download> transfer;
    for (const auto& [url, download] : Download::Cache)
        if (url.ends_with("fresh.bundle")) transfer = download;
    ASSERT_NE(transfer, nullptr);
    // No frame runs between this release and the end of the transfer, so the view never sees a
    // partial amount. The full figure must come from the finished pass.
    server->Release();
    // The bytes land between two frames.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !transfer->isDone() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(transfer->status, DownloadStatus::Success);

    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    Frames(0.1);
    // The speed depends on real timing, so the comparison stops just before it.
    EXPECT_TRUE(TextAt("资源更新界面/title_Value").starts_with("正在更新资源 2.93 KB/2.93 KB(速度 "))
        << TextAt("资源更新界面/title_Value");
    EXPECT_EQ(static_cast<int>(view->updateLoadingManager->ProgressValue->value()), 100);
}

TEST_F(DownloadViewTest, CancelledDownloadStartsTheCheckAgain) {
    ServeManifest(2, {{"base.bundle", "base"}, {"fresh.bundle", "fresh"}});
    server->Hold("fresh.bundle");
    StartView();
    ASSERT_TRUE(WaitFor([&] { return server->requestsOf("fresh.bundle") == 1; }));
    const int checks = server->requestsOf("kx.version");
    // Kept so that the download started after the cancel can be told apart from this one.
    const Operation::Ptr first = RunningDownload();
    ASSERT_NE(first, nullptr);
    first->Cancel();
    // The transfer stays held until the check that follows has started a download of its own.
    ASSERT_TRUE(WaitFor([&] {
        auto running = RunningDownload();
        return running && running != first;
    }));
    server->Release();

    ASSERT_TRUE(WaitFor([&] { return HandedOver(); }));
    // A cancel is logged as a warning and leads straight into a new check; no button has to be
    // pressed.
    EXPECT_TRUE(log.Contains("更新失败， err = User Cancel.", LogType::Warning));
    EXPECT_GT(server->requestsOf("kx.version"), checks);
    EXPECT_EQ(Calls(), "Main,GoToLoginUI,EndLoadingHandler");
    // The second pass fetched fresh.bundle, so the screen records new content despite the
    // cancelled first try.
    EXPECT_TRUE(view->isDownNewFile);
}

TEST_F(DownloadViewTest, StaleDownloadsAreClearedAfterTheCheck) {
    // No manifest names this file, which is what makes it stale.
    test::WriteFile(env.downloadData() / "old.bundle", "stale");
    StartView();
    // Waits for both conditions together, because the file may disappear only after the hand-over.
    ASSERT_TRUE(WaitFor([&] { return HandedOver() && !fs::exists(env.downloadData() / "old.bundle"); }));
    // The clean-up must spare the downloaded manifest itself.
    EXPECT_TRUE(fs::exists(env.downloadData() / "kx"));
}

} // namespace
} // namespace kx
