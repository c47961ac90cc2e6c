#include "src/resources/InstantiateObject_lua.h"

#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/resources/InstantiateObject.h"

namespace kx {

void BindInstantiateObject(lua_State* L) {
    lua::ClassBuilder<InstantiateObject, Operation>(L, "InstantiateObject")
        .Static("InstantiateAsync",
                [](std::string path) { return InstantiateObject::InstantiateAsync(path); })
        .Method("Start", &InstantiateObject::Start)
        .Method("Destroy", &InstantiateObject::Destroy)
        .Static("UpdateObjects", &InstantiateObject::UpdateObjects)
        .Property("path", &InstantiateObject::path)
        .Property("result", &InstantiateObject::result);
}

} // namespace kx
