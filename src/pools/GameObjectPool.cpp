/*
 * Keeps engine objects for reuse in two lists: idle ones, inactive under the pool root, and active
 * ones that were handed out. Create loads the template and Ready fills the idle list;
 * NextAvailableObject moves an object from idle to active and ReturnObjectToPool moves it back.
 * After a take or return, CheckCallbackCondition tells the owner whether there is surplus or
 * anything active, and the owner calls the two OnCheck methods later. Those trim one surplus
 * object or drop one dead entry per call, and ask the owner to destroy a pool that has run empty.
 */
#include "src/pools/GameObjectPool.h"

#include "platform/engine/Debug.h"
#include "src/resources/ResourceMgrEx.h"
#include "platform/engine/Exceptions.h"

#include <algorithm>

namespace kx {

using engine::GameObject;

namespace {

// An object can still be reachable while it is dying, so a non-null pointer alone does not make it
// fit to hand out.
bool Alive(const engine::Ref<GameObject>& instance) {
    const GameObject* object = instance.Get();
    return object && !object->dying();
}

void SetLayerDeep(engine::Transform& node, int layer) {
    node.gameObject()->SetLayer(layer);
    for (int i = 0; i < node.childCount(); ++i)
        SetLayerDeep(*node.GetChild(i), layer);
}

} // namespace

// One instance is pre-created even for an initSize of 0, while poolSize keeps the 0; that instance
// then counts as surplus (1 > 0) and an idle check may trim it.
GameObjectPool::GameObjectPool(std::string name, int initSize, int maxSize, engine::Transform* root)
    : maxSize(maxSize), poolSize(initSize), poolName(std::move(name)), poolRoot(root),
      m_preCreate(std::max(initSize, 1)) {}

GameObjectPool::Ptr GameObjectPool::Create(std::string name, std::string path, int initSize, int maxSize,
                                           engine::Transform* root, bool isRestoreLayer, ReadyStep onReady,
                                           bool isAsync) {
    auto pool = std::make_shared<GameObjectPool>(std::move(name), initSize, maxSize, root);
    pool->_isRestoreLayer = isRestoreLayer;
    ResourceMgrEx* resources = ResourceMgrEx::Instance();
    if (!isAsync) {
        pool->_poolObjectAsset = resources->LoadAsset(path, typeid(GameObject));
        pool->Ready(pool->_poolObjectAsset.get(), onReady);
        return pool;
    }
    // The load callback holds the pool weakly, so a pending load does not keep a dropped pool
    // alive.
    std::weak_ptr<GameObjectPool> weak = pool;
    try {
        pool->_poolObjectAsset = resources->LoadAssetAsync(path, [weak, onReady](Asset& handle) {
            // A pool destroyed while its template was loading stays empty.
            if (auto alive = weak.lock(); alive && !alive->m_destroyed) alive->Ready(&handle, onReady);
        });
    } catch (const FileNotFoundException&) {
        // A path no manifest knows ends the load at once, as the synchronous form does: the
        // pool completes without a template and its takes give null.
        pool->Ready(nullptr, onReady);
    }
    return pool;
}

// The ready step comes before the queued actions so that the owner has its callbacks in place when
// a queued take reports its counts.
void GameObjectPool::Ready(Asset* handle, const ReadyStep& onReady) {
    poolObjectPrefab = handle ? handle->Get<GameObject>() : nullptr;
    poolObjectPosition = engine::Vector3(0, -100, 0);
    if (GameObject* prefab = poolObjectPrefab.Get()) _defaultLayer = prefab->layer();
    for (int i = 0; i < m_preCreate; ++i) {
        GameObject* instance = NewObjectInstance();
        if (!instance) {
            engine::Debug::LogError("!!!!!!!!!!!!!!!!poolNamePath NO poolObjectPrefab, poolName = " +
                                    poolName);
            continue;
        }
        // Moves the instance 100 units down, so one that appeared at y = 5 goes to y = -95.
        instance->transform().SetPosition(instance->transform().position() + poolObjectPosition);
        AddObjectToPool(instance);
    }
    if (onReady) onReady(*this);
    // Moved out before the walk, so an action that touches the queue cannot disturb the list being
    // iterated.
    auto waiting = std::move(_poolReadyAction);
    _poolReadyAction.clear();
    for (auto& action : waiting)
        if (action) action();
}

bool GameObjectPool::PoolIsReady() const {
    return _poolObjectAsset && _poolObjectAsset->isDone() && poolObjectPrefab.Get() != nullptr;
}

bool GameObjectPool::AddAssetCompletedAction(std::function<void()> action) {
    if (!_poolObjectAsset || _poolObjectAsset->isDone()) return false;
    _poolReadyAction.push_back(std::move(action));
    return true;
}

// The maximum is raised to the initial size if it is lower: (8, 5) stores 8 for both.
void GameObjectPool::SetPoolLimit(int initSize, int maximum) {
    poolSize = initSize;
    maxSize = std::max(maximum, initSize);
}

bool GameObjectPool::IsIdle(const GameObject& instance) const {
    return std::any_of(availableObjStack.begin(), availableObjStack.end(),
                       [&](const engine::Ref<GameObject>& idle) { return idle.Get() == &instance; });
}

// Takes fresh instances as well as returned ones, so having an active entry is optional.
void GameObjectPool::AddObjectToPool(GameObject* instance) {
    if (!instance || instance->destroyed()) return;
    auto active = std::find_if(_activeObjs.begin(), _activeObjs.end(),
                               [&](const engine::Ref<GameObject>& a) { return a.Get() == instance; });
    if (IsIdle(*instance)) {
        // Pushing it again would hand the same object to two later takers.
        engine::Debug::LogWarning("Object already in pool, poolName = " + poolName);
        if (active != _activeObjs.end()) _activeObjs.erase(active);
        return;
    }
    if (instance->activeSelf()) instance->SetActive(false);
    availableObjStack.emplace_back(instance);
    if (active != _activeObjs.end()) _activeObjs.erase(active);
    // Only the root's layer is compared, but once it differs the whole tree gets the default
    // layer.
    if (_isRestoreLayer && instance->layer() != _defaultLayer) RestoreLayer(*instance);
    instance->transform().SetParent(poolRoot.Get(), false);
}

void GameObjectPool::RestoreLayer(GameObject& instance) {
    SetLayerDeep(instance.transform(), _defaultLayer);
}

GameObject* GameObjectPool::NewObjectInstance() {
    GameObject* prefab = poolObjectPrefab.Get();
    return prefab ? engine::Instantiate(*prefab) : nullptr;
}

// Pops idle entries until one is alive, discarding dead ones on the way. Once the stack is empty
// it makes a new instance, and the result is null only if that fails.
GameObject* GameObjectPool::NextAvailableObject() {
    GameObject* result = nullptr;
    for (;;) {
        if (availableObjStack.empty()) {
            if (GameObject* made = NewObjectInstance()) {
                // A new instance goes through the pool and straight out again, so it gets the same
                // parent and layer treatment as a reused one.
                AddObjectToPool(made);
                result = availableObjStack.back().Get();
                availableObjStack.pop_back();
            }
            break;
        }
        engine::Ref<GameObject> top = std::move(availableObjStack.back());
        availableObjStack.pop_back();
        if (Alive(top)) {
            result = top.Get();
            break;
        }
    }
    if (result) {
        if (!result->activeSelf()) result->SetActive(true);
        _activeObjs.emplace_back(result);
    }
    CheckCallbackCondition();
    return result;
}

void GameObjectPool::ReturnObjectToPool(const std::string&, GameObject* instance, bool isNormalize) {
    if (isNormalize)
        NormalizeObjPool(instance);
    else
        AddObjectToPool(instance);
    CheckCallbackCondition();
}

// Leaves at most one idle object: the returned one is kept only if the stack is empty, and as
// surplus is popped from the back, the oldest entry stays.
void GameObjectPool::NormalizeObjPool(GameObject* instance) {
    if (!instance) return;
    if (IsIdle(*instance))
        AddObjectToPool(instance); // only warns: it is idle already
    else if (!availableObjStack.empty())
        engine::Destroy(instance); // stays in the active list until an active check drops it
    else
        AddObjectToPool(instance);
    while (availableObjStack.size() > 1) {
        engine::Ref<GameObject> top = std::move(availableObjStack.back());
        availableObjStack.pop_back();
        if (GameObject* idle = top.Get()) engine::Destroy(idle);
    }
    poolSize = 1;
}

// Each pass must shorten the list or the loop would not end. AddObjectToPool ignores destroyed
// objects, so their entries are erased here directly.
void GameObjectPool::ReturnAllActiveGO() {
    while (!_activeObjs.empty()) {
        GameObject* first = _activeObjs.front().Get();
        if (first && !first->destroyed())
            ReturnObjectToPool(poolName, first, false);
        else
            _activeObjs.erase(_activeObjs.begin());
    }
}

void GameObjectPool::DestroyObject() {
    for (auto* list : {&availableObjStack, &_activeObjs}) {
        for (auto& instance : *list)
            if (GameObject* object = instance.Get()) engine::Destroy(object);
        list->clear();
    }
    if (_poolObjectAsset) ResourceMgrEx::Instance()->UnLoadResource(_poolObjectAsset);
    _poolObjectAsset = nullptr;
    poolObjectPrefab = nullptr;
    _poolReadyAction.clear();
    // Keeps a template load that is still under way from filling the pool again.
    m_destroyed = true;
}

// Makes the present idle count the new target and shifts the maximum equally: poolSize 5, maxSize
// 20 and 8 idle become 8 and 23.
void GameObjectPool::UpdatePoolSize() {
    const int idle = GetPoolAvailableSize();
    maxSize += idle - poolSize;
    poolSize = idle;
}

// Trims nothing while an object is out. With 4 idle and poolSize 2, the first check leaves 3 and
// asks for another; the second leaves 2 and ends the series.
bool GameObjectPool::OnCheckInactiveGO(float& checkTime) {
    checkTime = _checkTime;
    if (!_activeObjs.empty()) return false;
    if (GetPoolAvailableSize() > poolSize) {
        engine::Ref<GameObject> top = std::move(availableObjStack.back());
        availableObjStack.pop_back();
        if (GameObject* idle = top.Get()) engine::Destroy(idle);
    }
    if (availableObjStack.empty() && _activeObjs.empty() && _DestroyPoolAction) {
        auto self = shared_from_this(); // the owner may drop its pointer inside the action
        _DestroyPoolAction(std::string(poolName));
    }
    return GetPoolAvailableSize() > poolSize;
}

// Drops at most one dead entry per call, so three dead entries take three checks.
bool GameObjectPool::OnCheckActiveGO(float& checkTime) {
    checkTime = _checkTime;
    auto dead = std::find_if(_activeObjs.begin(), _activeObjs.end(),
                             [](const engine::Ref<GameObject>& a) { return a.Get() == nullptr; });
    if (dead != _activeObjs.end()) _activeObjs.erase(dead);
    if (_activeObjs.empty() && availableObjStack.empty() && _DestroyPoolAction) {
        auto self = shared_from_this();
        _DestroyPoolAction(std::string(poolName));
    }
    return !_activeObjs.empty();
}

// False is reported as well as true, because false is what makes the owner cancel a pending check.
void GameObjectPool::CheckCallbackCondition() {
    const bool hasActive = !_activeObjs.empty();
    if (_InactiveAction)
        _InactiveAction(!hasActive && GetPoolAvailableSize() > poolSize, poolName, _checkTime);
    if (_ActiveAction) _ActiveAction(hasActive, poolName, _checkTime);
}

} // namespace kx
