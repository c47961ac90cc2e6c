#pragma once

struct lua_State;

namespace kx {

// Binds the SDK bridge for the scripts: Error, SDKCenter and its services (Account,
// GameAnalysis, Device, DeviceType, FileUtils, BugReport, LogSeverity; Share, Push and
// GameVoice as handles without members). The engine's types must be bound first.
void BindSdkLua(lua_State* L);

} // namespace kx
