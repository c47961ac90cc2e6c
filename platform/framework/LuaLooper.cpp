/*
 * Defines the beat events in Lua and fires them each frame from C++. InstallBeats runs the script
 * below in a new state and returns its fire function, which LuaManager keeps. Update and
 * LateUpdate go through LuaManager::FireBeat, which calls that function with the beat's name. The
 * handler lists live in the Lua state, so a new state starts with empty ones.
 */
#include "platform/framework/LuaLooper.h"

#include "platform/engine/Time.h"
#include "platform/framework/LuaManager.h"

namespace kx::framework {

namespace {

// Runs with the error reporter as its argument and returns fire(name, ...).
constexpr std::string_view kBeats = R"lua(
local report = ...
local traceback, unpack, remove = debug.traceback, unpack, table.remove

local Beat = {}
Beat.__index = Beat

function Beat:Add(fn, obj)
    local list = self.handlers
    list[#list + 1] = { fn = fn, obj = obj }
end

function Beat:Remove(fn, obj)
    local list = self.handlers
    for i = 1, #list do
        local h = list[i]
        if h.fn == fn and h.obj == obj then
            h.removed = true
            remove(list, i)
            return true
        end
    end
    return false
end

function Beat:Count()
    return #self.handlers
end

local function fire(beat, ...)
    local list = beat.handlers
    if #list == 0 then return end
    local snapshot = { unpack(list) }
    for i = 1, #snapshot do
        local h = snapshot[i]
        if not h.removed then
            local ok, err
            if h.obj ~= nil then
                ok, err = xpcall(h.fn, traceback, h.obj, ...)
            else
                ok, err = xpcall(h.fn, traceback, ...)
            end
            if not ok then report(err) end
        end
    end
end

local beats = {}
for _, name in ipairs({ "UpdateBeat", "LateUpdateBeat" }) do
    beats[name] = setmetatable({ handlers = {} }, Beat)
    _G[name] = beats[name]
end

return function(name, ...)
    local beat = beats[name]
    if beat then fire(beat, ...) end
end
)lua";

} // namespace

// The script fires from a copy of the handler list, so a handler may add or remove entries without
// upsetting the loop; Remove also marks the entry, because the copy still holds it. Add does not
// look for duplicates and Remove takes the first match, so a function added twice must be removed
// twice.
lua::LuaFunction LuaLooper::InstallBeats(lua_State* L) {
    lua::StackRestore restore(L);
    if (luaL_loadbuffer(L, kBeats.data(), kBeats.size(), "=LuaLooper") != 0)
        throw lua::LuaException(lua::detail::ErrorTextOnTop(L));
    lua::PushFunction(L, "report", [](const std::string& text) { LuaManager::LogException(text); });
    if (lua_pcall(L, 1, 1, 0) != 0) throw lua::LuaException(lua::detail::ErrorTextOnTop(L));
    return lua::LuaFunction::At(L, -1);
}

void LuaLooper::Update() {
    // The reference is weak: without a manager, or after its destruction, the frame passes without
    // a beat.
    if (LuaManager* manager = m_manager.Get())
        manager->FireBeat(kUpdateBeat, engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void LuaLooper::LateUpdate() {
    if (LuaManager* manager = m_manager.Get())
        manager->FireBeat(kLateUpdateBeat, engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

} // namespace kx::framework
