#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kelp/GComponent.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/Ref.h"
#include "platform/lua/Handles.h"

#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The facade's manager "LevelManager": switches the game's main scenes for the scripts under a
// full-screen loading window, and calls the script's callback once the scene is there.
class LevelManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "LevelManager";
    static constexpr const char* kPackageName = "加载界面";
    static constexpr const char* kWindowName = "地图加载界面";
    static constexpr int kSortingOrder = 9999;

    int currentMapID = 0;
    // Scene switches since the last memory clean-up (0 to 5).
    int _switchCount = 0;
    std::vector<lua::LuaTable> tipsList;
    kelp::Ref<kelp::GComponent> loadingUI;
    lua::LuaFunction _loadSuccessCall;
    kelp::Ref<kelp::GProgressBar> pb;
    float toPercent = 0;
    // Progress per millisecond that reaches toPercent in the time SetToProgress was given.
    float m_tempo = 1;

    // `callback` (may be empty) is called with no arguments once the scene handle has finished;
    // a later LoadLevel drops it uncalled.
    void LoadLevel(int index, lua::LuaFunction callback, bool bNeedLoading);
    // The loading window, made on the first call (null when the toolkit cannot make it). Its
    // package must have been added.
    kelp::Ref<kelp::GComponent> preLoadLoadingUiObj();
    void SetToProgress(float percent, float seconds, int step);
    void SceneLoadSuccessNotify();
    // Loading has ended: the scripts are told, and remove the window when they are ready.
    void UnDoLoading();
    void UnDoLoadingHandler();
    void RemoveLoadUi() { UnDoLoadingHandler(); }
    void DoLuaString(const std::string& text);
    void AddLevel(int index);
    std::string GetSceneName();

protected:
    void Update() override {}

private:
    engine::FrameTask DoLoading(int index);
};

} // namespace kx
