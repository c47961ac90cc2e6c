/*
 * Exposes PrefabLoader to Lua as a table of static functions. Each lambda unwraps the Ref
 * arguments for the duration of the call, forwards to the loader and wraps a returned game object
 * again; wrappers pass through as shared pointers. The loader keeps no state, so scripts hold on
 * to the wrapper they get back and pass it in again to reuse it.
 */
#include "platform/framework/LuaEngineRefs.h"
#include "platform/kelp/KelpLua.h"
#include "platform/lua/ClassBuilder.h"
#include "src/pools/Pools_lua.h"
#include "src/pools/PrefabLoader.h"
#include "platform/framework/Vectors_lua.h"

namespace kx {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Wrapper = PrefabLoader::Wrapper;
using Graph = kelp::Ref<kelp::GGraph>;

} // namespace

// The argument order here is what scripts must follow, and it mirrors the C++ functions.
void BindPrefabLoader(lua_State* L) {
    lua::ClassBuilder<PrefabLoader>(L, "PrefabLoader")
        .Static("GetGameObject",
                [](const std::string& path) { return Ref<GameObject>(PrefabLoader::GetGameObject(path)); })
        .Static("AddGameObject",
                [](kelp::Ref<kelp::GLoader3D> loader, const std::string& path) {
                    // The Ref parameter lives until the lambda returns, so the raw pointer taken
                    // from it is meant for this call only.
                    return Ref<GameObject>(PrefabLoader::AddGameObject(loader.Get(), path));
                })
        .Static("AddShaderObject",
                lua::Overloads(
                    [](Wrapper wrapper, Graph graph, const std::string& path, float nPosZ) {
                        // Both overloads begin with wrapper, graph and path; the fourth argument
                        // decides, a number for the depth here or a vector for the scale in the
                        // next one.
                        return PrefabLoader::AddShaderObject(std::move(wrapper), graph.Get(), path, nPosZ);
                    },
                    [](Wrapper wrapper, Graph graph, const std::string& path, Vector3 scale, Vector3 rotation,
                       Vector3 diffPos, lua::LuaFunction function, float nPosZ, bool isMask) {
                        // Stays empty when the script gives no function, which the loader tests
                        // before calling.
                        PrefabLoader::BoundCallback onBound;
                        if (function)
                            onBound = [function = std::move(function)](GameObject* instance) mutable {
                                // The script may receive a Ref to a null object if the load
                                // failed. The function is disposed after this one call, so the
                                // callback cannot be used twice.
                                function.CallOrReport(Ref<GameObject>(instance));
                                function.Dispose();
                            };
                        // The graph goes in as a raw pointer although the load may outlast this
                        // call; the loader makes its own Ref from it.
                        return PrefabLoader::AddShaderObject(std::move(wrapper), graph.Get(), path, scale,
                                                             rotation, diffPos, std::move(onBound), nPosZ,
                                                             isMask);
                    }))
        .Static("AddPrefabOnPool",
                [](Wrapper wrapper, Graph graph, const std::string& path, Vector3 scale, Vector3 rotation,
                   Vector3 diffPos, float nPosZ, bool isMask, int initSize, float poolCheckTime,
                   bool isRestoreLayer) {
                    return PrefabLoader::AddPrefabOnPool(std::move(wrapper), graph.Get(), path, scale,
                                                         rotation, diffPos, nPosZ, isMask, initSize,
                                                         poolCheckTime, isRestoreLayer);
                })
        .Static("BindGoWrapper",
                [](Wrapper wrapper, Graph graph, Ref<GameObject> instance, Vector3 scale, Vector3 rotation,
                   Vector3 diffPos, float nPosZ, bool isMask) {
                    PrefabLoader::BindGoWrapper(wrapper, graph.Get(), instance.Get(), scale, rotation,
                                                diffPos, nPosZ, isMask);
                })
        .Static("ReturnGoWrapperPrefab",
                [](Ref<GameObject> instance, const std::string& path) {
                    PrefabLoader::ReturnGoWrapperPrefab(instance.Get(), path);
                })
        .Static("GetWrapper", &PrefabLoader::GetWrapper)
        .Static("GetMillisecond", &PrefabLoader::GetMillisecond)
        .Static("SetPoolLimit", &PrefabLoader::SetPoolLimit);
}

} // namespace kx
