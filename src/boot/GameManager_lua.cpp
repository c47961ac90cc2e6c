/*
 * Gives scripts the GameManager class, whose two callback properties are the std::function members
 * that the pause and quit notices test and call.
 */
#include "src/boot/Boot_lua.h"
#include "src/boot/GameManager.h"

#include "platform/engine/Component.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/Handles.h"

namespace kx {

// The class names engine::Component as its base, so that class must already be bound in this
// state.
void BindGameManager(lua_State* L) {
    lua::ClassBuilder<GameManager, engine::Component>(L, "GameManager")
        .Method("FirstLoginInit", &GameManager::FirstLoginInit)
        .Property("onApplicationQuitCallback", &GameManager::onApplicationQuitCallback)
        .Property("onApplicationPauseCallback", &GameManager::onApplicationPauseCallback);
}

} // namespace kx
