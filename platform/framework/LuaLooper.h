#pragma once
// The Lua host's per-frame beats. Every Lua state of the host has two global events,
// `UpdateBeat` (fired from Update) and `LateUpdateBeat` (from LateUpdate), each called with
// (deltaTime, unscaledDeltaTime):
//
//   UpdateBeat:Add(fn)          -- fn(dt, unscaledDt) every frame
//   UpdateBeat:Add(fn, self)    -- fn(self, dt, unscaledDt)
//   UpdateBeat:Remove(fn, self) -- true when it was there
//   UpdateBeat:Count()
//
// Handlers run in the order they were added. A handler added while a beat fires is first called
// on the next frame; one removed while it fires is not called any more. An error in a handler is
// logged as "LuaException: ..." and the other handlers still run.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/lua/Handles.h"

namespace kx::framework {

class LuaManager;

class LuaLooper : public engine::Behaviour {
public:
    static constexpr const char* kUpdateBeat = "UpdateBeat";
    static constexpr const char* kLateUpdateBeat = "LateUpdateBeat";

    // Defines the beats in a new state; returns the function that fires one by name.
    static lua::LuaFunction InstallBeats(lua_State* L);

    void SetManager(LuaManager* manager) { m_manager = manager; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<LuaManager> m_manager;
};

} // namespace kx::framework
