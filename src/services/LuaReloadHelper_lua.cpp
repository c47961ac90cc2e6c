#include "platform/lua/ClassBuilder.h"
#include "src/services/LuaConst.h"
#include "src/services/LuaReloadHelper.h"
#include "src/services/Services_lua.h"

namespace kx {

void BindLuaReloadHelper(lua_State* L) {
    lua::ClassBuilder<LuaConst>(L, "LuaConst")
        .StaticReadOnly("luaDir", &LuaConst::luaDir)
        .StaticReadOnly("osDir", [] { return std::string(LuaConst::osDir); })
        .StaticReadOnly("luaResDir", &LuaConst::luaResDir)
        .StaticReadOnly("zbsDir", &LuaConst::zbsDir)
        .StaticProperty("openLuaSocket", &LuaConst::openLuaSocket)
        .StaticProperty("openLuaDebugger", &LuaConst::openLuaDebugger);

    lua::ClassBuilder<LuaReloadHelper>(L, "LuaReloadHelper")
        .StaticProperty("luaPath", &LuaReloadHelper::luaPath,
                        [](std::string path) { LuaReloadHelper::SetLuaPath(path); })
        .Static("Init", &LuaReloadHelper::Init)
        .Static("ReloadLuaFile", &LuaReloadHelper::ReloadLuaFile)
        .Static("ReloadAllFile", &LuaReloadHelper::ReloadAllFile)
        .Static("OpenToolFrame", &LuaReloadHelper::OpenToolFrame)
        .Static("GetFileList", &LuaReloadHelper::GetFileList);
}

} // namespace kx
