#pragma once
// Where the Lua host finds scripts, for DoFile and for `require`. A script name ("Main.lua.txt",
// "Main.lua", "Main", "Logic/Hero.lua"; a module "Logic.Hero") comes from:
//   1. the development script directory, as "<dir>/<name>.lua", when the directory exists;
//   2. the content loader, as the text asset "<name>.lua.txt", through the resolver it installs.
// Names that would leave their directory (absolute, "..") are refused.
#include "platform/lua/LuaState.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kx::framework {

class LuaScriptLoader {
public:
    // The text of a content text asset ("Main.lua.txt", "Logic/Hero.lua.txt"), or nullopt.
    using Resolver = std::function<std::optional<std::string>(const std::string& assetName)>;

    static void SetResolver(Resolver resolver);
    // Empty: the default, "<application data path>/Code/Quillwork/Lua".
    static void SetScriptDirectory(std::string directory);
    static std::string ScriptDirectory();

    // The script's base name: extensions ".txt" and ".lua" dropped ("Logic/Hero"); empty when
    // the name is refused.
    static std::string BaseName(std::string_view name);
    // The chunk (code and "@<base>.lua" chunk name) of a script name, or nullopt.
    static std::optional<lua::LuaState::Chunk> Find(std::string_view name);
    // The same for a `require` module name, whose dots separate directories.
    static std::optional<lua::LuaState::Chunk> FindModule(const std::string& module);
};

} // namespace kx::framework
