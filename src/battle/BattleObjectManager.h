#pragma once
// The battle's front to the object pools: the scripts register the templates a battle needs
// (preload records), the entry sequence makes one pool per record and waits until their
// templates have loaded, and the scripts take and give back battle objects through it. A
// facade manager; main thread only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/Handles.h"
#include "src/pools/ObjectPoolManager.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::battle {

// One preload record; the scripts make and fill it.
class BattlePrefabResInfo {
public:
    std::string _modeName;
    std::string _modePath;
    int _count = 0;
    int _maxCount = 0;
    int _countFlag = 0; // the scripts' own

    const std::string& ModeName() const { return _modeName; }
    void SetModeName(std::string v) { _modeName = std::move(v); }
    const std::string& ModePath() const { return _modePath; }
    void SetModePath(std::string v) { _modePath = std::move(v); }
    int Count() const { return _count; }
    void SetCount(int v) { _count = v; }
    int MaxCount() const { return _maxCount; }
    void SetMaxCount(int v) { _maxCount = v; }
};

class BattleObjectManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "BattleObjectManager";
    static constexpr float kPoolCheckTime = 10;
    static constexpr std::string_view kResourceRoot = "Assets/ResSource/";
    static constexpr std::string_view kSkillLuaFolder = "/Code/Quillwork/Lua/SkillEffect/";

    using Info = std::shared_ptr<BattlePrefabResInfo>;

    engine::Ref<ObjectPoolManager> objectPoolManager;
    // By pool name, in name order; holds the records the scripts handed in.
    std::unique_ptr<std::map<std::string, Info>> m_PrefabResInfoDic =
        std::make_unique<std::map<std::string, Info>>();
    int _loadingCount = 0;

    void Start() override;

    void AddBattlePreloadData(const Info& info);
    void CreateAllBattlePool();
    void CreateBattlePool(const std::string& poolName, int initSize, int maxSize, const std::string& resPath);
    bool BattlePoolIsCompleted() const { return _loadingCount <= 0; }
    void GetBattlePoolObject(lua::LuaFunction callFunc, const std::string& poolName, const std::string& path,
                             int initSize, float checkTime);
    // The C++ form of the above: `callback` receives the object once.
    void GetBattlePoolObject(ObjectPoolManager::ObjectCallback callback, const std::string& poolName,
                             const std::string& path, int initSize, float checkTime);
    bool ReturnBattleObjectToPool(const std::string& poolName, engine::GameObject* obj, bool isNormalize);
    bool DestroyBattleObjectToPool(const std::string& poolName);
    void ReturnBattlePoolActiveGO(const std::string& poolName);
    void DestroyAllBattleObjectToPool();
    void ClearAllChild(engine::GameObject* go);
    void SetSkeletonSkin(engine::GameObject* obj, const std::string& skinName);
    bool CheckSkillLuaExists(int skillId) const;

    // The resource root in front and the template suffix behind, where missing.
    static std::string NormalizePath(const std::string& path);
    // The pool name before the last "(Clone)" when that is at a position above 0.
    static std::string PoolNameOf(const std::string& name);

private:
    ObjectPoolManager* Pools();
};

} // namespace kx::battle
