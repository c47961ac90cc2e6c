#include "tools/kxshell/AppManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx::kxshell {
namespace {

namespace fs = std::filesystem;

class AppManifests : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kx_app_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Boot.scene") << "{}";
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteApp(const std::string& text) { std::ofstream(dir / "app.json") << text; }

    fs::path dir;
};

TEST_F(AppManifests, ListsTheScenesInOrderWithTheirFilesInsideTheApp) {
    std::ofstream(dir / "scenes" / "Login.scene") << "{}";
    WriteApp(R"({"format": "kx.app/1", "name": "Demo", "scenes": [
        {"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"},
        {"path": "Assets/Scenes/Login.scene", "file": "scenes/Login.scene"}]})");
    std::string error;
    auto app = LoadAppManifest(dir, error);
    ASSERT_TRUE(app) << error;
    EXPECT_EQ(app->name, "Demo");
    ASSERT_EQ(app->scenes.size(), 2u);
    EXPECT_EQ(app->scenes[0].path, "Assets/Scenes/Boot.scene");
    EXPECT_EQ(app->scenes[1].file, (dir / "scenes/Login.scene").string());
}

TEST_F(AppManifests, RefusesWhatIsNotAUsableApplication) {
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "no application at"},
        {"[1, 2", "is not a JSON object"},
        {R"({"format": "kx.scene/1", "scenes": []})", "is not an application description"},
        {R"({"format": "kx.app/1", "scenes": []})", "lists no scenes"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "Boot"}]})", "needs a \"path\" and a \"file\""},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "../outside.scene"}]})",
         "outside the application"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "/etc/passwd"}]})",
         "outside the application"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "scenes/Missing.scene"}]})",
         "does not exist"},
    };
    for (auto [content, message] : cases) {
        fs::remove(dir / "app.json");
        if (content) WriteApp(content);
        std::string error;
        EXPECT_FALSE(LoadAppManifest(dir, error));
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

} // namespace
} // namespace kx::kxshell
