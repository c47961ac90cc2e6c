/*
 * Maps names to pools and lets callers create, take, return and destroy through the name alone.
 * MakePool makes the pools, and Complete installs the callbacks through which a pool reports
 * surplus and active objects. OnCheckEvent turns those reports into delayed CheckTask runs, which
 * call back into the pool and may end in DestroyObject. PreloadPool makes a group of pools under
 * one key and runs its finish functions at once when no name is pending, otherwise from the
 * PreloadCheck task.
 */
#include "src/pools/ObjectPoolManager.h"

#include "platform/engine/Debug.h"
#include "src/scriptbridge/Util.h"

#include <algorithm>

namespace kx {

using engine::GameObject;

GameObjectPool::Ptr ObjectPoolManager::PoolMap::Get(const std::string& name) const {
    auto it = m_pools.find(name);
    return it == m_pools.end() ? nullptr : it->second;
}

// A name is listed once and keeps its place when its pool is replaced, so the walk order stays
// that of first insertion.
void ObjectPoolManager::PoolMap::Set(const std::string& name, GameObjectPool::Ptr pool) {
    if (!m_pools.contains(name)) m_names.push_back(name);
    m_pools[name] = std::move(pool);
}

// The map and the name list must hold the same names. The early return also ensures that the
// search below has a match, as erasing the end iterator is undefined.
void ObjectPoolManager::PoolMap::Erase(const std::string& name) {
    if (m_pools.erase(name) == 0) return;
    m_names.erase(std::find(m_names.begin(), m_names.end(), name));
}

void ObjectPoolManager::PoolMap::Clear() {
    m_pools.clear();
    m_names.clear();
}

// Built on first use, and again if the earlier holder is gone and the reference gives null.
engine::Transform* ObjectPoolManager::PoolRootObject() {
    if (engine::Transform* root = m_PoolRootObject.Get()) return root;
    GameObject* holder = GameObject::Create("ObjectPool");
    engine::Transform& root = holder->transform();
    root.SetParent(&transform(), false);
    root.SetLocalScale(engine::Vector3::one());
    root.SetLocalPosition(engine::Vector3::zero());
    m_PoolRootObject = &root;
    return &root;
}

// Runs as the pool's ready step. The counts are reported once by hand because the callbacks were
// not yet set while the instances were being added; finish comes last, when any needed check is
// already scheduled.
void ObjectPoolManager::Complete(GameObjectPool& pool, float checkTime, const PoolCallback& finish) {
    // A reference instead of a plain this pointer, since a pool held elsewhere can outlive the
    // manager; its reports then do nothing.
    engine::Ref<ObjectPoolManager> self(this);
    pool._InactiveAction = [self](bool condition, const std::string& name, float period) {
        if (auto* manager = self.Get()) manager->OnInactiveEvent(condition, name, period);
    };
    pool._ActiveAction = [self](bool condition, const std::string& name, float period) {
        if (auto* manager = self.Get()) manager->OnActiveEvent(condition, name, period);
    };
    pool._DestroyPoolAction = [self](const std::string& name) {
        if (auto* manager = self.Get()) manager->OnDestroyPoolEvent(name);
    };
    pool._checkTime = checkTime;
    pool.CheckCallbackCondition();
    if (finish) finish(pool.shared_from_this());
}

GameObjectPool::Ptr ObjectPoolManager::MakePool(const std::string& poolName, const std::string& poolPath,
                                                float checkTime, bool isRestoreLayer, int initSize,
                                                int maxSize, PoolCallback finish, bool isAsync) {
    if (m_GameObjectPools.contains(poolName)) {
        GameObjectPool::Ptr existing = m_GameObjectPools.Get(poolName);
        if (!existing) {
            engine::Debug::LogError("CreatePool error m_GameObjectPools[poolName] == null, poolName = " +
                                    poolName);
            return nullptr;
        }
        // An existing pool only takes the new limits; the path, check time and layer choice given
        // here have no effect on it.
        existing->SetPoolLimit(initSize, maxSize);
        return existing;
    }
    engine::Ref<ObjectPoolManager> self(this);
    auto pool = GameObjectPool::Create(
        poolName, poolPath, initSize, maxSize, PoolRootObject(), isRestoreLayer,
        [self, checkTime, finish = std::move(finish)](GameObjectPool& ready) {
            if (auto* manager = self.Get()) manager->Complete(ready, checkTime, finish);
        },
        isAsync);
    // A synchronous load has already run finish inside Create by now, so finish must use the pool
    // it is given: a lookup of a new name would not find it yet.
    m_GameObjectPools.Set(poolName, pool);
    return pool;
}

GameObjectPool::Ptr ObjectPoolManager::CreatePool(const std::string& poolName, const std::string& poolPath,
                                                  float checkTime, bool isRestoreLayer, int initSize,
                                                  int maxSize, PoolCallback finish) {
    return MakePool(poolName, poolPath, checkTime, isRestoreLayer, initSize, maxSize, std::move(finish),
                    false);
}

GameObjectPool::Ptr ObjectPoolManager::CreatePoolAsync(const std::string& poolName,
                                                       const std::string& poolPath, float checkTime,
                                                       bool isRestoreLayer, int initSize, int maxSize,
                                                       PoolCallback finish) {
    return MakePool(poolName, poolPath, checkTime, isRestoreLayer, initSize, maxSize, std::move(finish),
                    true);
}

GameObjectPool::Ptr ObjectPoolManager::CreatePoolAsync(lua::LuaFunction function, const std::string& poolName,
                                                       const std::string& poolPath, float checkTime,
                                                       bool isRestoreLayer, int initSize, int maxSize) {
    PoolCallback finish;
    // An empty function leaves finish empty, and Complete then skips the call.
    if (function)
        finish = [function = std::move(function)](const GameObjectPool::Ptr& pool) mutable {
            function.CallOrReport(pool);
            function.Dispose();
        };
    return CreatePoolAsync(poolName, poolPath, checkTime, isRestoreLayer, initSize, maxSize,
                           std::move(finish));
}

GameObjectPool::Ptr ObjectPoolManager::GetPool(const std::string& poolName) const {
    return m_GameObjectPools.Get(poolName);
}

GameObject* ObjectPoolManager::GetObject(const std::string& poolName) {
    GameObjectPool::Ptr pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogWarning("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    GameObject* instance = pool->NextAvailableObject();
    if (!instance)
        engine::Debug::LogWarning("No object available in pool. Consider setting fixedSize to false.: " +
                                  poolName);
    return instance;
}

// The load is synchronous, so a pool made here can serve the take in the same call. The path,
// size, check time and layer choice count only on first use; with an empty path an unknown name
// ends in a warning and null.
GameObject* ObjectPoolManager::GetObject(const std::string& poolName, const std::string& poolPath,
                                         int initSize, float checkTime, bool isRestoreLayer) {
    if (!m_GameObjectPools.contains(poolName) && !poolPath.empty())
        CreatePool(poolName, poolPath, checkTime, isRestoreLayer, initSize, kCreatedMaxSize, {});
    return GetObject(poolName);
}

// A missing pool is still loaded synchronously; only a pool whose asynchronous load is under way
// makes the callback wait. Otherwise the callback runs before this method returns, with null when
// there is no pool or no instance to give.
void ObjectPoolManager::GetObjectAsync(ObjectCallback callback, const std::string& poolName,
                                       const std::string& poolPath, int initSize, float checkTime,
                                       bool isRestoreLayer) {
    GameObjectPool::Ptr pool = GetPool(poolName);
    if (!pool && !poolPath.empty())
        pool = CreatePool(poolName, poolPath, checkTime, isRestoreLayer, initSize, kCreatedMaxSize, {});
    if (!pool) {
        engine::Debug::LogWarning("pool == null, poolName = " + poolName);
        if (callback) callback(nullptr);
        return;
    }
    // Holds the pool itself and not its name, so the pool stays alive until the queued action has
    // run or been dropped.
    auto take = [pool, callback = std::move(callback)] {
        GameObject* instance = pool->NextAvailableObject();
        if (callback) callback(instance);
    };
    if (pool->PoolIsReady()) {
        take();
        return;
    }
    // A refusal means that no load is pending, so the take runs now and the callback gets its
    // answer. The action is passed as a copy because it may be needed again here.
    if (!pool->AddAssetCompletedAction(take)) take();
}

// True means that the pool exists, not that the instance was taken in: a null or already idle one
// gives true as well.
bool ObjectPoolManager::Release(const std::string& poolName, GameObject* instance, bool isNormalize) {
    GameObjectPool::Ptr pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogWarning("No pool available with name: " + poolName);
        return false;
    }
    pool->ReturnObjectToPool(poolName, instance, isNormalize);
    return true;
}

void ObjectPoolManager::ReturnAllActiveGO(const std::string& poolName) {
    if (GameObjectPool::Ptr pool = GetPool(poolName)) pool->ReturnAllActiveGO();
}

bool ObjectPoolManager::DestroyObject(const std::string& poolName) {
    if (!m_GameObjectPools.contains(poolName)) {
        engine::Debug::LogWarning("No pool available with name: " + poolName);
        return false;
    }
    // The pool is emptied before its name goes. Checks still waiting for it are not stopped here;
    // after their delay they find no pool under the name and end.
    if (GameObjectPool::Ptr pool = GetPool(poolName)) pool->DestroyObject();
    m_GameObjectPools.Erase(poolName);
    return true;
}

void ObjectPoolManager::DestroyAllObject() {
    // A copy, so the walk does not depend on the live list while objects are being destroyed.
    const std::vector<std::string> names = m_GameObjectPools.names();
    for (const std::string& name : names)
        if (GameObjectPool::Ptr pool = GetPool(name)) pool->DestroyObject();
    m_GameObjectPools.Clear();
}

// Matches anywhere in the name: the key "ui" takes both "ui_shop" and "gui", and an empty key
// takes every pool. Names are collected first because DestroyObject removes entries from the list
// being walked.
void ObjectPoolManager::FuzzyDestroyPools(const std::string& key) {
    std::vector<std::string> matching;
    for (const std::string& name : m_GameObjectPools.names())
        if (name.find(key) != std::string::npos) matching.push_back(name);
    for (const std::string& name : matching)
        DestroyObject(name);
}

// Empty pools are only noted during the walk and destroyed after it, since a removal would change
// the list underneath the loop.
void ObjectPoolManager::UpdateObjectPoolSize() {
    std::vector<std::string> empty;
    for (const std::string& name : m_GameObjectPools.names()) {
        GameObjectPool::Ptr pool = GetPool(name);
        if (!pool) continue;
        pool->UpdatePoolSize();
        if (pool->GetPoolAvailableSize() == 0 && pool->GetPoolAciveSize() == 0) empty.push_back(name);
    }
    for (const std::string& name : empty)
        DestroyObject(name);
}

void ObjectPoolManager::SetPoolLimit(const std::string& poolName, int initSize, int maxSize) {
    if (GameObjectPool::Ptr pool = GetPool(poolName)) pool->SetPoolLimit(initSize, maxSize);
}

// Gives the idle target, not a count of instances. GetPoolCurSize counts idle objects only, so
// those handed out appear in neither.
int ObjectPoolManager::GetPoolSize(const std::string& poolName) const {
    GameObjectPool::Ptr pool = GetPool(poolName);
    return pool ? pool->GetPoolInitSize() : 0;
}

int ObjectPoolManager::GetPoolCurSize(const std::string& poolName) const {
    GameObjectPool::Ptr pool = GetPool(poolName);
    return pool ? pool->GetPoolAvailableSize() : 0;
}

int ObjectPoolManager::GetPoolMaxSize(const std::string& poolName) const {
    GameObjectPool::Ptr pool = GetPool(poolName);
    return pool ? pool->GetPoolMaxSize() : 0;
}

void ObjectPoolManager::OnInactiveEvent(bool condition, const std::string& poolName, float checkTime) {
    OnCheckEvent(m_PoolInactiveCheck, true, condition, poolName, checkTime);
}

void ObjectPoolManager::OnActiveEvent(bool condition, const std::string& poolName, float checkTime) {
    OnCheckEvent(m_PoolActiveCheck, false, condition, poolName, checkTime);
}

// Called from inside one of the pool's own checks, which holds a pointer to the pool and passes a
// copy of its name, so both last through the removal.
void ObjectPoolManager::OnDestroyPoolEvent(const std::string& poolName) {
    DestroyObject(poolName);
}

// A true condition starts a check unless one is running, so repeated reports do not push the
// pending one back: with a period of 10, takes at 0 s and 6 s still give one check at 10 s. A
// false condition cancels it.
void ObjectPoolManager::OnCheckEvent(std::unordered_map<std::string, engine::TaskHandle>& checks, bool idle,
                                     bool condition, const std::string& poolName, float checkTime) {
    auto it = checks.find(poolName);
    // A registration whose task no longer runs (its object was deactivated) counts as none.
    const bool registered = it != checks.end() && IsTaskRunning(it->second);
    if (condition) {
        if (!registered) checks[poolName] = StartTask(CheckTask(idle, checkTime, poolName));
    } else if (it != checks.end()) {
        StopTask(it->second);
        checks.erase(it);
    }
}

// Makes one check after the delay and, if the pool asks for more, starts a successor with the
// pool's own period. The name is held by value because the task outlives the call that started it.
engine::FrameTask ObjectPoolManager::CheckTask(bool idle, float delay, std::string poolName) {
    co_await engine::WaitForSeconds(delay);
    // Looked up only after the wait, so this is whichever pool has the name now, perhaps one made
    // anew in the meantime.
    GameObjectPool::Ptr pool = GetPool(poolName);
    if (!pool) co_return;
    float period = 0;
    const bool again = idle ? pool->OnCheckInactiveGO(period) : pool->OnCheckActiveGO(period);
    auto& checks = idle ? m_PoolInactiveCheck : m_PoolActiveCheck;
    // Replaces this task's own entry, so later reports see the successor as the pending check.
    if (again)
        checks[poolName] = StartTask(CheckTask(idle, period, poolName));
    else
        checks.erase(poolName);
}

// Disposes each function after its call, so a list serves once. Callers take the list out of
// m_PreloadFinishFuncs first, because a function may preload the same key and add to it.
void ObjectPoolManager::FinishGroup(std::vector<lua::LuaFunction>& functions, bool result) {
    for (lua::LuaFunction& function : functions) {
        if (!function) continue;
        function.CallOrReport(result);
        function.Dispose();
    }
}

void ObjectPoolManager::PreloadPool(const std::string& key, const lua::LuaTable& table,
                                    lua::LuaFunction finish) {
    if (!table || key.empty()) {
        if (finish) {
            finish.CallOrReport(false);
            finish.Dispose();
        }
        return;
    }
    // A finish function called by the running group task may preload again; that task then
    // goes on serving the new groups instead of being stopped under its own feet.
    if (m_PreloadCheckCO && !m_inPreloadCheck) {
        StopTask(*m_PreloadCheckCO);
        m_PreloadCheckCO.reset();
    }
    // Queued before the pools are made, next to functions from earlier calls with the same key, so
    // one completion answers them all.
    if (finish) m_PreloadFinishFuncs[key].push_back(finish);

    auto group = std::find_if(m_CreatingPoolNames.begin(), m_CreatingPoolNames.end(),
                              [&](const auto& entry) { return entry.first == key; });
    // A group still pending under this key lends its list, so both calls complete together.
    std::shared_ptr<std::vector<std::string>> creating = group != m_CreatingPoolNames.end() && group->second
                                                             ? group->second
                                                             : std::make_shared<std::vector<std::string>>();

    // Gathered first, so the table walk is over before any pool is created.
    std::vector<lua::LuaTable> records;
    table.ForEach([&](const lua::StackValue&, const lua::StackValue& value) {
        if (value.Type() == LUA_TTABLE) records.push_back(value.As<lua::LuaTable>());
    });
    for (const lua::LuaTable& record : records) {
        const auto poolName = Util::GetLuaTableValue<std::string>(record, "poolName");
        const auto poolPath = Util::GetLuaTableValue<std::string>(record, "poolPath");
        const auto checkTime = Util::GetLuaTableValue<float>(record, "checkTime");
        const auto isRestoreLayer = Util::GetLuaTableValue<bool>(record, "isRestoreLayer");
        const auto initSize = Util::GetLuaTableValue<int32_t>(record, "initSize");
        const auto maxSize = Util::GetLuaTableValue<int32_t>(record, "maxSize");
        // An existing pool keeps its settings, and this call does not add it to the names waited
        // for.
        if (m_GameObjectPools.contains(poolName)) continue;
        // Listed before the creation, because the callback that removes the name can run before
        // CreatePool returns.
        if (std::find(creating->begin(), creating->end(), poolName) == creating->end())
            creating->push_back(poolName);
        // Held weakly, so a completion that comes after the group was dropped has nothing to
        // update.
        std::weak_ptr<std::vector<std::string>> list = creating;
        CreatePool(poolName, poolPath, checkTime == 0 ? 10 : checkTime, isRestoreLayer, initSize, maxSize,
                   [list, poolName](const GameObjectPool::Ptr&) {
                       if (auto names = list.lock()) std::erase(*names, poolName);
                   });
    }

    // The list is empty when the pools existed already or completed inside CreatePool; the
    // functions then run here without waiting for a frame.
    if (creating->empty()) {
        if (finish) {
            auto functions = m_PreloadFinishFuncs.extract(key);
            if (functions) FinishGroup(functions.mapped(), true);
        }
    } else {
        // Looked up again: reading the records ran script code that may have preloaded too.
        group = std::find_if(m_CreatingPoolNames.begin(), m_CreatingPoolNames.end(),
                             [&](const auto& entry) { return entry.first == key; });
        if (group == m_CreatingPoolNames.end())
            m_CreatingPoolNames.emplace_back(key, creating);
        else
            group->second = creating;
    }
    // Also restarts the task stopped above, so groups that were pending before this call are still
    // served.
    if (!m_CreatingPoolNames.empty() && !m_PreloadCheckCO) m_PreloadCheckCO = StartTask(PreloadCheck());
}

// Finishes at most one group per frame, the earliest started among those with nothing pending, so
// two groups done together are answered on successive frames.
engine::FrameTask ObjectPoolManager::PreloadCheck() {
    while (!m_CreatingPoolNames.empty()) {
        auto done = std::find_if(m_CreatingPoolNames.begin(), m_CreatingPoolNames.end(),
                                 [](const auto& entry) { return !entry.second || entry.second->empty(); });
        if (done != m_CreatingPoolNames.end()) {
            // Copied because the erase below destroys the entry it comes from.
            const std::string key = done->first;
            // The group and its functions are removed before the calls, so a function that
            // preloads the same key starts a new group instead of joining the finished one.
            m_CreatingPoolNames.erase(done);
            if (auto functions = m_PreloadFinishFuncs.extract(key)) {
                m_inPreloadCheck = true;
                FinishGroup(functions.mapped(), true);
                m_inPreloadCheck = false;
            }
        }
        co_await engine::NextFrame();
    }
    // Cleared so that the next PreloadPool sees no running task and starts one.
    m_PreloadCheckCO.reset();
}

} // namespace kx
