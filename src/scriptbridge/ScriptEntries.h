#pragma once

#include "platform/framework/LuaManager.h"

#include <functional>
#include <string>
#include <string_view>

namespace kx {

// A script function the shell calls by name: a global (empty table) or table + "." + function.
// An optional one is looked up first and skipped when the scripts do not define it.
struct ScriptEntry {
    std::string_view table;
    std::string_view function;
    bool optional = false;

    std::string path() const {
        return table.empty() ? std::string(function) : std::string(table) + "." + std::string(function);
    }
};

// Every script function the shell calls, in one place. Call them through Util::Call /
// Util::SafeCall.
namespace ScriptEntries {

inline constexpr std::string_view kMainScript = "Main.lua.txt";
inline constexpr ScriptEntry Main{{}, "Main"};
inline constexpr ScriptEntry UpdateAllToRestart{{}, "UpdateAllToRestart"};
inline constexpr ScriptEntry Restart{{}, "restart", true};
inline constexpr ScriptEntry OpenToolFrame{{}, "Fun_OpenToolFrame"};
inline constexpr ScriptEntry GoToLoginUI{"GlobalFunc", "GoToLoginUI"};
inline constexpr ScriptEntry ShowWnd{"GlobalFunc", "ShowWnd"};
inline constexpr std::string_view kWndBattleMain = "WndBattleMain";
inline constexpr ScriptEntry CreateDungeon{"DungeonMgr", "CreateDungeon"};
inline constexpr ScriptEntry InitBattleFormationData{"BattleEnterLogic", "InitBattleFormationData"};
inline constexpr ScriptEntry InitBattleHero{"BattleEnterLogic", "InitBattleHero"};
inline constexpr ScriptEntry ShowBattleView{"BattleEnterLogic", "ShowBattleView"};
// Run as source text, not called by name.
inline constexpr std::string_view kEndLoadingHandler = "SceneManager:EndLoadingHandler()";
inline constexpr ScriptEntry OnApplicationPause{{}, "OnApplicationPause", true};
inline constexpr ScriptEntry OnLowMemoryWarning{{}, "OnLowMemoryWarning", true};

// What the Lua host's start runs: "Main.lua.txt", then "Main"; "UpdateAllToRestart" on a later
// start after new content. onStage hears "Lua.DoFile main before" / "... after".
inline framework::LuaStartup HostStartup(std::function<void(const char* stage)> onStage = {}) {
    return {std::string(kMainScript), std::string(Main.function), std::string(UpdateAllToRestart.function),
            std::move(onStage)};
}

// What every start of the Lua host runs: the boot's hand-overs and the update screen's. The boot
// adds its timing lines (onStage) at load.
inline framework::LuaStartup Startup = HostStartup();

} // namespace ScriptEntries
} // namespace kx
