/*
 * Turns a script name or module name into a Lua chunk. Every lookup ends in Find, which cuts the
 * name down to a base name, tries the script directory first and asks the resolver when no file
 * was read there. The resolver and directory are process-wide settings behind one mutex, held only
 * while they are read or replaced.
 */
#include "platform/framework/LuaScriptLoader.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace kx::framework {

namespace {

struct LoaderSettings {
    std::mutex mutex;
    LuaScriptLoader::Resolver resolver;
    std::string directory;
};

LoaderSettings& Settings() {
    static LoaderSettings settings;
    return settings;
}

void DropSuffix(std::string& name, std::string_view suffix) {
    if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
}

// Compares whole path parts, so "a/../b" is refused while "a..b/c" passes. A backslash anywhere is
// refused too, as the loop splits only at '/'.
bool LeavesDirectory(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return true;
    std::string_view rest = name;
    for (;;) {
        auto slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) return false;
        rest.remove_prefix(slash + 1);
    }
}

} // namespace

void LuaScriptLoader::SetResolver(Resolver resolver) {
    std::lock_guard lock(Settings().mutex);
    Settings().resolver = std::move(resolver);
}

void LuaScriptLoader::SetScriptDirectory(std::string directory) {
    std::lock_guard lock(Settings().mutex);
    Settings().directory = std::move(directory);
}

std::string LuaScriptLoader::ScriptDirectory() {
    {
        // The mutex is not recursive, so callers must not hold it here.
        std::lock_guard lock(Settings().mutex);
        if (!Settings().directory.empty()) return Settings().directory;
    }
    return engine::Application::dataPath() + "/Code/Quillwork/Lua";
}

std::string LuaScriptLoader::BaseName(std::string_view name) {
    std::string base(name);
    // The order matters: "Main.lua.txt" becomes "Main.lua", then "Main".
    DropSuffix(base, ".txt");
    DropSuffix(base, ".lua");
    return LeavesDirectory(base) ? std::string() : base;
}

std::optional<lua::LuaState::Chunk> LuaScriptLoader::Find(std::string_view name) {
    const std::string base = BaseName(name);
    if (base.empty()) return std::nullopt;
    const std::string chunkName = "@" + base + ".lua";

    std::error_code ec;
    const std::string directory = ScriptDirectory();
    // The error_code overload reports a missing directory as false instead of throwing.
    if (std::filesystem::is_directory(directory, ec)) {
        if (auto code = engine::ReadWholeFile(directory + "/" + base + ".lua"))
            return lua::LuaState::Chunk{*code, chunkName};
    }
    Resolver resolver;
    {
        std::lock_guard lock(Settings().mutex);
        // Copied so that the resolver runs unlocked and may itself use the setters.
        resolver = Settings().resolver;
    }
    if (resolver) {
        if (auto code = resolver(base + ".lua.txt")) return lua::LuaState::Chunk{std::move(*code), chunkName};
    }
    return std::nullopt;
}

std::optional<lua::LuaState::Chunk> LuaScriptLoader::FindModule(const std::string& module) {
    std::string path = module;
    // Dropped before the dots are replaced, or "Hero.lua" would become "Hero/lua".
    DropSuffix(path, ".lua");
    std::replace(path.begin(), path.end(), '.', '/');
    return Find(path);
}

} // namespace kx::framework
