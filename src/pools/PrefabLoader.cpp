/*
 * Creates or fetches template instances and shows them in a wrapper or a 3D loader. The pooled and
 * the asynchronous routes both end in BindGoWrapper, which replaces the shown object, sets the
 * transform and attaches the wrapper to the graph; the direct routes do their own placing.
 * ReturnGoWrapperPrefab is the way back for pooled objects and finds the pool from the same path
 * that was used to get them.
 */
#include "src/pools/PrefabLoader.h"

#include "platform/engine/Debug.h"
#include "platform/engine/content/Resources.h"
#include "platform/framework/AppFacade.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/resources/InstantiateObject.h"
#include "src/resources/ResourceMgrEx.h"
#include "src/util/text/Text.h"

#include <chrono>
#include <ctime>

namespace kx {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kWrapperDepth = 1000;
constexpr Vector3 kFacingCamera{0, 180, 0};
constexpr float kLoaderSize = 100;

// Looked up on each call and null while the manager is not registered, so callers check the
// result.
ObjectPoolManager* Pools() {
    return framework::AppFacade::Instance().GetManager<ObjectPoolManager>();
}

// Destroys the wrapper's current target at once unless it is the object about to be shown. Binding
// A again to a wrapper that shows A therefore leaves A alive.
void DestroyShown(const PrefabLoader::Wrapper& wrapper, const GameObject* keep) {
    if (GameObject* shown = wrapper->wrapTarget(); shown && shown != keep) engine::DestroyImmediate(shown);
}

} // namespace

// Folders are dropped, so "a/Hero.prefab" and "b/Hero.prefab" both map to the pool "Hero";
// templates that need separate pools need different file names.
std::string PrefabLoader::PoolNameOf(std::string_view path) {
    return std::string(text::FileNameWithoutExtension(path));
}

// Returns a fresh copy, not the loaded template, or null when the path does not load.
GameObject* PrefabLoader::GetGameObject(const std::string& path) {
    auto* original = engine::Resources::Load<GameObject>(path);
    return original ? engine::Instantiate(*original) : nullptr;
}

GameObject* PrefabLoader::AddGameObject(kelp::GLoader3D* loader, const std::string& path) {
    GameObject* instance = GetGameObject(path);
    if (!loader) return instance;
    // The old target goes even when the new template failed to load; the loader is then given a
    // null target.
    if (GameObject* previous = loader->wrapTarget()) engine::DestroyImmediate(previous);
    loader->SetWrapTarget(instance, false, kLoaderSize, kLoaderSize);
    if (instance) instance->transform().SetLocalEulerAngles(kFacingCamera);
    return instance;
}

// Loads at once and uses the path as given, unlike the overload below, which adds root and suffix.
PrefabLoader::Wrapper PrefabLoader::AddShaderObject(Wrapper wrapper, kelp::GGraph* graph,
                                                    const std::string& path, float nPosZ) {
    GameObject* instance = ResourceMgrEx::Instance()->LoadPrefab(path);
    if (!wrapper) wrapper = std::make_shared<kelp::GoWrapper>();
    // A template that failed to load leaves the wrapper without a target.
    DestroyShown(wrapper, instance);
    wrapper->SetWrapTarget(instance, false);
    if (graph) graph->SetNativeObject(wrapper);
    // Only z is replaced: a wrapper at {3, 4, 0} with nPosZ 50 ends at {3, 4, 50}.
    const Vector3 at = wrapper->position();
    wrapper->SetPosition({at.x, at.y, nPosZ});
    if (graph) wrapper->SetScale({graph->scaleX(), graph->scaleY()});
    if (instance) instance->transform().SetLocalEulerAngles(kFacingCamera);
    wrapper->SetSupportStencil(true);
    return wrapper;
}

// Takes a path relative to kResourceRoot without the suffix. The returned wrapper may still be
// without the new object, which is bound when the load reports back.
PrefabLoader::Wrapper PrefabLoader::AddShaderObject(Wrapper wrapper, kelp::GGraph* graph,
                                                    const std::string& path, Vector3 scale, Vector3 rotation,
                                                    Vector3 diffPos, BoundCallback onBound, float nPosZ,
                                                    bool isMask) {
    if (!wrapper) wrapper = std::make_shared<kelp::GoWrapper>();
    std::string fullPath(kResourceRoot);
    fullPath += path;
    fullPath += kTemplateSuffix;
    // The load may finish on a later frame, so the callback captures a Ref instead of the raw
    // pointer. shared_from_this requires the graph to be owned by a shared_ptr already.
    kelp::Ref<kelp::GGraph> host =
        graph ? kelp::Ref<kelp::GGraph>(std::static_pointer_cast<kelp::GGraph>(graph->shared_from_this()))
              : kelp::Ref<kelp::GGraph>();
    ResourceMgrEx::Instance()->InstantiateAsync(fullPath, [wrapper, host, scale, rotation, diffPos,
                                                           onBound = std::move(onBound), nPosZ,
                                                           isMask](GameObject* instance) {
        // Binding is skipped for a null or destroyed instance, but onBound still runs and receives
        // that pointer, so it must check it.
        BindGoWrapper(wrapper, host.Get(), instance, scale, rotation, diffPos, nPosZ, isMask);
        if (onBound) onBound(instance);
    });
    return wrapper;
}

// On failure the wrapper comes back as it was passed in, which is null if the caller passed null.
PrefabLoader::Wrapper PrefabLoader::AddPrefabOnPool(Wrapper wrapper, kelp::GGraph* graph,
                                                    const std::string& path, Vector3 scale, Vector3 rotation,
                                                    Vector3 diffPos, float nPosZ, bool isMask, int initSize,
                                                    float poolCheckTime, bool isRestoreLayer) {
    ObjectPoolManager* pools = Pools();
    if (!pools) {
        engine::Debug::LogError("AddPrefabOnPool: the manager \"ObjectPoolManager\" is not registered");
        return wrapper;
    }
    GameObject* instance = pools->GetObject(PoolNameOf(path), path, initSize, poolCheckTime, isRestoreLayer);
    if (!instance) return wrapper;
    // Created only once an object is in hand, so a failed fetch leaves no empty wrapper behind.
    if (!wrapper) wrapper = std::make_shared<kelp::GoWrapper>();
    BindGoWrapper(wrapper, graph, instance, scale, rotation, diffPos, nPosZ, isMask);
    return wrapper;
}

void PrefabLoader::BindGoWrapper(const Wrapper& wrapper, kelp::GGraph* graph, GameObject* instance,
                                 Vector3 scale, Vector3 rotation, Vector3 diffPos, float nPosZ, bool isMask) {
    if (!instance || instance->destroyed() || !wrapper) return;
    // Must precede SetWrapTarget, after which the old target could no longer be read from the
    // wrapper.
    DestroyShown(wrapper, instance);
    engine::Transform& t = instance->transform();
    // The depth adds to the offset: nPosZ 10 with diffPos {1, 2, 3} gives {1, 2, 13}.
    t.SetLocalPosition(Vector3{0, 0, nPosZ} + diffPos);
    t.SetLocalScale(scale);
    t.SetLocalEulerAngles(rotation);
    wrapper->SetWrapTarget(instance, isMask);
    if (graph) graph->SetNativeObject(wrapper);
}

// The path must be the one the object was fetched with, since its file name selects the pool.
void PrefabLoader::ReturnGoWrapperPrefab(GameObject* instance, const std::string& path) {
    if (!instance || instance->destroyed() || path.empty()) return;
    ObjectPoolManager* pools = Pools();
    if (!pools) {
        engine::Debug::LogError("ReturnGoWrapperPrefab: the manager \"ObjectPoolManager\" is not registered");
        return;
    }
    engine::Transform& t = instance->transform();
    // Clears the position, scale and rotation that BindGoWrapper set, so they do not carry over to
    // the next user of the object.
    t.SetLocalPosition(Vector3::zero());
    t.SetLocalScale(Vector3::one());
    t.SetLocalEulerAngles(Vector3::zero());
    pools->Release(PoolNameOf(path), instance, false);
}

PrefabLoader::Wrapper PrefabLoader::GetWrapper() {
    auto wrapper = std::make_shared<kelp::GoWrapper>();
    const Vector3 at = wrapper->position();
    wrapper->SetPosition({at.x, at.y, kWrapperDepth});
    return wrapper;
}

// The millisecond within the current second, 0 to 999. It wraps, so it cannot measure elapsed
// time: readings of 990 and then 10 differ by -980.
int PrefabLoader::GetMillisecond() {
    const auto now = std::chrono::system_clock::now();
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
}

// Does nothing, and logs nothing, when the manager is not registered.
void PrefabLoader::SetPoolLimit(const std::string& poolName, int initSize, int maxSize) {
    if (ObjectPoolManager* pools = Pools()) pools->SetPoolLimit(poolName, initSize, maxSize);
}

} // namespace kx
