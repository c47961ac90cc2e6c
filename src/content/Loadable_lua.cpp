/*
 * Exposes the loading states and the Loadable base class to Lua, so that scripts can poll, release
 * and step items. Load() is not bound on this class.
 */
#include "platform/lua/ClassBuilder.h"
#include "src/content/Content_lua.h"
#include "src/content/Loadable.h"

namespace kx {

void BindLoadable(lua_State* L) {
    lua::EnumBuilder(L, "LoadableStatus")
        .Value("Wait", LoadableStatus::Wait)
        .Value("Loading", LoadableStatus::Loading)
        .Value("DependentLoading", LoadableStatus::DependentLoading)
        .Value("SuccessToLoad", LoadableStatus::SuccessToLoad)
        .Value("FailedToLoad", LoadableStatus::FailedToLoad)
        .Value("Unloaded", LoadableStatus::Unloaded)
        .Value("CheckVersion", LoadableStatus::CheckVersion)
        .Value("Downloading", LoadableStatus::Downloading);

    // LoadImmediate is virtual, so a call reaches the override of the item's real type, or the
    // throwing base version. isDone is a C++ method but is registered as a read-only value, like
    // the fields beside it.
    lua::ClassBuilder<Loadable>(L, "Loadable")
        .Method("LoadImmediate", &Loadable::LoadImmediate)
        .Method("Release", &Loadable::Release)
        .Static("UpdateLoadables", &Loadable::UpdateLoadables)
        .ReadOnly("error", &Loadable::error)
        .ReadOnly("isDone", &Loadable::isDone)
        .Property("pathOrURL", &Loadable::pathOrURL)
        .ReadOnly("progress", &Loadable::progress)
        .ReadOnly("status", &Loadable::status);
}

} // namespace kx
