#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/lua/Handles.h"
#include "src/pools/GameObjectPool.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx {

// The application's pools by name, with the timed checks that trim idle surplus one instance
// per period and drop pools that have no instances left. A facade manager; main thread only.
//
// Checks: after every take, return and pool completion the pool reports two conditions (idle
// surplus, has active); at most one idle and one active check task is pending per pool. A check
// that finds its pool gone ends without touching the registration.
class ObjectPoolManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "ObjectPoolManager";
    // Maximum of the pools that GetObject / GetObjectAsync create on first use.
    static constexpr int kCreatedMaxSize = 99;

    using PoolCallback = std::function<void(const GameObjectPool::Ptr& pool)>;
    using ObjectCallback = std::function<void(engine::GameObject* instance)>;

    // Names in the order they were added (the order DestroyAllObject and UpdateObjectPoolSize
    // walk them), each to its pool.
    class PoolMap {
    public:
        bool contains(const std::string& name) const { return m_pools.contains(name); }
        GameObjectPool::Ptr Get(const std::string& name) const;
        void Set(const std::string& name, GameObjectPool::Ptr pool);
        void Erase(const std::string& name);
        void Clear();
        std::size_t size() const { return m_pools.size(); }
        const std::vector<std::string>& names() const { return m_names; }

    private:
        std::unordered_map<std::string, GameObjectPool::Ptr> m_pools;
        std::vector<std::string> m_names;
    };

    engine::Ref<engine::Transform> m_PoolRootObject;
    PoolMap m_GameObjectPools;
    std::unordered_map<std::string, engine::TaskHandle> m_PoolActiveCheck;
    std::unordered_map<std::string, engine::TaskHandle> m_PoolInactiveCheck;
    std::optional<engine::TaskHandle> m_PreloadCheckCO;
    // In the order the groups were started; a group's list is shared with the finish callbacks
    // of its pools.
    std::vector<std::pair<std::string, std::shared_ptr<std::vector<std::string>>>> m_CreatingPoolNames;
    std::map<std::string, std::vector<lua::LuaFunction>> m_PreloadFinishFuncs;

    // The parent of every idle instance, "ObjectPool" under the manager's object.
    engine::Transform* PoolRootObject();

    void PreloadPool(const std::string& key, const lua::LuaTable& table, lua::LuaFunction finish);
    GameObjectPool::Ptr CreatePool(const std::string& poolName, const std::string& poolPath, float checkTime,
                                   bool isRestoreLayer, int initSize, int maxSize, PoolCallback finish);
    GameObjectPool::Ptr CreatePoolAsync(const std::string& poolName, const std::string& poolPath,
                                        float checkTime, bool isRestoreLayer, int initSize, int maxSize,
                                        PoolCallback finish);
    // The function receives the pool once it is ready, and is then disposed.
    GameObjectPool::Ptr CreatePoolAsync(lua::LuaFunction function, const std::string& poolName,
                                        const std::string& poolPath, float checkTime, bool isRestoreLayer,
                                        int initSize, int maxSize);
    GameObjectPool::Ptr GetPool(const std::string& poolName) const;
    engine::GameObject* GetObject(const std::string& poolName);
    engine::GameObject* GetObject(const std::string& poolName, const std::string& poolPath, int initSize,
                                  float checkTime, bool isRestoreLayer);
    void GetObjectAsync(ObjectCallback callback, const std::string& poolName, const std::string& poolPath,
                        int initSize, float checkTime, bool isRestoreLayer);
    bool Release(const std::string& poolName, engine::GameObject* instance, bool isNormalize);
    void ReturnAllActiveGO(const std::string& poolName);
    bool DestroyObject(const std::string& poolName);
    void DestroyAllObject();
    void FuzzyDestroyPools(const std::string& key);
    void UpdateObjectPoolSize();
    void SetPoolLimit(const std::string& poolName, int initSize, int maxSize);
    int GetPoolSize(const std::string& poolName) const;
    int GetPoolCurSize(const std::string& poolName) const;
    int GetPoolMaxSize(const std::string& poolName) const;

    void OnInactiveEvent(bool condition, const std::string& poolName, float checkTime);
    void OnActiveEvent(bool condition, const std::string& poolName, float checkTime);
    void OnDestroyPoolEvent(const std::string& poolName);

private:
    GameObjectPool::Ptr MakePool(const std::string& poolName, const std::string& poolPath, float checkTime,
                                 bool isRestoreLayer, int initSize, int maxSize, PoolCallback finish,
                                 bool isAsync);
    void Complete(GameObjectPool& pool, float checkTime, const PoolCallback& finish);
    void OnCheckEvent(std::unordered_map<std::string, engine::TaskHandle>& checks, bool idle, bool condition,
                      const std::string& poolName, float checkTime);
    engine::FrameTask CheckTask(bool idle, float delay, std::string poolName);
    engine::FrameTask PreloadCheck();
    static void FinishGroup(std::vector<lua::LuaFunction>& functions, bool result);

    bool m_inPreloadCheck = false; // the group-completion task is calling a finish function
};

} // namespace kx
