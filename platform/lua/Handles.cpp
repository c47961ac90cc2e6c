/*
 * Keeps Lua values reachable from C++ by holding references in the registry. The LuaRef
 * constructor takes a reference, and Dispose or the Slot's destructor gives it back through the
 * StateLink. LuaFunction and LuaTable add type checks and table access on top.
 */
#include "platform/lua/Handles.h"

namespace kx::lua {

namespace detail {

// Leaves the value on the stack. An error object such as a table has no text and gets the fixed
// message.
std::string ErrorTextOnTop(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return text ? std::string(text, length) : std::string("(error object is not a string)");
}

} // namespace detail

LuaRef::Slot::~Slot() {
    if (ref != LUA_NOREF) link->Unref(ref);
}

LuaRef::LuaRef(lua_State* L, int idx) {
    StateLink* link = StateLink::Find(L);
    if (!link) throw Error("this Lua state was not opened by kx::lua::LuaState");
    link->CheckThread();
    link->FlushReleases();
    lua_pushvalue(L, idx);
    slot_ = std::make_shared<Slot>();
    slot_->link = link->shared_from_this();
    // luaL_ref pops the copy pushed above, so the caller's stack is unchanged.
    slot_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaRef::Dispose() {
    if (!slot_ || slot_->ref == LUA_NOREF) return;
    // Clearing ref first keeps the destructor from releasing it a second time.
    slot_->link->Unref(std::exchange(slot_->ref, LUA_NOREF));
}

void LuaRef::Push(lua_State* L) const {
    // A reference number means something only in its own state's registry, so another state gets
    // nil.
    if (IsValid() && StateLink::Find(L) == slot_->link.get())
        PushReferenced(L);
    else
        lua_pushnil(L);
}

bool LuaRef::RawEquals(const LuaRef& other) const {
    if (!IsValid() || !other.IsValid() || slot_->link != other.slot_->link) return false;
    if (slot_ == other.slot_) return true;
    lua_State* L = slot_->link->State();
    StackRestore restore(L);
    PushReferenced(L);
    other.PushReferenced(L);
    return lua_rawequal(L, -1, -2) != 0;
}

LuaFunction LuaFunction::At(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_isfunction(L, idx)) throw Expected("function", L, idx);
    return LuaFunction(L, idx);
}

LuaTable LuaTable::At(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_istable(L, idx)) throw Expected("table", L, idx);
    return LuaTable(L, idx);
}

size_t LuaTable::Length() const {
    lua_State* L = Enter();
    if (!L) return 0;
    PushReferenced(L);
    const size_t length = lua_objlen(L, -1);
    lua_pop(L, 1);
    return length;
}

void LuaTable::CallAccessor(lua_State* L, int args) {
    // The function and its arguments must already be pushed. Two arguments leave one result, any
    // other count none.
    if (lua_pcall(L, args, args == 2 ? 1 : 0, 0) != 0) throw LuaException(detail::ErrorTextOnTop(L));
}

} // namespace kx::lua
