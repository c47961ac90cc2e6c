/*
 * Lets scripts walk the scene: from a component to its object, from either to the transform, and
 * between transforms by parent, index or path. Each of these steps returns a Ref, so a script
 * receives a weak handle and not an owned object, and a step that ends in null reads as nil.
 */
#include "platform/framework/EngineTypes_lua.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/framework/Vectors_lua.h"
#include "platform/lua/ClassBuilder.h"

namespace kx::framework {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

void BindEngineTypes(lua_State* L) {
    BindVectors(L);
    lua::ClassBuilder<Component>(L, "Component")
        .ReadOnly("name", [](const Component& c) { return c.name(); })
        .ReadOnly("gameObject", [](const Component& c) { return Ref<GameObject>(c.gameObject()); })
        .ReadOnly("transform", [](const Component& c) { return Ref<Transform>(&c.transform()); });

    lua::ClassBuilder<GameObject>(L, "GameObject")
        .ReadOnly("name", [](const GameObject& go) { return go.name(); })
        .ReadOnly("activeSelf", &GameObject::activeSelf)
        .ReadOnly("transform", [](GameObject& go) { return Ref<Transform>(&go.transform()); });

    // With Component named as the base, a transform also answers name and gameObject. GetChild
    // passes the script's index on unchanged, with no shift from Lua's usual counting from 1.
    lua::ClassBuilder<Transform, Component>(L, "Transform")
        .ReadOnly("parent", [](const Transform& t) { return Ref<Transform>(t.parent()); })
        .ReadOnly("childCount", &Transform::childCount)
        .Method("GetChild", [](const Transform& t, int index) { return Ref<Transform>(t.GetChild(index)); })
        .Method("Find",
                [](const Transform& t, const std::string& path) { return Ref<Transform>(t.Find(path)); });
}

} // namespace kx::framework
