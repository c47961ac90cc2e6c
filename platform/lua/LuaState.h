#pragma once

#include "platform/lua/Handles.h"
#include "platform/lua/Invoke.h"
#include "platform/lua/StateLink.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx::lua {

// One LuaJIT state with the standard libraries. Lua is single-threaded: use a state, and every
// handle of it, only on the thread that opened it (debug builds assert this). Handles may be
// destroyed on any thread; their references are released when the owner next enters Lua.
class LuaState {
public:
    // A script found by a searcher: its source (or bytecode) and its chunk name ("@path").
    struct Chunk {
        std::string code;
        std::string name;
    };
    // Finds the chunk of a module for `require`, or nullopt.
    using Searcher = std::function<std::optional<Chunk>(const std::string& module)>;

    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The raw state (for ClassBuilder and the C API); null once closed.
    lua_State* Raw() const { return L_; }
    bool IsOpen() const { return L_ != nullptr; }
    // Closes the state. Every handle of it becomes invalid and does nothing from then on.
    void Close();

    // Runs a chunk. The chunk name follows Lua: "@file", "=name", or else the source is shown.
    // An empty name shows the code itself.
    Result<> DoString(std::string_view code, std::string_view chunkName = {});
    Result<> DoBuffer(std::string_view bytes, std::string_view chunkName);
    Result<> DoFile(const std::string& path);

    // Pushes the value at a dotted path of globals ("a.b.c"); nil when a part is missing or a
    // metamethod fails. Pushes exactly one value while the state is open. True when not nil.
    bool PushGlobal(std::string_view path);
    // The function or table at a dotted path; an empty handle when there is none.
    LuaFunction GetFunction(std::string_view path);
    LuaTable GetTable(std::string_view path);
    LuaTable NewTable();

    template <class T> void SetGlobal(std::string_view name, const T& value) {
        if (!L_) return;
        lua_pushlstring(L_, name.data(), name.size());
        Push(L_, value);
        lua_rawset(L_, LUA_GLOBALSINDEX);
    }
    // A global C++ function (named in argument errors).
    template <class F> void SetFunction(std::string_view name, F function) {
        if (!L_) return;
        lua_pushlstring(L_, name.data(), name.size());
        PushFunction(L_, name, std::move(function));
        lua_rawset(L_, LUA_GLOBALSINDEX);
    }

    // Calls the function at a dotted path, resolved on every call.
    template <class R = void, class... A> Result<R> PCall(std::string_view path, A&&... args) {
        if (!Enter()) return {false, "the Lua state is closed"};
        const int handler = detail::PushTraceback(L_, *link_);
        if (PushPath(path, handler + 1) != LUA_TFUNCTION) {
            std::string error = NotCallable(path);
            lua_settop(L_, handler - 1);
            return {false, std::move(error)};
        }
        return detail::ProtectedCall<R>(L_, handler, std::forward<A>(args)...);
    }
    // The same; an error is thrown as a LuaException. A closed state does nothing.
    template <class R = void, class... A> R Call(std::string_view path, A&&... args) {
        if (!L_) return R();
        Result<R> result = PCall<R>(path, std::forward<A>(args)...);
        if (!result.ok) throw LuaException(result.error);
        if constexpr (!std::is_void_v<R>) return std::move(result.value);
    }

    // A full garbage collection. An error raised by a finalizer goes to the error hook.
    void Collect();
    size_t MemoryBytes() const;

    // Where errors inside callbacks go (default: stderr as "LuaException: <text>").
    void SetErrorHook(ErrorHook hook);
    // Makes `require` ask the searcher, right after package.preload.
    void AddSearcher(Searcher searcher);

private:
    bool Enter() {
        if (!L_) return false;
        link_->CheckThread();
        link_->FlushReleases();
        return true;
    }
    // Pushes the value at a dotted path (see PushGlobal) to `slot`, the top, and answers its type.
    int PushPath(std::string_view path, int slot);
    std::string NotCallable(std::string_view path) const;

    lua_State* L_ = nullptr;
    std::shared_ptr<StateLink> link_;
};

} // namespace kx::lua
