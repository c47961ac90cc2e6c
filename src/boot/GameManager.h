#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string_view>

namespace kx {

using VoidDelegate = std::function<void()>;
using VoidParamDelegate = std::function<void(bool)>;

// The facade's "GameManager": forwards the application's lifetime notices (pause, low memory,
// quit) to the scripts and closes the Lua host at the end. Lives for the whole run.
class GameManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "GameManager";

    VoidDelegate onApplicationQuitCallback;
    VoidParamDelegate onApplicationPauseCallback;

    void FirstLoginInit() {}

protected:
    void Awake() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void CallLowMemoryWarning();

    int m_lowMemoryConnection = 0;
};

} // namespace kx
