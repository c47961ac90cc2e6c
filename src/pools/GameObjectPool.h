#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "src/resources/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

// One pool of instances of one template: loads the template through the resource service,
// pre-creates instances, hands them out, takes them back and reports its counts to its owner,
// which trims the surplus and drops dead pools on timed checks. Main thread only.
//
// Make pools with Create (the template load starts there, so the ready step can hand the pool
// out as a shared pointer).
class GameObjectPool : public std::enable_shared_from_this<GameObjectPool> {
public:
    using Ptr = std::shared_ptr<GameObjectPool>;
    using ConditionAction = std::function<void(bool condition, const std::string& poolName, float checkTime)>;
    using DestroyAction = std::function<void(const std::string& poolName)>;
    using ReadyStep = std::function<void(GameObjectPool& pool)>;

    int maxSize = 0;
    int poolSize = 0;
    std::string poolName;
    engine::Ref<engine::Transform> poolRoot;
    engine::Ref<engine::GameObject> poolObjectPrefab;
    Asset::Ptr _poolObjectAsset;
    std::vector<std::function<void()>> _poolReadyAction;
    engine::Vector3 poolObjectPosition;
    std::vector<engine::Ref<engine::GameObject>> availableObjStack; // top is back()
    std::vector<engine::Ref<engine::GameObject>> _activeObjs;
    ConditionAction _InactiveAction;
    ConditionAction _ActiveAction;
    DestroyAction _DestroyPoolAction;
    float _checkTime = 10;
    bool _isRestoreLayer = false;
    int _defaultLayer = 0;

    // `onReady` runs once the template has loaded (or failed to), after the instances were
    // pre-created: inside Create when `isAsync` is false, on a later frame otherwise.
    static Ptr Create(std::string name, std::string path, int initSize, int maxSize, engine::Transform* root,
                      bool isRestoreLayer, ReadyStep onReady, bool isAsync);

    GameObjectPool(std::string name, int initSize, int maxSize, engine::Transform* root);

    // The template has finished loading and is there.
    bool PoolIsReady() const;
    // Queues an action for the end of the template load; false (nothing queued) when there is
    // no load or it has ended already.
    bool AddAssetCompletedAction(std::function<void()> action);
    void SetPoolLimit(int initSize, int maxSize);

    int GetPoolAvailableSize() const { return static_cast<int>(availableObjStack.size()); }
    int GetPoolAciveSize() const { return static_cast<int>(_activeObjs.size()); }
    int GetPoolCurAllSize() const { return GetPoolAvailableSize() + GetPoolAciveSize(); }
    int GetPoolInitSize() const { return poolSize; }
    int GetPoolMaxSize() const { return maxSize; }

    void AddObjectToPool(engine::GameObject* instance);
    void RestoreLayer(engine::GameObject& instance);
    // A new instance of the template; null when there is no template or the copy failed.
    engine::GameObject* NewObjectInstance();
    engine::GameObject* NextAvailableObject();
    void ReturnObjectToPool(const std::string& name, engine::GameObject* instance, bool isNormalize);
    void NormalizeObjPool(engine::GameObject* instance);
    void ReturnAllActiveGO();
    // Destroys every instance and gives the template back; the pool is empty and dead after.
    void DestroyObject();
    void UpdatePoolSize();
    // Each gives out the period of the next check and returns whether to check again.
    bool OnCheckInactiveGO(float& checkTime);
    bool OnCheckActiveGO(float& checkTime);
    void CheckCallbackCondition();

    bool isDestroyed() const { return m_destroyed; }

private:
    void Ready(Asset* handle, const ReadyStep& onReady);
    bool IsIdle(const engine::GameObject& instance) const;

    int m_preCreate = 1;
    bool m_destroyed = false;
};

} // namespace kx
