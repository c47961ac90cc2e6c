#pragma once
// A test's native SDK core: the real library, with the test's own data directory, call log and
// (optionally) script. Set up before the first call into the SDK: the core reads them at start.
#include "src/sdk/Runloop.h"
#include "src/sdk/SDKCenter.h"
#include "src/sdk/SdkCore.h"

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kx::sdktest {

namespace fs = std::filesystem;

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        // A death test's child runs SetUp again: it must land in its parent's directory.
        if (!std::getenv("KX_SDK_TEST_PARENT")) ::setenv("KX_SDK_TEST_PARENT", std::to_string(::getpid()).c_str(), 1);
        dir = fs::temp_directory_path() /
              (std::string("kx-sdk-") + std::getenv("KX_SDK_TEST_PARENT") + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (std::getenv("KX_SDK_TEST_PARENT") == std::to_string(::getpid())) fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        ::setenv("ZUZORUDA_DATA_DIR", dir.c_str(), 1);
        ::setenv("ZUZORUDA_CALL_LOG", (dir / "calls.jsonl").c_str(), 1);
        ::unsetenv("ZUZORUDA_SCRIPT");
        sdkcore::SetLibraryPath(KX_ZUZORUDA_LIBRARY);
        Script(R"({"operations": {}})");
    }
    void TearDown() override {
        engine::Engine::Reset();
        std::error_code ec;
        if (std::getenv("KX_SDK_TEST_PARENT") == std::to_string(::getpid())) fs::remove_all(dir, ec);
    }

    // The core's script for this test. Unless it says otherwise, the core's own init callback
    // is left out so that it cannot land in the middle of a test.
    void Script(std::string json) {
        const std::string operations = "\"operations\": {";
        if (json.find("CAccountSetCallback") == std::string::npos) {
            const std::size_t at = json.find(operations) + operations.size();
            const bool empty = json.find_first_not_of(" \n", at) == json.find('}', at);
            json.insert(at, std::string("\"CAccountSetCallback\": {\"callbacks\": []}") + (empty ? "" : ", "));
        }
        const fs::path file = dir / "script.json";
        std::ofstream(file) << json;
        ::setenv("ZUZORUDA_SCRIPT", file.c_str(), 1);
    }
    void Frame() {
        clock->Advance(0.02);
        engine::Engine::Instance().Tick();
    }
    // Waits (real time, bounded) until the core's threads have queued `count` events.
    bool WaitQueued(std::size_t count, double seconds = 20) {
        Runloop* runloop = Runloop::Instance();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (runloop->queuedCount() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // The entries the core saw, as logged: {"entry":"...","args":[...]}.
    std::vector<std::string> Calls() const { return Lines(dir / "calls.jsonl"); }
    std::vector<std::string> Reports() const { return Lines(dir / "sdk-crashreports.jsonl"); }
    bool Called(const std::string& entry, const std::string& argsJson = "") const {
        const std::string head = "{\"entry\":\"" + entry + "\",\"args\":" + argsJson;
        for (const std::string& line : Calls())
            if (line.rfind(head, 0) == 0) return true;
        return false;
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::LogCapture log;
    fs::path dir;
};

} // namespace kx::sdktest
