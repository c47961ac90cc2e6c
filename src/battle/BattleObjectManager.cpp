/*
 * Keeps one record per pool name and turns the records into object pools. AddBattlePreloadData
 * stores or merges records, CreateAllBattlePool sets _loadingCount to their number, and each
 * CreateBattlePool call lowers it once, at once or when the pool's asset completes. Objects are
 * then taken and given back through ObjectPoolManager. A pool first asked for through
 * GetBattlePoolObject gets a record too, so the final DestroyAllBattleObjectToPool covers it as
 * well.
 */
#include "src/battle/BattleObjectManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/Renderers.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <filesystem>

namespace kx::battle {

using engine::GameObject;

void BattleObjectManager::Start() {
    objectPoolManager = framework::AppFacade::Instance().AddManager<ObjectPoolManager>();
    if (!m_PrefabResInfoDic) m_PrefabResInfoDic = std::make_unique<std::map<std::string, Info>>();
}

// Callers test the result for null and then do nothing or return false.
ObjectPoolManager* BattleObjectManager::Pools() {
    if (ObjectPoolManager* pools = objectPoolManager.Get()) return pools;
    // Called before the first frame (the entry sequence's first steps run from its start).
    objectPoolManager = framework::AppFacade::Instance().AddManager<ObjectPoolManager>();
    return objectPoolManager.Get();
}

void BattleObjectManager::AddBattlePreloadData(const Info& info) {
    if (!info) return;
    if (!m_PrefabResInfoDic) m_PrefabResInfoDic = std::make_unique<std::map<std::string, Info>>();
    auto& records = *m_PrefabResInfoDic;
    auto it = records.find(info->_modeName);
    if (it == records.end()) {
        // The map shares the caller's record rather than copying it, so later merges change the
        // object the script holds.
        records.emplace(info->_modeName, info);
        return;
    }
    // The first record's path stays; a later record adds only its counts.
    BattlePrefabResInfo& stored = *it->second;
    int count = stored._count + info->_count;
    // The stored maximum counts twice: stored 2 of 5 merged with 3 of 4 gives count 5 and maximum
    // 4 + 10 = 14. Both sums are taken before either is stored, so handing in the same record
    // again also works from its old values.
    int maxCount = info->_maxCount + 2 * stored._maxCount;
    if (count < 0) count = 0;
    // Keeps 0 <= count <= maximum after a merge, even with negative input.
    if (maxCount < count) maxCount = count;
    stored._count = count;
    stored._maxCount = maxCount;
}

void BattleObjectManager::CreateAllBattlePool() {
    if (!m_PrefabResInfoDic) return;
    // Set before the first pool is made, because a pool that is already ready lowers the count at
    // once. With no records it is 0, which reads as completed.
    _loadingCount = static_cast<int>(m_PrefabResInfoDic->size());
    // A copy: a pool's completion may run scripts that add records.
    std::vector<Info> records;
    for (const auto& [name, info] : *m_PrefabResInfoDic)
        records.push_back(info);
    // The name and path are passed by reference; the copied shared pointers keep their records
    // alive even if the map is cleared meanwhile.
    for (const Info& info : records)
        CreateBattlePool(info->_modeName, info->_count, info->_maxCount, info->_modePath);
}

// Lowers _loadingCount exactly once per call, so the caller must have counted the pool beforehand.
// initSize is ignored, and resPath is used as given, without NormalizePath.
void BattleObjectManager::CreateBattlePool(const std::string& poolName, int /*initSize*/, int maxSize,
                                           const std::string& resPath) {
    ObjectPoolManager* pools = Pools();
    GameObjectPool::Ptr pool = pools ? pools->GetPool(poolName) : nullptr;
    // maxSize matters only for a pool made here; an existing one is reused unchanged.
    if (!pool && pools) pool = pools->CreatePool(poolName, resPath, kPoolCheckTime, false, 0, maxSize, {});
    if (pool && !pool->PoolIsReady()) {
        // The completion may come after this manager is gone, so it holds a Ref and checks it.
        engine::Ref<BattleObjectManager> self(this);
        if (pool->AddAssetCompletedAction([self] {
                if (auto* manager = self.Get()) --manager->_loadingCount;
            }))
            return;
    }
    // Reached when the pool is ready, could not be made or did not accept the action, so none of
    // these holds up the wait.
    --_loadingCount;
}

std::string BattleObjectManager::NormalizePath(const std::string& path) {
    if (path.empty()) return path;
    std::string out = path;
    // Both parts are looked for anywhere in the path, so normalizing a result again leaves it
    // unchanged.
    if (out.find(kResourceRoot) == std::string::npos) out = std::string(kResourceRoot) + out;
    if (out.find(engine::kTemplateSuffix) == std::string::npos) out += engine::kTemplateSuffix;
    return out;
}

std::string BattleObjectManager::PoolNameOf(const std::string& name) {
    // "Hit(Clone)(Clone)" gives "Hit(Clone)", and a bare "(Clone)" stays whole.
    const auto at = name.rfind("(Clone)");
    if (at != std::string::npos && at > 0) return name.substr(0, at);
    return name;
}

void BattleObjectManager::GetBattlePoolObject(lua::LuaFunction callFunc, const std::string& poolName,
                                              const std::string& path, int initSize, float checkTime) {
    // Copies of the callback share this one function, which is disposed right after its call.
    auto function = std::make_shared<lua::LuaFunction>(std::move(callFunc));
    GetBattlePoolObject(
        [function](GameObject* instance) {
            if (!*function) return;
            function->CallOrReport(engine::Ref<GameObject>(instance));
            function->Dispose();
        },
        poolName, path, initSize, checkTime);
}

void BattleObjectManager::GetBattlePoolObject(ObjectPoolManager::ObjectCallback callback,
                                              const std::string& poolName, const std::string& path,
                                              int initSize, float checkTime) {
    const std::string normalized = NormalizePath(path);
    if (ObjectPoolManager* pools = Pools())
        pools->GetObjectAsync(std::move(callback), poolName, normalized, initSize, checkTime, false);
    if (!m_PrefabResInfoDic) m_PrefabResInfoDic = std::make_unique<std::map<std::string, Info>>();
    // An existing preload record keeps its counts and path; a new one starts with counts of 0.
    if (!m_PrefabResInfoDic->contains(poolName)) {
        auto info = std::make_shared<BattlePrefabResInfo>();
        info->_modeName = poolName;
        info->_modePath = normalized;
        m_PrefabResInfoDic->emplace(poolName, std::move(info));
    }
}

bool BattleObjectManager::ReturnBattleObjectToPool(const std::string& poolName, GameObject* obj,
                                                   bool isNormalize) {
    ObjectPoolManager* pools = Pools();
    // The name is stripped here, so an instance's own name will do; the two methods below need the
    // exact pool name.
    return pools && pools->Release(PoolNameOf(poolName), obj, isNormalize);
}

bool BattleObjectManager::DestroyBattleObjectToPool(const std::string& poolName) {
    ObjectPoolManager* pools = Pools();
    return pools && pools->DestroyObject(poolName);
}

void BattleObjectManager::ReturnBattlePoolActiveGO(const std::string& poolName) {
    if (ObjectPoolManager* pools = Pools()) pools->ReturnAllActiveGO(poolName);
}

void BattleObjectManager::DestroyAllBattleObjectToPool() {
    if (!m_PrefabResInfoDic) return;
    // Names are collected first, so the map is not being walked while the pools take their objects
    // back.
    std::vector<std::string> names;
    for (const auto& [name, info] : *m_PrefabResInfoDic)
        names.push_back(info ? info->_modeName : name);
    for (const auto& name : names)
        ReturnBattlePoolActiveGO(name);
    // Only the records are dropped: the pools are not destroyed here, and _loadingCount keeps its
    // value.
    m_PrefabResInfoDic->clear();
}

void BattleObjectManager::ClearAllChild(GameObject* go) {
    if (!go) return;
    engine::Transform& t = go->transform();
    // Counting down keeps the remaining indices valid even if a child leaves the list at once.
    for (int i = t.childCount() - 1; i >= 0; --i)
        engine::Destroy(t.GetChild(i)->gameObject());
}

void BattleObjectManager::SetSkeletonSkin(GameObject* obj, const std::string& skinName) {
    if (!obj) return;
    if (auto* skeleton = obj->GetComponent<skeleton::SkeletonAnimation>()) {
        // An unknown skin leaves the current one in place; the sorting order below is set either
        // way.
        if (skeleton->FindSkin(skinName)) skeleton->SetSkin(skinName);
    }
    if (auto* renderer = obj->GetComponent<engine::MeshRenderer>()) renderer->sortingOrder = 1;
}

bool BattleObjectManager::CheckSkillLuaExists(int skillId) const {
    std::error_code ec;
    // With the error code argument a failed lookup returns false instead of throwing. Skill 1001
    // looks for 1001.lua.
    return std::filesystem::is_regular_file(engine::Application::dataPath() + std::string(kSkillLuaFolder) +
                                                std::to_string(skillId) + ".lua",
                                            ec);
}

} // namespace kx::battle
