#pragma once
// The toolkit's classes for Lua scripts. Each class is a global table named as the class
// (UIPackage, GRoot, Window, GButton, Timers, GTween, EaseType, ...). Widgets reach Lua as weak
// handles: a disposed widget is pushed as nil, and using one that Lua still holds raises an
// error. Packages, tweeners and wrappers are shared with Lua.
#include "platform/kelp/Ref.h"
#include "platform/lua/Lua.h"

#include <memory>

template <class T> struct kx::lua::WeakHandleTraits<kx::kelp::Ref<T>> {
    using Element = T;
    static T* Get(const kx::kelp::Ref<T>& handle) { return handle.Get(); }
    static kx::kelp::Ref<T> Make(T* object) {
        return object ? kx::kelp::Ref<T>(std::static_pointer_cast<T>(object->shared_from_this())) : nullptr;
    }
};

namespace kx::kelp {

namespace lua_bindings {
// One per *_lua.cpp file, in the order BindKelpLua calls them (bases before derived classes).
void RegisterObjects(lua_State* L);
void RegisterControllers(lua_State* L);
void RegisterTransitions(lua_State* L);
void RegisterTextFields(lua_State* L);
void RegisterButtons(lua_State* L);
void RegisterProgressBars(lua_State* L);
void RegisterLoaders(lua_State* L);
void RegisterGraphs(lua_State* L);
void RegisterWindows(lua_State* L);
void RegisterPackages(lua_State* L);
void RegisterTimers(lua_State* L);
void RegisterTweens(lua_State* L);
void RegisterPresentation(lua_State* L);
} // namespace lua_bindings

} // namespace kx::kelp
