#include "tests/src/boot/BootFixture.h"

#include "platform/crashagent/CrashAgent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/framework/LuaScriptLoader.h"
#include "src/boot/AppSettings.h"
#include "src/boot/ShellModules.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace kx::test {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void BootFixture::SetUp() {
    root = kx::test::MakeTempDir("kx_boot");
    fs::remove_all(root);
    fs::create_directories(streamingAssets());
    fs::create_directories(data());
    fs::create_directories(scripts());
    log = std::make_unique<engine::LogCapture>();
    InstallShellModules();
    ResetEngine();
    WriteText(app() / "scenes" / "ScLogin.scene",
              R"({"format": "kx.scene/1", "objects": [{"name": "Login"}]})");
}

void BootFixture::ResetEngine() {
    engine::Engine::Reset();
    clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Instance().SetClock(clock);
    engine::Application::SetDataPath(app().string());
    engine::Application::SetStreamingAssetsPath(streamingAssets().string());
    engine::Application::SetPersistentDataPath(data().string());
    engine::Application::SetTemporaryCachePath((root / "cache").string());
    framework::LuaScriptLoader::SetScriptDirectory(scripts().string());
}

void BootFixture::TearDown() {
    engine::Engine::Reset();
    log.reset();
    AppSettings::Clear();
    crashagent::CrashAgent::Reset();
    fs::remove_all(root);
}

void BootFixture::WriteBootScene(std::string_view objects) {
    WriteText(app() / "scenes" / "Boot.scene",
              std::string(R"({"format": "kx.scene/1", "objects": )") + std::string(objects) + "}");
    engine::SceneManager::SetBuiltInScenes(
        std::make_shared<engine::BuiltInSceneSource>(std::vector<engine::BuiltInSceneSource::Entry>{
            {"Assets/Scenes/Boot.scene", (app() / "scenes" / "Boot.scene").string()},
            {"Assets/Scenes/ScLogin.scene", (app() / "scenes" / "ScLogin.scene").string()}}));
}

void BootFixture::StartBoot(std::string_view bootObjects) {
    WriteBootScene(bootObjects);
    engine::SceneManager::LoadSceneAsync(0);
    Frame();
}

void BootFixture::WriteScript(std::string_view name, std::string_view code) {
    WriteText(scripts() / std::string(name), code);
}

void BootFixture::WriteStreamingAsset(std::string_view name, std::string_view bytes) {
    WriteText(streamingAssets() / std::string(name), bytes);
}

void BootFixture::Frame(double seconds) {
    clock->Advance(seconds);
    engine::Engine::Instance().Tick();
}

void BootFixture::RunFor(double seconds, double step) {
    for (double t = 0; t < seconds; t += step)
        Frame(step);
}

bool BootFixture::RunUntilLine(std::string_view prefix, double step) {
    // Content work runs on worker threads, so they get a little real time between frames; the
    // limit catches a hang, it is no timing check.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LinesStartingWith({std::string(prefix)}).empty()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        Frame(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> BootFixture::LinesStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> lines;
    for (const std::string& text : log->texts())
        for (const std::string& prefix : prefixes)
            if (text.starts_with(prefix)) {
                lines.push_back(text);
                break;
            }
    return lines;
}

float BootFixture::CostOf(std::string_view label) const {
    const std::string prefix = std::string(label) + " cost time: ";
    for (const std::string& line : LinesStartingWith({prefix}))
        return std::stof(line.substr(prefix.size()));
    return -1;
}

} // namespace kx::test
