#pragma once

namespace kx {

class UrlManager;
namespace framework {
class Dispatcher;
class LuaManager;
} // namespace framework

// Named access to three managers of the application facade; each is created and registered
// under its name when missing. Main thread only.
class InstanceManager {
public:
    // "Url"
    static UrlManager* Url();
    // "LuaManager", the Lua host.
    static framework::LuaManager* Lua();
    // "MainThreadDispatcher"
    static framework::Dispatcher* Dispatcher();
};

} // namespace kx
