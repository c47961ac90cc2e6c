#pragma once
// The Lua host: owns the one Lua state of the application (the facade's manager "LuaManager").
// The state opens when the component wakes: `require` and DoFile find scripts through
// LuaScriptLoader, the per-frame beats are defined (LuaLooper), the framework's own classes are
// bound (BindFrameworkLua) and then the application's binder adds its classes (the shell's binds
// its modules in their written order, src/boot/ShellModules.h). Main thread only.
//
// Errors: DoFile, DoString and CallFunction throw a script error as lua::LuaException (its text
// is the message, "\nstack traceback:\n" and the traceback). SafeCall and the start log it
// instead, as "LuaException: <text>" at exception level, and go on. A closed host does nothing.
#include "platform/engine/Behaviour.h"
#include "platform/framework/LuaValue.h"
#include "platform/lua/LuaState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kx::framework {

class LuaLooper;

// What the host's first start runs, and what a later start after a content update calls.
struct LuaStartup {
    std::string mainFile;        // run first
    std::string mainFunction;    // then called
    std::string restartFunction; // a later start with new content calls it instead
    // Told "Lua.DoFile main before" and "Lua.DoFile main after" around the first start.
    std::function<void(const char* stage)> onStage;
};

class LuaManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "LuaManager";

    // Adds the application's classes and functions to a new Lua state: runs on every state the
    // host opens (also after Restart), after the framework's own classes. Setting it again
    // replaces it; an empty binder binds nothing more.
    using Binder = std::function<void(lua_State* L)>;
    static void SetBinder(Binder binder);

    // "LuaException: <text>" to the engine log at exception level.
    static void LogException(std::string_view text);

    // The first call runs startup.mainFile, calls startup.mainFunction and starts the looper,
    // answering true. Later calls: with new content, call startup.restartFunction and answer
    // false; without, do nothing and answer true.
    bool InitStart(bool newContentDownloaded, const LuaStartup& startup);
    bool started() const { return m_started; }

    void DoFile(std::string_view name);
    void DoString(std::string_view code, std::string_view chunkName = "=DoString");
    // Calls the function at a dotted global path ("GlobalFunc.GoToLoginUI"), or at
    // table + "." + function, with the arguments. R is what comes back: every result
    // (LuaResults, the default), none (void), one value of a convertible type, or a std::tuple.
    template <class R = LuaResults, class... A> R CallFunction(std::string_view path, A&&... args) {
        return CallAt<R>(path, {}, std::forward<A>(args)...);
    }
    template <class R = LuaResults, class... A>
    R CallMethod(std::string_view table, std::string_view function, A&&... args) {
        return CallAt<R>(table, function, std::forward<A>(args)...);
    }
    // Protected call: false when the host is closed, the path holds no function or the call
    // failed (logged).
    template <class... A> bool SafeCall(std::string_view path, A&&... args) {
        if (!state()) return false;
        try {
            CallFunction<void>(path, std::forward<A>(args)...);
            return true;
        } catch (const lua::LuaException& e) {
            LogException(e.what());
            return false;
        }
    }
    // The function at a dotted path; an empty handle when there is none.
    lua::LuaFunction GetFunction(std::string_view path);

    void LuaGC();
    // Closes the state and opens a new one, then runs mainFile and calls afterRestart when that
    // global function exists.
    void Restart(std::string_view mainFile, std::string_view afterRestart);
    void Close();

    // The state; null once closed.
    lua_State* state() const { return m_lua ? m_lua->Raw() : nullptr; }
    lua::LuaState* luaState() const { return m_lua.get(); }

    // Fires a beat of the looper with the frame's times (see LuaLooper).
    void FireBeat(const char* beat, float deltaTime, float unscaledDeltaTime);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Open();
    void StartLooper();
    // Pushes the value at path (+ "." + last) above `base` (the top) and answers its Lua type.
    // The value ends at `*slot`, the top; tables passed on the way may stay below it.
    int PushPath(lua_State* L, int base, std::string_view path, std::string_view last, int* slot);
    // Longer paths than any script uses go the protected way, which keeps the stack small.
    static constexpr int kMaxRawPathParts = 8;
    [[noreturn]] void ThrowNotCallable(lua_State* L, std::string_view path, std::string_view last);
    // Pushes `key` as a Lua string. The names of recent lookups are kept as Lua strings in the
    // registry, which pushes them faster than the text is interned again; they are found by where
    // the caller's text lives and checked against a copy, so a buffer reused for another text misses.
    void PushKey(lua_State* L, std::string_view key);
    [[gnu::noinline]] void PushNewKey(lua_State* L, std::string_view key);
    static std::size_t SlotOf(std::string_view key) {
        const auto where = reinterpret_cast<std::uintptr_t>(key.data());
        return ((where >> 4) ^ where ^ key.size()) % kKeySlots;
    }
    static constexpr std::size_t kKeySlots = 64;
    static constexpr std::size_t kMaxKeyLength = 39;
    struct KeySlot {
        const char* data = nullptr;
        int ref = LUA_NOREF;
        uint8_t size = 0;
        char text[kMaxKeyLength];
    };
    static LuaResults ReadResults(lua_State* L, int first);
    static std::string Joined(std::string_view path, std::string_view last);

    template <class R, class... A> R CallAt(std::string_view path, std::string_view last, A&&... args);

    std::unique_ptr<lua::LuaState> m_lua;
    lua::StateLink* m_link = nullptr;
    lua::LuaFunction m_fireBeat;
    bool m_started = false;
    std::array<KeySlot, kKeySlots> m_keys{};
};

template <class R, class... A>
R LuaManager::CallAt(std::string_view path, std::string_view last, A&&... args) {
    lua_State* L = state();
    if (!L) return R();
    m_link->FlushReleases();
    lua::StackRestore restore(L);
    const int handler = restore.Top() + 1;
    // Lua keeps LUA_MINSTACK slots free above the base of the running C function (or of the state,
    // outside any), so a call from a short stack needs no check.
    constexpr int kNeeded = kMaxRawPathParts + 2 + static_cast<int>(sizeof...(A));
    if (restore.Top() + kNeeded > LUA_MINSTACK && !lua_checkstack(L, kNeeded))
        throw lua::LuaException("stack overflow calling '" + Joined(path, last) + "'");
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_link->tracebackRef);
    int function = 0; // where the results start after the call
    if (PushPath(L, handler, path, last, &function) != LUA_TFUNCTION) ThrowNotCallable(L, path, last);
    (lua::Converter<std::decay_t<A>>::Push(L, args), ...);
    constexpr bool kAll = std::is_same_v<R, LuaResults>;
    constexpr int kResults = kAll ? LUA_MULTRET : lua::detail::Results<R>::kCount;
    if (lua_pcall(L, static_cast<int>(sizeof...(A)), kResults, handler) != 0)
        throw lua::LuaException(lua::detail::ErrorTextOnTop(L));
    if constexpr (kAll) {
        return ReadResults(L, function);
    } else if constexpr (!std::is_void_v<R>) {
        try {
            return lua::detail::Results<R>::Read(L, function);
        } catch (const lua::TypeError& e) {
            throw lua::LuaException(Joined(path, last) + ": bad result (" + e.what() + ")");
        }
    }
}

} // namespace kx::framework
