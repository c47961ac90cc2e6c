#pragma once

namespace kx::framework {

// The framework's component types under the names scenes and the facade use: "LuaManager",
// "LuaLooper", "MainThreadDispatcher", "ThreadManager", "NetworkManager", "DebugManager",
// "TimerManager".
void RegisterFrameworkComponents();

} // namespace kx::framework
