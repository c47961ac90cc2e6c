/*
 * Exposes GameObjectPool and ObjectPoolManager to Lua. Members whose arguments need no conversion
 * are bound directly, while lambdas unwrap the engine Ref a script passes into the raw GameObject
 * pointer the C++ side takes, and wrap returned pointers again. Script functions that wait for a
 * pool or an object become one-shot C++ callbacks through the two helpers, except where the
 * manager takes the Lua function itself.
 */
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/pools/Pools_lua.h"

namespace kx {

namespace {

using engine::GameObject;
using engine::Ref;
using Manager = ObjectPoolManager;
using Pool = GameObjectPool;

// The script's function receives the pool once, and is then disposed.
Manager::PoolCallback ScriptPoolCallback(lua::LuaFunction function) {
    // Without a script function the result is an empty callback, not a wrapper around nothing, so
    // the receiver can test it before calling.
    if (!function) return {};
    return [function = std::move(function)](const Pool::Ptr& pool) mutable {
        // The call must come before Dispose, which gives up the function the call needs. Dispose
        // acts on the captured copy, hence the mutable lambda.
        function.CallOrReport(pool);
        function.Dispose();
    };
}

// The counterpart of ScriptPoolCallback for single objects, with the same rule: one call, then the
// function is disposed.
Manager::ObjectCallback ScriptObjectCallback(lua::LuaFunction function) {
    if (!function) return {};
    return [function = std::move(function)](GameObject* instance) mutable {
        // The manager delivers a raw pointer; scripts get it as a Ref, the same form the other
        // bindings here return.
        function.CallOrReport(Ref<GameObject>(instance));
        function.Dispose();
    };
}

} // namespace

// The strings are the names scripts call, so changing one breaks scripts even though the C++ still
// compiles. Name and sizes are exposed read-only; a script changes the limits through SetPoolLimit
// instead of assigning them.
void BindGameObjectPool(lua_State* L) {
    lua::ClassBuilder<Pool>(L, "GameObjectPool")
        .ReadOnly("poolName", [](const Pool& p) { return p.poolName; })
        .ReadOnly("poolSize", [](const Pool& p) { return p.poolSize; })
        .ReadOnly("maxSize", [](const Pool& p) { return p.maxSize; })
        .Method("PoolIsReady", &Pool::PoolIsReady)
        .Method("SetPoolLimit", &Pool::SetPoolLimit)
        .Method("GetPoolAvailableSize", &Pool::GetPoolAvailableSize)
        .Method("GetPoolAciveSize", &Pool::GetPoolAciveSize)
        .Method("GetPoolCurAllSize", &Pool::GetPoolCurAllSize)
        .Method("GetPoolInitSize", &Pool::GetPoolInitSize)
        .Method("GetPoolMaxSize", &Pool::GetPoolMaxSize)
        .Method("AddObjectToPool",
                [](Pool& p, Ref<GameObject> instance) { p.AddObjectToPool(instance.Get()); })
        .Method("NewObjectInstance", [](Pool& p) { return Ref<GameObject>(p.NewObjectInstance()); })
        .Method("NextAvailableObject", [](Pool& p) { return Ref<GameObject>(p.NextAvailableObject()); })
        .Method("ReturnObjectToPool",
                [](Pool& p, const std::string& name, Ref<GameObject> instance, bool isNormalize) {
                    p.ReturnObjectToPool(name, instance.Get(), isNormalize);
                })
        .Method("NormalizeObjPool",
                [](Pool& p, Ref<GameObject> instance) { p.NormalizeObjPool(instance.Get()); })
        .Method("ReturnAllActiveGO", &Pool::ReturnAllActiveGO)
        .Method("DestroyObject", &Pool::DestroyObject)
        .Method("UpdatePoolSize", &Pool::UpdatePoolSize)
        .Method("CheckCallbackCondition", &Pool::CheckCallbackCondition);
}

// Overloaded names are resolved from the script's arguments, so the order and types of the lambda
// parameters are part of the script interface.
void BindObjectPoolManager(lua_State* L) {
    lua::ClassBuilder<Manager, engine::Component>(L, "ObjectPoolManager")
        .Method("PreloadPool", [](Manager& m, const std::string& key, lua::LuaTable table,
                                  lua::LuaFunction finish) { m.PreloadPool(key, table, std::move(finish)); })
        .Method("CreatePool",
                [](Manager& m, const std::string& name, const std::string& path, float checkTime,
                   bool isRestoreLayer, int initSize, int maxSize, lua::LuaFunction finish) {
                    // The script function comes last and is wrapped here, so the manager sees an
                    // ordinary PoolCallback.
                    return m.CreatePool(name, path, checkTime, isRestoreLayer, initSize, maxSize,
                                        ScriptPoolCallback(std::move(finish)));
                })
        .Method(
            "CreatePoolAsync",
            lua::Overloads(
                [](Manager& m, const std::string& name, const std::string& path, float checkTime,
                   bool isRestoreLayer, int initSize, int maxSize, lua::LuaFunction finish) {
                    // The position of the function tells the overloads apart: (name, path, 5,
                    // true, 2, 10, fn) lands here, (fn, name, path, 5, true, 2, 10) in the next
                    // one.
                    return m.CreatePoolAsync(name, path, checkTime, isRestoreLayer, initSize, maxSize,
                                             ScriptPoolCallback(std::move(finish)));
                },
                [](Manager& m, lua::LuaFunction function, const std::string& name, const std::string& path,
                   float checkTime, bool isRestoreLayer, int initSize, int maxSize) {
                    // The Lua function goes to the manager unwrapped, so the one-shot disposal of
                    // ScriptPoolCallback does not apply on this route.
                    return m.CreatePoolAsync(std::move(function), name, path, checkTime, isRestoreLayer,
                                             initSize, maxSize);
                }))
        .Method("GetPool", &Manager::GetPool)
        .Method("GetObject",
                lua::Overloads(
                    [](Manager& m, const std::string& name) { return Ref<GameObject>(m.GetObject(name)); },
                    [](Manager& m, const std::string& name, const std::string& path, int initSize,
                       float checkTime, bool isRestoreLayer) {
                        // The order differs from CreatePool: initSize comes before checkTime and
                        // isRestoreLayer. Both numbers convert to either type, so swapping them
                        // would not be caught by the compiler.
                        return Ref<GameObject>(m.GetObject(name, path, initSize, checkTime, isRestoreLayer));
                    }))
        .Method("GetObjectAsync",
                [](Manager& m, lua::LuaFunction function, const std::string& name, const std::string& path,
                   int initSize, float checkTime, bool isRestoreLayer) {
                    // Nothing is returned to the script; the object arrives only through the
                    // function, which is the first argument here.
                    m.GetObjectAsync(ScriptObjectCallback(std::move(function)), name, path, initSize,
                                     checkTime, isRestoreLayer);
                })
        .Method("Release", [](Manager& m, const std::string& name, Ref<GameObject> instance,
                              bool isNormalize) { return m.Release(name, instance.Get(), isNormalize); })
        .Method("ReturnAllActiveGO", &Manager::ReturnAllActiveGO)
        .Method("DestroyObject", &Manager::DestroyObject)
        .Method("DestroyAllObject", &Manager::DestroyAllObject)
        .Method("FuzzyDestroyPools", &Manager::FuzzyDestroyPools)
        .Method("UpdateObjectPoolSize", &Manager::UpdateObjectPoolSize)
        .Method("SetPoolLimit", &Manager::SetPoolLimit)
        .Method("GetPoolSize", &Manager::GetPoolSize)
        .Method("GetPoolCurSize", &Manager::GetPoolCurSize)
        .Method("GetPoolMaxSize", &Manager::GetPoolMaxSize)
        .Method("OnInactiveEvent", &Manager::OnInactiveEvent)
        .Method("OnActiveEvent", &Manager::OnActiveEvent)
        .Method("OnDestroyPoolEvent", &Manager::OnDestroyPoolEvent);
}

} // namespace kx
