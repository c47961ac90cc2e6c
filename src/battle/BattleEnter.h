#pragma once
// The entry components of the battle, dungeon and main-UI scenes: they run once the scene has
// loaded under the scene loader's loading window. Main thread only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "src/battle/BattleObjectManager.h"
#include "src/scenes/LevelManager.h"

#include <string>

namespace kx::battle {

// Formation data, battle pools, heroes, pool readiness, battle view; then the loading window
// ends. Lua calls, one frame step apart:
//   BattleEnterLogic.InitBattleFormationData("")   (start)      then the end of that frame
//   BattleObjectManager:CreateAllBattlePool()                   then the end of the next frame
//   BattleEnterLogic.InitBattleHero("")
//   ... a frame at a time until the pools' templates have loaded ...
//   BattleEnterLogic.ShowBattleView(), LevelManager:UnDoLoading()
// Pools still loading after kPoolWaitLimit seconds (unscaled) are given up on: an error names
// them and the battle view is shown with what did load.
class BattlefieldEnter : public engine::Behaviour {
public:
    static constexpr float kPoolWaitLimit = 60;

    engine::Ref<BattleObjectManager> m_BattleObjectManager;
    engine::Ref<LevelManager> m_levelManager;

    void Awake() override;
    void Start() override;

    // "start curTimedata = HH:MM:SS.mmm" of a local time.
    static std::string StartLine(int hour, int minute, int second, int millisecond);

private:
    engine::FrameTask Loading();
};

class DungeonEnter : public engine::Behaviour {
public:
    engine::Ref<LevelManager> m_levelManager;
    void Start() override;
};

class MainUIEnter : public engine::Behaviour {
public:
    engine::Ref<LevelManager> m_levelManager;
};

} // namespace kx::battle
