/*
 * Checks where UrlManager takes its URLs and keys from: built-in defaults, a configuration file in
 * the streaming or persistent directory, and JSON merged in later through ParseServerJson. The
 * fixture points both engine paths into a temporary directory, and a test writes its file there
 * before it creates the component. The cases with a malformed file call OnInitUrl on a plain
 * object instead, so that the exception reaches the expectation directly.
 */
#include "src/net/UrlManager.h"

#include "src/net/JsonValue.h"

#include "platform/engine/Exceptions.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kx {
namespace {

namespace fs = std::filesystem;

class UrlManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        dir = kx::test::MakeTempDir("kx_url");
        // Anything already in the directory goes first, so a configuration file exists only if the
        // test writes one.
        fs::remove_all(dir);
        fs::create_directories(dir / "streaming");
        fs::create_directories(dir / "persistent");
        engine::Application::SetStreamingAssetsPath((dir / "streaming").string());
        engine::Application::SetPersistentDataPath((dir / "persistent").string());
    }
    void TearDown() override {
        engine::Engine::Reset();
        fs::remove_all(dir);
    }
    void Write(const std::string& where, const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is complete before
        // the caller goes on. An existing file of that name is replaced.
        std::ofstream(dir / where / name) << text;
    }
    UrlManager* Create() { return engine::GameObject::Create("Url")->AddComponent<UrlManager>(); }

    fs::path dir;
};

TEST_F(UrlManagerTest, DefaultsWithoutAConfigurationFile) {
    engine::LogCapture log;
    UrlManager* url = Create();
    EXPECT_EQ(url->GetGameUrl(), ServerConfig::DefaultGameUrl);
    EXPECT_EQ(url->GetAccountUrl(), ServerConfig::DefaultGameUrl);
    EXPECT_EQ(url->GetSource(), "0");
    EXPECT_EQ(url->GetGameKey(), "47_312_5_6");
    EXPECT_FALSE(url->IsOutPackage());
    // The path is logged even though no file is there.
    EXPECT_TRUE(
        log.Contains("===--- GameConfig Path = " + (dir / "streaming").string() + "/gameconfig.json"));
}

TEST_F(UrlManagerTest, ReadsTheShippedFileOrTheOverrideInstead) {
    Write("streaming", "gameconfig.json", R"({"gameUrl":"http://cfg/","source":"7","gameKey":"101_1"})");
    {
        engine::LogCapture log;
        UrlManager* url = Create();
        EXPECT_EQ(url->GetGameUrl(), "http://cfg/");
        EXPECT_EQ(url->GetSource(), "7");
        EXPECT_TRUE(url->IsOutPackage());
        EXPECT_TRUE(log.Contains(",usePos=gameconfig"));
    }
    Write("persistent", "gameconfigEx.json", R"({"gameKey":"5_1"})");
    engine::LogCapture log;
    UrlManager* url = Create();
    EXPECT_EQ(url->GetGameKey(), "5_1");
    EXPECT_EQ(url->GetGameUrl(), ServerConfig::DefaultGameUrl); // the override replaces the whole file
    EXPECT_TRUE(log.Contains(",usePos=gameconfigEx"));
    EXPECT_FALSE(log.Contains("GameConfig Path"));
}

TEST_F(UrlManagerTest, FirstPartOfTheGameKeyDecidesThePackageKind) {
    // The number before the first underscore is set against 100: 101 and 200 count as outside, 100
    // and 47 do not. A key without an underscore, such as "200", is taken whole.
    const std::pair<const char*, bool> cases[] = {
        {"101_2", true}, {"100_2", false}, {"47_312_5_6", false}, {"200", true}};
    for (auto [key, outside] : cases) {
        Write("streaming", "gameconfig.json", std::string(R"({"gameKey":")") + key + "\"}");
        EXPECT_EQ(Create()->IsOutPackage(), outside) << key;
    }
    Write("streaming", "gameconfig.json", R"({"gameKey":"x_1"})");
    UrlManager url;
    EXPECT_THROW(url.OnInitUrl(), FormatException);
}

TEST_F(UrlManagerTest, MergesServerDataAndReadsTheReviewFlag) {
    UrlManager* url = Create();
    EXPECT_EQ(url->GetServerData("never"), "");
    EXPECT_FALSE(url->isReview());
    url->ParseServerJson(
        R"({"code":0,"action_id":3,"log_content":"x","isss":"0","updateUrl":"u","n":5,"b":true,"z":null})");
    EXPECT_FALSE(url->isReview());
    EXPECT_EQ(url->GetUpdateUrl(false), "u");
    // Both names are in the JSON above, yet they read back as empty because they are not kept.
    EXPECT_EQ(url->GetServerData("code"), "");
    EXPECT_EQ(url->GetServerData("action_id"), "");
    // Other types are kept as text: the number 5 as "5", true as "True" with a capital, and null
    // as an empty string.
    EXPECT_EQ(url->GetServerDataValue("n"), "5");
    EXPECT_EQ(url->GetServerData("b"), "True");
    EXPECT_EQ(url->GetServerData("z"), "");
    url->ParseServerJson(
        R"({"isss":"1","updateUrl2":"u2","force_update_url":"f","languageUrl":"l","show":"1"})");
    EXPECT_TRUE(url->isReview());
    // The second document has no updateUrl, and the value from the first survives: merging
    // overwrites what is given, as with isss, and leaves the rest.
    EXPECT_EQ(url->GetUpdateUrl(false), "u");
    EXPECT_EQ(url->GetUpdateUrl(true), "u2");
    EXPECT_EQ(url->GetForceUpdateUrl(), "f");
    EXPECT_EQ(url->GetLangUpdateUrl(), "l");
    EXPECT_TRUE(url->GetIsShowUpdateView("show"));
    EXPECT_FALSE(url->GetIsShowUpdateView("isss0"));
    EXPECT_FALSE(url->GetIsShowUpdateView());
}

// Arrays nested `levels` deep.
std::string Nested(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST_F(UrlManagerTest, DocumentsNestedTooDeeplyAreRefusedWhole) {
    UrlManager* url = Create();
    // The surrounding object is a level of its own, so MAX_JSON_DEPTH - 1 arrays inside it just
    // reach the bound and one more exceeds it.
    url->ParseServerJson(R"({"at":"bound","n":)" + Nested(MAX_JSON_DEPTH - 1) + "}");
    EXPECT_EQ(url->GetServerData("at"), "bound");
    for (int levels : {MAX_JSON_DEPTH, 1'000'000}) {
        // "at" comes before the deep value, so a document applied piece by piece would already
        // have stored "beyond".
        url->ParseServerJson(R"({"at":"beyond","n":)" + Nested(levels) + "}");
        EXPECT_EQ(url->GetServerData("at"), "bound") << levels;
    }
    Write("streaming", "gameconfig.json", R"({"gameUrl":)" + Nested(1'000'000) + "}");
    UrlManager local;
    EXPECT_THROW(local.OnInitUrl(), FormatException);
}

} // namespace
} // namespace kx
