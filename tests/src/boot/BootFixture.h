#pragma once
// A fresh engine on a manual clock with an application in a temporary folder: a boot scene
// holding Startup, the login scene "Assets/Scenes/ScLogin.scene" and a script directory.
#include "platform/engine/Clock.h"
#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::test {

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh engine and clock with the application's paths set again.
    void ResetEngine();

    // The boot scene's objects (a JSON array of object trees) and the first scene load.
    void WriteBootScene(std::string_view objects);
    void StartBoot(std::string_view bootObjects = R"([{"name": "Startup", "components": [{"type": "Startup",
        "fields": {"manifests": [], "loggable": true}}]}])");
    void WriteScript(std::string_view name, std::string_view code);
    void WriteStreamingAsset(std::string_view name, std::string_view bytes);

    // One frame after moving the clock by `seconds`.
    void Frame(double seconds = 0.25);
    void RunFor(double seconds, double step = 0.25);
    // Frames until the log holds a line starting with `prefix`; false after 20 s of real time.
    bool RunUntilLine(std::string_view prefix, double step = 0.25);

    // Texts of the log that start with any of the prefixes, in log order.
    std::vector<std::string> LinesStartingWith(const std::vector<std::string>& prefixes) const;
    // The seconds of the first "<label> cost time: <seconds>" line, or -1.
    float CostOf(std::string_view label) const;

    std::filesystem::path root;
    std::filesystem::path app() const { return root / "app"; }
    std::filesystem::path streamingAssets() const { return root / "app" / "assets"; }
    std::filesystem::path data() const { return root / "data"; }
    std::filesystem::path scripts() const { return root / "lua"; }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::LogCapture> log;
};

void WriteText(const std::filesystem::path& path, std::string_view text);

} // namespace kx::test
