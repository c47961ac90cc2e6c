/*
 * Switches scenes for the scripts and manages the loading window around the switch. LoadLevel
 * stores the callback, optionally prepares the window, and starts DoLoading, which awaits the
 * scene and then fires the callback. Closing the window is a separate exchange: UnDoLoading tells
 * the scripts that loading has ended, and UnDoLoadingHandler removes it.
 */
#include "src/scenes/LevelManager.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/UIPackage.h"
#include "src/content/Logger.h"
#include "src/scenes/Scene.h"
#include "src/scenes/SceneName.h"
#include "src/scriptbridge/Util.h"

namespace kx {

void LevelManager::LoadLevel(int index, lua::LuaFunction callback, bool bNeedLoading) {
    // Starting from 0, five calls raise the count to 5; the sixth resets it and clears memory.
    if (_switchCount < 5) {
        ++_switchCount;
    } else {
        _switchCount = 0;
        Util::ClearMemory();
    }
    // The function of an earlier load is disposed before it is overwritten, so the Lua reference
    // it holds is given up.
    _loadSuccessCall.Dispose();
    _loadSuccessCall = std::move(callback);
    engine::Time::SetTimeScale(1);
    if (bNeedLoading) {
        toPercent = 0;
        m_tempo = 1;
        if (auto window = preLoadLoadingUiObj()) {
            pb = window->GetChild("pb").As<kelp::GProgressBar>();
            if (auto* bar = pb.Get()) bar->SetValue(0);
        }
    }
    StartTask(DoLoading(index));
}

kelp::Ref<kelp::GComponent> LevelManager::preLoadLoadingUiObj() {
    // The window is reused until UnDoLoadingHandler clears it. It is stored only once fully set
    // up, so a failed creation is tried again on the next call.
    if (loadingUI) return loadingUI;
    auto window = kelp::UIPackage::CreateObject(kPackageName, kWindowName).As<kelp::GComponent>();
    if (!window) return nullptr;
    auto& root = kelp::GRoot::inst();
    window->SetSize(root.width(), root.height());
    window->SetSortingOrder(kSortingOrder);
    if (auto text = window->GetChild("Text_Loading")) text->SetText("加载中...");
    if (auto background = window->GetChild("Image_Bg").As<kelp::GLoader>())
        background->SetURL("LocalRes/Loading.png");
    root.AddChild(window);
    loadingUI = window;
    return window;
}

engine::FrameTask LevelManager::DoLoading(int index) {
    // Waiting for the end of the frame lets the current frame finish before the scene load starts.
    co_await engine::WaitForEndOfFrame();
    currentMapID = index;
    // An index without a scene gives an empty path, which the handle refuses: the task ends here.
    auto scene = Scene::LoadAsync(ScenePathOf(index), [](Scene& loaded) {
        Logger::I("{0}:{1}", ToString(loaded.status), loaded.pathOrURL);
    });
    co_await scene;
    SceneLoadSuccessNotify();
}

void LevelManager::SetToProgress(float percent, float seconds, int /*step*/) {
    toPercent = percent;
    const auto* bar = pb.Get();
    const float current = bar ? static_cast<float>(bar->value()) : 0.0f;
    // From 20 to 80 in 2 seconds gives 60 / 2000 = 0.03 per millisecond. `seconds` must not be
    // zero, and without a bar the current value counts as 0.
    m_tempo = (percent - current) / (seconds * 1000);
}

void LevelManager::SceneLoadSuccessNotify() {
    if (!_loadSuccessCall) return;
    // The member is emptied before the call, so a callback that starts another LoadLevel can store
    // its own function without it being disposed here.
    lua::LuaFunction call = std::exchange(_loadSuccessCall, {});
    call.CallOrReport();
    call.Dispose();
}

void LevelManager::UnDoLoading() {
    pb = nullptr;
    tipsList.clear();
    // The window stays up at this point; only the bar reference and the tips are dropped.
    DoLuaString("SceneManager:EndLoadingHandler()");
}

void LevelManager::UnDoLoadingHandler() {
    if (loadingUI) kelp::GRoot::inst().RemoveChild(loadingUI.As<kelp::GObject>(), true);
    loadingUI = nullptr;
}

void LevelManager::DoLuaString(const std::string& text) {
    if (text.empty()) return;
    if (auto* host = framework::AppFacade::Instance().GetManager<framework::LuaManager>())
        host->DoString(text);
}

void LevelManager::AddLevel(int index) {
    engine::SceneManager::LoadSceneAsync(index, engine::LoadSceneMode::Additive);
}

std::string LevelManager::GetSceneName() {
    return engine::SceneManager::GetActiveScene().name();
}

} // namespace kx
