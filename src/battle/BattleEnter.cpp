/*
 * Drives scene entry for a battle and a dungeon. For a battle, Awake takes the two managers, then
 * Start logs the local time and launches the Loading coroutine, which mixes Lua calls with frame
 * waits and polls the object manager's _loadingCount. The dungeon entry does its work in a single
 * Start call. Managers are held as Refs and looked up with Get after each wait, because they may
 * be gone by the time the coroutine resumes.
 */
#include "src/battle/BattleEnter.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/framework/AppFacade.h"
#include "src/scriptbridge/Util.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace kx::battle {

namespace {

LevelManager* Levels() {
    return framework::AppFacade::Instance().AddManager<LevelManager>();
}

} // namespace

void BattlefieldEnter::Awake() {
    auto& facade = framework::AppFacade::Instance();
    m_BattleObjectManager =
        facade.AddManager<BattleObjectManager>();
    m_levelManager = Levels();
}

// Fields are zero-padded, so 9, 5, 7 and 42 give "start curTimedata = 09:05:07.042".
std::string BattlefieldEnter::StartLine(int hour, int minute, int second, int millisecond) {
    return "start curTimedata = " +
           fmt::format("{0:02}:{1:02}:{2:02}.{3:03}", hour, minute, second, millisecond);
}

void BattlefieldEnter::Start() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The remainder is the part within the current second: a count of 1700000000123 leaves 123.
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    engine::Debug::LogWarning(StartLine(local.tm_hour, local.tm_min, local.tm_sec, ms));
    StartTask(Loading());
}

engine::FrameTask BattlefieldEnter::Loading() {
    Util::CallMethod("BattleEnterLogic", "InitBattleFormationData", std::string());
    co_await engine::WaitForEndOfFrame{};
    if (BattleObjectManager* objects = m_BattleObjectManager.Get()) objects->CreateAllBattlePool();
    co_await engine::WaitForEndOfFrame{};
    Util::CallMethod("BattleEnterLogic", "InitBattleHero", std::string());
    const float since = engine::Time::unscaledTime();
    for (;;) {
        BattleObjectManager* objects = m_BattleObjectManager.Get();
        // A manager that is gone ends the wait as well, and the battle view is still shown.
        if (!objects || objects->_loadingCount <= 0) break;
        if (engine::Time::unscaledTime() - since >= kPoolWaitLimit) {
            std::string waiting;
            if (ObjectPoolManager* pools = objects->objectPoolManager.Get())
                for (const auto& [name, info] : *objects->m_PrefabResInfoDic) {
                    GameObjectPool::Ptr pool = pools->GetPool(name);
                    // Names only pools that exist and are not ready, so the list can be shorter
                    // than the count.
                    if (pool && !pool->PoolIsReady()) waiting += (waiting.empty() ? "" : ", ") + name;
                }
            engine::Debug::LogError(fmt::format(
                "BattlefieldEnter: {0} battle pool(s) still loading after {1} s ({2}); the battle view opens "
                "without them",
                objects->_loadingCount, kPoolWaitLimit, waiting));
            break;
        }
        co_await engine::NextFrame{};
    }
    Util::CallMethod("BattleEnterLogic", "ShowBattleView");
    if (LevelManager* levels = m_levelManager.Get()) levels->UnDoLoading();
}

void DungeonEnter::Start() {
    // This class has no Awake, so the manager is fetched here, before its use below.
    m_levelManager = Levels();
    Util::CallMethod("DungeonMgr", "CreateDungeon");
    if (LevelManager* levels = m_levelManager.Get()) levels->UnDoLoading();
}

} // namespace kx::battle
