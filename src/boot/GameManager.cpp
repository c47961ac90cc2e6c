/*
 * Passes application notices on to the scripts and shuts the Lua host down when the object goes.
 * Awake subscribes to the low-memory signal and OnDestroy ends that subscription before closing
 * the host. Pause and quit reach a script through the callback fields, and pause also through
 * ScriptEntries.
 */
#include "src/boot/GameManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/boot/AppConst.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/scriptbridge/Util.h"
#include "src/services/LuaReloadHelper.h"
#include "src/ui/ExUIPackage.h"

namespace kx {

void GameManager::Awake() {
    // The handler captures this, so the returned id must be kept for OnDestroy to disconnect; a
    // signal after destruction would otherwise call into a dead object.
    m_lowMemoryConnection = engine::Application::lowMemory().Connect([this] { CallLowMemoryWarning(); });
    engine::DontDestroyOnLoad(gameObject());
    if (AppConst::DebugMode) LuaReloadHelper::Init();
}

void GameManager::CallLowMemoryWarning() {
    // A script error is logged; the notice must not take the frame loop down.
    Util::SafeCall(ScriptEntries::OnLowMemoryWarning);
}

// The callback a script may have set runs first, then the global script entry. Both get the same
// flag, and an unset callback is skipped because calling an empty std::function throws.
void GameManager::OnApplicationPause(bool pause) {
    engine::Debug::Log("OnApplicationPause");
    if (onApplicationPauseCallback) onApplicationPauseCallback(pause);
    Util::SafeCall(ScriptEntries::OnApplicationPause, pause);
}

void GameManager::OnApplicationQuit() {
    engine::Debug::Log("OnApplicationQuit");
    if (onApplicationQuitCallback) onApplicationQuitCallback();
    if (engine::Application::isEditor()) ExUIPackage::ClearAllData();
}

void GameManager::OnDestroy() {
    engine::Application::lowMemory().Disconnect(m_lowMemoryConnection);
    // Looks the host up instead of using InstanceManager::Lua(), which would create one during
    // shutdown if it were missing.
    if (auto* host = framework::AppFacade::Instance().GetManager<framework::LuaManager>()) host->Close();
    engine::Debug::Log("~GameManager was destroyed");
}

} // namespace kx
