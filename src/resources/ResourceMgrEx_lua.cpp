/*
 * Publishes `ResourceMgrEx` to Lua and converts between script values and engine types. Scene
 * objects go out wrapped in Ref and loaded assets in ScriptObject, while operations and handles
 * are returned as shared pointers that scripts can hand back to Destroy or UnLoadResource.
 * Optional script functions become C++ callbacks first: ScriptInstanceCallback serves
 * instantiation and ScriptAssetCallback serves asset loading.
 */
#include "src/resources/ResourceMgrEx_lua.h"

#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/resources/Asset_lua.h"
#include "src/resources/ResourceMgrEx.h"

namespace kx {

namespace {

using engine::GameObject;
using engine::Ref;
using Manager = ResourceMgrEx;
using OptionalFunction = std::optional<lua::LuaFunction>;

// The script's function receives the new scene object once, and is then disposed.
std::function<void(GameObject*)> ScriptInstanceCallback(const OptionalFunction& function) {
    // The optional may be absent, or present but holding an empty function. Both give an empty
    // callback, which InstantiateAsync then does not subscribe.
    if (!function || !*function) return {};
    // The function is copied into the lambda because the callback can run long after the script's
    // argument has gone out of scope.
    return [function = *function](GameObject* instance) mutable {
        // Wrapping the raw pointer in Ref gives the script a value even when no object was made
        // and `instance` is null.
        function.CallOrReport(Ref<GameObject>(instance));
        function.Dispose();
    };
}

} // namespace

// Registers the class with engine::Component as its base. `Instance` is read-only and creates the
// singleton on demand, whereas `_instance` reads or replaces the cached reference directly and
// creates nothing.
void BindResourceMgrEx(lua_State* L) {
    lua::ClassBuilder<Manager, engine::Component>(L, "ResourceMgrEx")
        .StaticReadOnly("Instance", [] { return Ref<Manager>(Manager::Instance()); })
        .StaticProperty(
            "_instance", [] { return Manager::_instance; },
            [](Ref<Manager> instance) { Manager::_instance = instance; })
        .Method("LoadPrefab",
                [](Manager& m, const std::string& name) { return Ref<GameObject>(m.LoadPrefab(name)); })
        .Method("LoadMaterial",
                [](Manager& m, const std::string& name) { return ScriptObject{m.LoadMaterial(name)}; })
        .Method("LoadSprite",
                [](Manager& m, const std::string& name) { return ScriptObject{m.LoadSprite(name)}; })
        .Method("LoadTexture",
                [](Manager& m, const std::string& name) { return ScriptObject{m.LoadTexture(name)}; })
        .Method("LoadAudio",
                [](Manager& m, const std::string& name) { return ScriptObject{m.LoadAudio(name)}; })
        .Method("LoadTextAsset",
                [](Manager& m, const std::string& path, bool bAfterRemove) {
                    // An unknown path makes LoadTextAsset throw instead of returning null, so the
                    // wrapper is not reached in that case.
                    return ScriptObject{m.LoadTextAsset(path, bAfterRemove)};
                })
        .Method("Instantiate",
                [](Manager& m, const std::string& path) { return Ref<GameObject>(m.Instantiate(path)); })
        .Method(
            "Destroy",
            lua::Overloads([](Manager& m, Ref<GameObject> instance) { m.Destroy(instance.Get()); },
                           [](Manager& m, const InstantiateObject::Ptr& operation) { m.Destroy(operation); }))
        .Method("InstantiateAsync",
                [](Manager& m, const std::string& path, const OptionalFunction& function) {
                    // The callback's type, taking a GameObject pointer, selects the overload that
                    // unwraps the operation's result, so scripts receive the object and not the
                    // operation.
                    return m.InstantiateAsync(path, ScriptInstanceCallback(function));
                })
        .Method("LoadAsset", [](Manager& m, const std::string& path,
                                ScriptAssetType type) { return m.LoadAsset(path, type.type); })
        .Method("LoadAssetAsync",
                lua::Overloads(
                    [](Manager& m, const std::string& path, ScriptAssetType type,
                       const OptionalFunction& function) {
                        return m.LoadAssetAsync(path, type.type, ScriptAssetCallback(function));
                    },
                    [](Manager& m, const std::string& path, const OptionalFunction& function) {
                        // With no type argument, the C++ overload loads the path as a GameObject.
                        return m.LoadAssetAsync(path, ScriptAssetCallback(function));
                    }))
        .Method("UnLoadResource", [](Manager& m, const Asset::Ptr& handle) { m.UnLoadResource(handle); })
        .Method("SaveFile", [](Manager& m, const std::string& bytes,
                               const std::string& path) { m.SaveFile(bytes, path); })
        .Method("OnDestroy", [](Manager&) {});
}

} // namespace kx
