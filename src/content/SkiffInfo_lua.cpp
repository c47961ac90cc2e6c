/*
 * Registers the static getters of SkiffInfo with a Lua state, so that scripts can call them by
 * name.
 */
#include "platform/lua/ClassBuilder.h"
#include "src/content/Content_lua.h"
#include "src/content/SkiffInfo.h"

namespace kx {

void BindSkiffInfo(lua_State* L) {
    lua::ClassBuilder<SkiffInfo>(L, "SkiffInfo")
        .Static("GetDownloadURL", &SkiffInfo::GetDownloadURL)
        .Static("GetInfo", &SkiffInfo::GetInfo)
        .Static("GetVersion", &SkiffInfo::GetVersion);
}

} // namespace kx
