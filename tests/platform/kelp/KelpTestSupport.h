#pragma once
// Shared pieces of the toolkit's tests: an engine on a manual clock, packages served from memory
// and engine textures that record what was done to them.
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/kelp/NTexture.h"
#include "platform/kelp/Toolkit.h"
#include "platform/kelp/UIPackage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace kx::kelp::test {

class FakeTexture : public NativeTexture {
public:
    FakeTexture(int w, int h) : m_w(w), m_h(h) {}
    int width() const override { return m_w; }
    int height() const override { return m_h; }
    void Destroy() override { ++destroyed; }
    void Unload() override { ++unloaded; }
    int destroyed = 0, unloaded = 0;

private:
    int m_w, m_h;
};

// Assets by full path: texts and textures. Counts the loads.
struct AssetStore {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::shared_ptr<FakeTexture>> textures;
    std::map<std::string, int> loads;

    PackageLoadFunc LoadFunc() {
        return [this](const std::string& path, PackageAssetKind kind) {
            ++loads[path];
            PackageAsset asset;
            if (kind == PackageAssetKind::Description) {
                if (auto it = texts.find(path); it != texts.end()) asset.text = it->second;
            } else if (auto it = textures.find(path); it != textures.end()) {
                asset.texture = it->second;
            }
            return asset;
        };
    }
};

// Fresh engine on a manual clock with the toolkit's frame hook; the toolkit is shut down after.
class KelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        Toolkit::Install();
        UIPackage::SetLoadFunc(assets.LoadFunc());
    }
    void TearDown() override {
        Toolkit::Shutdown();
        engine::Engine::Reset();
    }
    // One frame after `seconds` of clock time.
    void Frame(double seconds) {
        clock->Advance(seconds);
        engine::Engine::Instance().Tick();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    AssetStore assets;
    engine::LogCapture log;
};

// A package like the update screen's: a tip window with a page switch and a nested error panel.
inline constexpr const char* kUpdatePackage = R"({
  "format": "kx.kelp/1", "id": "upd001", "name": "游戏更新",
  "items": [
    {"type": "atlas", "id": "atlas0", "file": "Update_atlas0.png"},
    {"type": "image", "id": "img1", "name": "bg", "atlas": "atlas0", "rect": [0, 0, 64, 32]},
    {"type": "image", "id": "img2", "name": "i18n_logo", "atlas": "atlas0", "rect": [64, 0, 64, 64]},
    {"type": "component", "id": "c1", "name": "错误面板", "width": 600, "height": 400,
     "children": [{"type": "text", "name": "Txt_Content", "text": ""}]},
    {"type": "component", "id": "c2", "name": "更新提示界面", "width": 1080, "height": 1920,
     "controllers": [{"name": "Ctrl_ExistError", "pages": ["none", "error"]}],
     "transitions": [{"name": "ani_show", "duration": 0.5}],
     "children": [
       {"type": "text", "name": "Txt_Title", "x": 10, "y": 20, "width": 300, "height": 40, "text": "提示"},
       {"type": "text", "name": "Txt_Tip"},
       {"type": "button", "name": "Btn_Sure", "title": "确定"},
       {"type": "button", "name": "Btn_Tip", "gear": {"controller": "Ctrl_ExistError", "pages": [1]}},
       {"type": "progress", "name": "pb", "value": 25},
       {"type": "loader", "name": "Image_Bg", "url": "ui://游戏更新/bg"},
       {"type": "component", "name": "Com_Error", "src": "错误面板", "visible": false}
     ]}
  ]
})";

inline constexpr const char* kUpdatePath = "Assets/ResSource/KELP/Update/Update";

} // namespace kx::kelp::test
