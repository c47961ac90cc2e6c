#include "platform/lua/LuaState.h"

#include "platform/lua/StackGuard.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>

namespace kx::lua {

namespace {

// Message handler: the message (or a description of a non-string error) and the traceback.
int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

int IndexTable(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int AssignTable(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

// Walks a dotted path of globals, leaving the value at `slot` (the top), and answers its type;
// a nil part ends the walk. raw: plain reads only, the common case; when a step would need the
// metatable-honouring lookup (a miss in a table that has a metatable, or indexing something that
// is not a table) answers LUA_TNONE with nothing pushed. Otherwise every step honours
// metatables, and may raise errors.
[[gnu::always_inline]] inline int WalkPath(lua_State* L, int slot, std::string_view path, bool raw) {
    int container = LUA_GLOBALSINDEX;
    for (;;) {
        const auto dot = std::find(path.begin(), path.end(), '.');
        const std::string_view part(path.begin(), dot);
        lua_pushlstring(L, part.data(), part.size());
        if (raw)
            lua_rawget(L, container);
        else
            lua_gettable(L, container);
        const int type = lua_type(L, -1);
        if (raw && type == LUA_TNIL && lua_getmetatable(L, container)) {
            lua_settop(L, slot - 1);
            return LUA_TNONE;
        }
        if (container != LUA_GLOBALSINDEX) lua_replace(L, slot);
        if (dot == path.end() || type == LUA_TNIL) return type;
        if (raw && type != LUA_TTABLE) {
            lua_settop(L, slot - 1);
            return LUA_TNONE;
        }
        container = slot;
        path.remove_prefix(part.size() + 1);
    }
}

// (path) → the value at the dotted path, every step honouring metatables; run protected.
int Resolve(lua_State* L) {
    size_t length = 0;
    const char* path = lua_tolstring(L, 1, &length);
    WalkPath(L, 2, {path, length}, false);
    return 1;
}

int CollectGarbage(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

int Reference(lua_State* L, lua_CFunction function) {
    lua_pushcfunction(L, function);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

} // namespace

LuaState::LuaState() : L_(luaL_newstate()) {
    if (!L_) throw std::bad_alloc();
    luaL_openlibs(L_);
    link_ = std::make_shared<StateLink>(L_);
    link_->tracebackRef = Reference(L_, &Traceback);
    link_->getTableRef = Reference(L_, &IndexTable);
    link_->setTableRef = Reference(L_, &AssignTable);
    link_->resolveRef = Reference(L_, &Resolve);
}

LuaState::~LuaState() {
    Close();
}

void LuaState::Close() {
    if (!L_) return;
    link_->CheckThread();
    // First the link, so that handles destroyed by finalizers during lua_close keep off the state.
    link_->Close();
    lua_close(std::exchange(L_, nullptr));
}

Result<> LuaState::DoString(std::string_view code, std::string_view chunkName) {
    return DoBuffer(code, chunkName.empty() ? code : chunkName);
}

Result<> LuaState::DoBuffer(std::string_view bytes, std::string_view chunkName) {
    if (!Enter()) return {false, "the Lua state is closed"};
    const int handler = detail::PushTraceback(L_, *link_);
    const std::string name(chunkName);
    if (luaL_loadbuffer(L_, bytes.data(), bytes.size(), name.c_str()) != 0) {
        std::string error = detail::ErrorTextOnTop(L_);
        lua_settop(L_, handler - 1);
        return {false, std::move(error)};
    }
    return detail::ProtectedCall<void>(L_, handler);
}

Result<> LuaState::DoFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {false, "cannot open " + path};
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return DoBuffer(bytes.str(), "@" + path);
}

bool LuaState::PushGlobal(std::string_view path) {
    if (!Enter()) return false;
    return PushPath(path, lua_gettop(L_) + 1) != LUA_TNIL;
}

int LuaState::PushPath(std::string_view path, int slot) {
    const int type = WalkPath(L_, slot, path, true);
    if (type != LUA_TNONE) return type;
    lua_rawgeti(L_, LUA_REGISTRYINDEX, link_->resolveRef);
    lua_pushlstring(L_, path.data(), path.size());
    if (lua_pcall(L_, 1, 1, 0) != 0) {
        lua_pop(L_, 1);
        lua_pushnil(L_);
    }
    return lua_type(L_, -1);
}

LuaFunction LuaState::GetFunction(std::string_view path) {
    if (!L_) return {};
    StackRestore restore(L_);
    return PushGlobal(path) && lua_isfunction(L_, -1) ? LuaFunction::At(L_, -1) : LuaFunction();
}

LuaTable LuaState::GetTable(std::string_view path) {
    if (!L_) return {};
    StackRestore restore(L_);
    return PushGlobal(path) && lua_istable(L_, -1) ? LuaTable::At(L_, -1) : LuaTable();
}

LuaTable LuaState::NewTable() {
    if (!Enter()) return {};
    StackRestore restore(L_);
    lua_newtable(L_);
    return LuaTable::At(L_, -1);
}

std::string LuaState::NotCallable(std::string_view path) const {
    return "attempt to call '" + std::string(path) + "' (a " + luaL_typename(L_, -1) + " value)";
}

void LuaState::Collect() {
    if (!Enter()) return;
    // A script's finalizer may raise an error; it is reported instead of escaping unprotected.
    if (lua_cpcall(L_, &CollectGarbage, nullptr) != 0) {
        link_->ReportError(detail::ErrorTextOnTop(L_));
        lua_pop(L_, 1);
    }
}

size_t LuaState::MemoryBytes() const {
    if (!L_) return 0;
    return static_cast<size_t>(lua_gc(L_, LUA_GCCOUNT, 0)) * 1024 +
           static_cast<size_t>(lua_gc(L_, LUA_GCCOUNTB, 0));
}

void LuaState::SetErrorHook(ErrorHook hook) {
    link_->SetErrorHook(std::move(hook));
}

void LuaState::AddSearcher(Searcher searcher) {
    if (!Enter()) return;
    KX_LUA_STACK_GUARD(L_);
    lua_pushliteral(L_, "package");
    lua_rawget(L_, LUA_GLOBALSINDEX);
    lua_getfield(L_, -1, "loaders");
    for (int i = static_cast<int>(lua_objlen(L_, -1)); i >= 2; --i) {
        lua_rawgeti(L_, -1, i);
        lua_rawseti(L_, -2, i + 1);
    }
    PushFunction(L_, "searcher", [searcher = std::move(searcher)](lua_State* L) -> int {
        const std::string module = Converter<std::string>::Get(L, 1);
        const std::optional<Chunk> chunk = searcher(module);
        if (!chunk) {
            lua_pushstring(L, ("\n\tno chunk '" + module + "' from the script searcher").c_str());
            return 1;
        }
        if (luaL_loadbuffer(L, chunk->code.data(), chunk->code.size(), chunk->name.c_str()) != 0)
            throw Error("error loading module '" + module + "' from " + chunk->name + ":\n\t" +
                        detail::ErrorTextOnTop(L));
        return 1;
    });
    lua_rawseti(L_, -2, 2);
    lua_pop(L_, 2);
}

} // namespace kx::lua
