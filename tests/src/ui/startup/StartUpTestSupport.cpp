/*
 * Prepares the shared state that the start-up window tests run on. The demo's package files and
 * tip tables written by the tests are wrapped in bundles, and two lookup helpers read the
 * resulting windows by UI path. TipCenter is a singleton, so its map is cleared on both sides of
 * each test to keep tips from leaking into the next one.
 */
#include "tests/src/ui/startup/StartUpTestSupport.h"

#include "platform/kelp/UIInput.h"
#include "platform/kelp/Window.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/startup/TipCenter.h"

#include <filesystem>

namespace kx::test {

namespace {

std::string DemoFile(const std::string& assetPath) {
    return ReadFile(std::filesystem::path(KX_SOURCE_DIR) / "demo" / "content" / assetPath);
}

} // namespace

void StartUpTest::SetUp() {
    UiTest::SetUp();
    TipCenter::Instance().tipsMap.clear();
}

void StartUpTest::TearDown() {
    TipCenter::Instance().tipsMap.clear();
    UiTest::TearDown();
}

void StartUpTest::AddDemoPackages() {
    Files files{{ExUIPackage::kPackageDataPath, DemoFile(ExUIPackage::kPackageDataPath)}};
    for (const char* publishName : {"HealthNotice", "GameUpdate"}) {
        const std::string path = ExUIPackage::kPackageRoot + publishName + "/" + publishName + "_kelp.json";
        files.emplace_back(path, DemoFile(path));
    }
    AddBundle("startup_ui.bundle", files);
}

void StartUpTest::AddTips(const std::string& json) {
    // The counter gives each call its own bundle name, tips1.bundle and then tips2.bundle. The
    // bundle has to be added before InitTips reads the table.
    AddBundle("tips" + std::to_string(++m_tipFiles) + ".bundle", {{TipCenter::kTipsPath, json}});
    TipCenter::Instance().InitTips();
}

void StartUpTest::AddStandardTips() {
    AddTips(R"({"tips": [
        {"name": "tips", "zh_cn": "提示"}, {"name": "sure", "zh_cn": "确定"}, {"name": "retry", "zh_cn": "重试"},
        {"name": "error_title", "zh_cn": "错误信息"}, {"name": "update_title", "zh_cn": "更新确认"},
        {"name": "doing_update", "zh_cn": "正在更新 "}]})");
}

std::string StartUpTest::TextAt(const std::string& path) {
    auto widget = kelp::UIInput::Find(path);
    return widget ? widget->text() : "<missing>";
}

bool StartUpTest::Showing(const std::string& windowName) {
    auto window = kelp::UIInput::Find(windowName).As<kelp::Window>();
    // A window that is absent and one that is merely hidden both read as false.
    return window && window->isShowing();
}

} // namespace kx::test
