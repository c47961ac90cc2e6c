/*
 * Exposes `ResourceManager` to Lua, converting script arguments to C++ ones before each call is
 * forwarded. Lua functions are moved along the way, and the lambda built for Initialize takes over
 * the disposal of its own. Overloads let scripts leave out the thorough flag or pass one asset
 * name instead of a list.
 */
#include "platform/lua/ClassBuilder.h"
#include "src/resources/ResourceManager.h"
#include "src/resources/ResourceManager_lua.h"

namespace kx {

namespace {

using Manager = ResourceManager;

} // namespace

void BindResourceManager(lua_State* L) {
    lua::ClassBuilder<Manager, engine::Component>(L, "ResourceManager")
        .Method("Initialize",
                [](Manager& m, const std::string& manifestName, lua::LuaFunction function) {
                    std::function<void()> completed;
                    // With no function given, `completed` stays an empty std::function, so
                    // Initialize receives something it can test as false.
                    if (function)
                        completed = [function = std::move(function)]() mutable {
                            // The function is called once and then disposed; the lambda is
                            // `mutable` because Dispose changes the captured copy.
                            function.CallOrReport();
                            function.Dispose();
                        };
                    m.Initialize(manifestName, std::move(completed));
                })
        .Method("LoadPrefab",
                lua::Overloads(
                    [](Manager& m, const std::string& abName, const std::string& assetName,
                       lua::LuaFunction function) {
                        // A single name travels as a one-element list, so "Hero" becomes {"Hero"}
                        // and both overloads end in the same C++ method.
                        m.LoadPrefab(abName, std::vector<std::string>{assetName}, std::move(function));
                    },
                    [](Manager& m, const std::string& abName, std::vector<std::string> assetNames,
                       lua::LuaFunction function) {
                        m.LoadPrefab(abName, std::move(assetNames), std::move(function));
                    }))
        .Method(
            "UnloadAssetBundle",
            lua::Overloads([](Manager& m, const std::string& abName) { m.UnloadAssetBundle(abName, false); },
                           [](Manager& m, const std::string& abName, bool isThorough) {
                               m.UnloadAssetBundle(abName, isThorough);
                           }));
}

} // namespace kx
