/*
 * Owns the scripts' Lua state: opens it, runs the start script, passes the frame beats on and
 * closes or replaces it. Open installs the error hook, the module searcher, the beats and the
 * bound classes before any script runs. PushPath finds a Lua value from its dotted path, using key
 * strings that PushKey caches in the registry, and ReadResults turns stack values into C++ ones.
 * The key cache and the beat function belong to one state, so Close clears them with it.
 */
#include "platform/framework/LuaManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/Framework_lua.h"
#include "platform/framework/LuaLooper.h"
#include "platform/framework/LuaScriptLoader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kx::framework {

namespace {

// Shared by all managers and kept across states: each Open applies it again, while setting it does
// not touch a state already open. Being a local static, it is made on first use, whatever the
// order of static initialization.
LuaManager::Binder& ApplicationBinder() {
    static LuaManager::Binder binder;
    return binder;
}

} // namespace

void LuaManager::SetBinder(Binder binder) {
    ApplicationBinder() = std::move(binder);
}

void LuaManager::LogException(std::string_view text) {
    engine::Debug::LogMessage(engine::LogType::Exception, "LuaException: " + std::string(text),
                              engine::Debug::CurrentStackTrace(1));
}

void LuaManager::Awake() {
    Open();
}

void LuaManager::OnDestroy() {
    Close();
}

void LuaManager::Open() {
    m_lua = std::make_unique<lua::LuaState>();
    lua_State* L = m_lua->Raw();
    m_link = lua::StateLink::Find(L);
    m_lua->SetErrorHook([](const std::string& text) { LogException(text); });

    // Scripts come only from the host's loader, never from the working directory.
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
    m_lua->AddSearcher(&LuaScriptLoader::FindModule);

    m_fireBeat = LuaLooper::InstallBeats(L);
    BindFrameworkLua(L);
    if (const Binder& bind = ApplicationBinder()) bind(L);
}

// The first call runs the main file and function; a Lua error there is logged, yet the manager
// counts as started and the looper still runs. A later call returns true without running anything,
// or, when new content was downloaded, calls the restart function and returns false.
bool LuaManager::InitStart(bool newContentDownloaded, const LuaStartup& startup) {
    if (m_started) {
        if (!newContentDownloaded) return true;
        SafeCall(startup.restartFunction);
        return false;
    }
    // Set before the main script runs, so a nested call takes the branch above and does not start
    // it again.
    m_started = true;
    if (!m_lua) Open();
    if (startup.onStage) startup.onStage("Lua.DoFile main before");
    try {
        DoFile(startup.mainFile);
        CallFunction<void>(startup.mainFunction);
    } catch (const lua::LuaException& e) {
        LogException(e.what());
    }
    if (startup.onStage) startup.onStage("Lua.DoFile main after");
    StartLooper();
    return true;
}

void LuaManager::StartLooper() {
    // A looper already on the object is reused; a second one would fire each beat twice a frame.
    LuaLooper* looper = gameObject()->GetComponent<LuaLooper>();
    if (!looper) looper = gameObject()->AddComponent<LuaLooper>();
    if (looper) looper->SetManager(this);
}

// Without a state this does nothing. A script that cannot be found and one that fails both end in
// a LuaException.
void LuaManager::DoFile(std::string_view name) {
    if (!state()) return;
    std::optional<lua::LuaState::Chunk> chunk = LuaScriptLoader::Find(name);
    if (!chunk) throw lua::LuaException("cannot open " + std::string(name));
    lua::Result<> result = m_lua->DoBuffer(chunk->code, chunk->name);
    if (!result) throw lua::LuaException(result.error);
}

void LuaManager::DoString(std::string_view code, std::string_view chunkName) {
    if (!state()) return;
    lua::Result<> result = m_lua->DoString(code, chunkName);
    if (!result) throw lua::LuaException(result.error);
}

lua::LuaFunction LuaManager::GetFunction(std::string_view path) {
    return state() ? m_lua->GetFunction(path) : lua::LuaFunction();
}

void LuaManager::LuaGC() {
    if (state()) m_lua->Collect();
}

// Unlike InitStart, this lets a failing main file throw to the caller, with the new state left
// open and marked as started. The second function is optional and skipped when the path yields
// none. The looper needs no new wiring, as it refers to the manager and not to the state.
void LuaManager::Restart(std::string_view mainFile, std::string_view afterRestart) {
    Close();
    Open();
    m_started = true;
    DoFile(mainFile);
    if (GetFunction(afterRestart)) CallFunction<void>(afterRestart);
}

void LuaManager::Close() {
    if (!m_lua) return;
    // The cached references are numbers in this state's registry; carried over, they would push
    // unrelated values in the next one. They and the beat function are dropped while the state is
    // still open.
    m_keys = {};
    m_fireBeat = {};
    m_lua->Close();
    m_lua.reset();
    m_link = nullptr;
}

void LuaManager::FireBeat(const char* beat, float deltaTime, float unscaledDeltaTime) {
    lua::Result<> result = m_fireBeat.PCall(beat, deltaTime, unscaledDeltaTime);
    // An empty function, as after Close, is not worth a log entry every frame; only failures of a
    // live one are reported.
    if (!result && m_fireBeat) LogException(result.error);
}

// On a hit the string comes from the registry, which spares Lua from hashing and interning it
// again. The same address and length do not prove the same name, since a buffer that held "Foo"
// may now hold "Bar", so the characters are compared too.
inline void LuaManager::PushKey(lua_State* L, std::string_view key) {
    if (!key.empty() && key.size() <= kMaxKeyLength) {
        const KeySlot& slot = m_keys[SlotOf(key)];
        if (slot.data == key.data() && slot.size == key.size()) {
            // A plain loop: the names are short, a library call costs more.
            std::size_t i = 0;
            while (i < key.size() && slot.text[i] == key[i])
                ++i;
            if (i == key.size()) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, slot.ref);
                return;
            }
        }
    }
    PushNewKey(L, key);
}

// The newest name takes over its slot. The slot's registry reference is made once and then reused,
// so the cache adds at most one registry entry per slot however many names pass through.
void LuaManager::PushNewKey(lua_State* L, std::string_view key) {
    lua_pushlstring(L, key.data(), key.size());
    if (key.empty() || key.size() > kMaxKeyLength) return;
    KeySlot& slot = m_keys[SlotOf(key)];
    // Storing in the registry pops this copy and leaves the original on the stack for the caller.
    lua_pushvalue(L, -1);
    if (slot.ref == LUA_NOREF)
        slot.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    else
        lua_rawseti(L, LUA_REGISTRYINDEX, slot.ref);
    slot.data = key.data();
    slot.size = static_cast<uint8_t>(key.size());
    std::copy(key.begin(), key.end(), slot.text);
}

// Pushes the value at path, or at last inside it when last is not empty, stores its stack index in
// slot and returns its Lua type. The stack top must be base on entry. With base 3, path "Game" and
// last "Start", the table lands at 4 and the function at 5, which is base + 2.
int LuaManager::PushPath(lua_State* L, int base, std::string_view path, std::string_view last, int* slot) {
    // Plain tables are walked with raw reads, which is what a lookup with metamethods does
    // whenever the key is present; anything else takes the state's protected lookup. Each step
    // leaves its value on top of the one it came from: the caller's stack restore drops them.
    const auto plain = [](std::string_view name) { // a plain scan: names are short, a library call costs more
        for (char c : name)
            if (c == '.') return false;
        return !name.empty();
    };
    if (plain(path) && plain(last)) {
        // The usual call, a function in a global table, with nothing unusual on the way.
        PushKey(L, path);
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (lua_type(L, -1) == LUA_TTABLE) {
            PushKey(L, last);
            lua_rawget(L, -2);
            const int type = lua_type(L, -1);
            // A raw nil is not final, as a metatable may still supply the value, so the general
            // walk below starts afresh.
            if (type != LUA_TNIL) {
                *slot = base + 2;
                return type;
            }
        }
        lua_settop(L, base);
    }
    int top = base;
    int table = LUA_GLOBALSINDEX; // where the next part is looked up
    std::string_view rest = path, then = last;
    for (;;) {
        size_t length = 0;
        while (length < rest.size() && rest[length] != '.')
            ++length;
        PushKey(L, rest.substr(0, length));
        lua_rawget(L, table);
        const int type = lua_type(L, -1);
        // Without a metatable nil is the true answer and the walk goes on. With one, the metatable
        // has just been pushed, and the lua_settop after the loop drops it too.
        if (type == LUA_TNIL && lua_getmetatable(L, table)) break;
        table = ++top;
        if (length < rest.size()) {
            rest.remove_prefix(length + 1);
        } else if (!then.empty()) {
            // The exchange empties last, so it is used once. Path "A.B" with last "C" looks up A,
            // B and C, and a walk that stays raw ends with slot at base + 3.
            rest = std::exchange(then, {});
        } else {
            *slot = top;
            return type;
        }
        // Parts remain at this point, and a raw read needs a table. The limit bounds how many
        // values the walk leaves on the stack.
        if (type != LUA_TTABLE || top - base == kMaxRawPathParts) break;
    }
    lua_settop(L, base);
    m_lua->PushGlobal(Joined(path, last));
    *slot = base + 1;
    return lua_type(L, -1);
}

// Expects the offending value on top of the stack, since its type name goes into the message.
void LuaManager::ThrowNotCallable(lua_State* L, std::string_view path, std::string_view last) {
    throw lua::LuaException("attempt to call '" + Joined(path, last) + "' (a " + luaL_typename(L, -1) +
                            " value)");
}

std::string LuaManager::Joined(std::string_view path, std::string_view last) {
    std::string joined(path);
    if (!last.empty()) joined.append(".").append(last);
    return joined;
}

// Reads from first to the top in order and leaves the stack as it was. A first of 3 with the top
// at 5 gives three results; a first above the top gives none. A nil keeps its place as an empty
// value, so later results do not shift.
LuaResults LuaManager::ReadResults(lua_State* L, int first) {
    LuaResults results;
    const int top = lua_gettop(L);
    if (top >= first) results.reserve(static_cast<std::size_t>(top - first + 1));
    for (int i = first; i <= top; ++i) {
        // The plain values are made in place; the converter makes the others.
        switch (lua_type(L, i)) {
        case LUA_TNIL:
            results.emplace_back();
            break;
        case LUA_TBOOLEAN:
            results.emplace_back(std::in_place_type<bool>, lua_toboolean(L, i) != 0);
            break;
        case LUA_TNUMBER:
            results.emplace_back(std::in_place_type<double>, lua_tonumber(L, i));
            break;
        default:
            results.emplace_back(lua::Converter<LuaValue>::Get(L, i));
        }
    }
    return results;
}

} // namespace kx::framework
