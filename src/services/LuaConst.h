#pragma once
// Path settings of the Lua runtime. The directories follow the application's paths, so they are
// read when asked for.
#include <string>
#include <string_view>

namespace kx {

class LuaConst {
public:
    static std::string luaDir(); // application data path + "/Code/Quillwork/Lua"
    static constexpr std::string_view osDir = "Android";
    static std::string luaResDir(); // "{0}/{1}/Lua" of the persistent data path and osDir
    static std::string zbsDir();    // luaResDir + "/mobdebug/"
    static inline bool openLuaSocket = true;
    static inline bool openLuaDebugger = false;
};

} // namespace kx
