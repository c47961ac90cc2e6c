/*
 * Checks the components that open a battle, a dungeon and the main UI, by running engine frames
 * and comparing the calls they make into Lua. The functions in kBattleScripts write each call into
 * the global table log, and RunFrames turns new entries into lines that start with the frame
 * number, so one string shows order, timing and arguments together. A test sets formation before
 * it calls Enter, because the first frame already reads it. The pools asked for there decide how
 * long the battle view has to wait.
 */
#include "tests/src/battle/BattleTestEnv.h"

#include "platform/engine/LogCapture.h"
#include "src/battle/BattleEnter.h"
#include "src/resources/Asset.h"

namespace kx {
namespace {

using battle::BattlefieldEnter;

// Scripts that note every entry call with its argument count and first argument, and register
// the preload records listed in `formation` ({name, path, count, max}).
constexpr const char* kBattleScripts = R"lua(
log = {}
local function note(name, ...)
  local n = select('#', ...)
  log[#log + 1] = name .. "(" .. n .. (n > 0 and (":'" .. tostring((...)) .. "'") or "") .. ")"
end
formation = {}
BattleEnterLogic = {}
function BattleEnterLogic.InitBattleFormationData(...)
  note("InitBattleFormationData", ...)
  local objects = AppFacade.GetManager("BattleObjectManager")
  for _, f in ipairs(formation) do
    local info = BattlePrefabResInfo.New()
    info.ModeName, info.ModePath, info.Count, info.MaxCount = f[1], f[2], f[3], f[4]
    objects:AddBattlePreloadData(info)
  end
end
function BattleEnterLogic.InitBattleHero(...)
  note("InitBattleHero", ...)
  log[#log] = log[#log] .. " loading=" .. AppFacade.GetManager("BattleObjectManager")._loadingCount
end
function BattleEnterLogic.ShowBattleView(...) note("ShowBattleView", ...) end
DungeonMgr = {}
function DungeonMgr.CreateDungeon(...) note("CreateDungeon", ...) end
)lua";

class BattleEnterTest : public test::BattleTest {
protected:
    // The scripts are loaded after the base set-up, into the Lua state from which the tests later
    // read log.
    void SetUp() override {
        BattleTest::SetUp();
        Run(kBattleScripts);
    }

    // Runs frames of `frameMs` until `frames` have passed; each noted call as "<frame> <call>",
    // and "<frame> UnDoLoading" when the loading window was told to end.
    std::string RunFrames(int frames, double frameMs = 16) {
        std::string out;
        // Counts the log entries already written out, so that each appears once, under the frame
        // in which it was found. Entries made before the call are listed under frame 1.
        int seen = 0;
        bool ended = false;
        for (int frame = 1; frame <= frames; ++frame) {
            env.Tick(frameMs);
            const int n = Eval<int>("#log");
            for (int i = seen + 1; i <= n; ++i)
                out +=
                    std::to_string(frame) + " " + Eval<std::string>("log[" + std::to_string(i) + "]") + "\n";
            seen = n;
            // Written once, for the first frame that finds the flag set. It follows that frame's
            // calls in the text, so its place says nothing about the order within the frame.
            if (!ended && Eval<bool>("loadingEnded == true")) {
                out += std::to_string(frame) + " UnDoLoading\n";
                ended = true;
            }
        }
        return out;
    }

    // Nothing is logged by the creation itself; the entry starts its work in the frames that
    // follow.
    BattlefieldEnter* Enter() {
        auto* go = engine::GameObject::Create("BattleEnter");
        return go->AddComponent<BattlefieldEnter>();
    }
};

TEST_F(BattleEnterTest, WithoutTemplatesTheBattleViewOpensInTheFrameAfterTheStartAndTheLoadingEnds) {
    engine::LogCapture log;
    auto* enter = Enter();
    EXPECT_EQ(enter->m_BattleObjectManager.Get(), objects) << "taken from the facade at creation";
    EXPECT_EQ(enter->m_levelManager.Get(), levels);
    // In these lines (1:'') means one argument, an empty string, and (0) means a call without
    // arguments. With an empty formation no pool is waited for, so the hero step and the view
    // share frame 2.
    EXPECT_EQ(RunFrames(4), "1 InitBattleFormationData(1:'')\n"
                            "2 InitBattleHero(1:'') loading=0\n"
                            "2 ShowBattleView(0)\n"
                            "2 UnDoLoading\n");
    // The line goes on with the current time, so only its beginning can be compared.
    bool startLine = false;
    for (const auto& text : log.texts(engine::LogType::Warning))
        startLine = startLine || text.rfind("start curTimedata = ", 0) == 0;
    EXPECT_TRUE(startLine);
}

TEST_F(BattleEnterTest, TheStartLineFormatsTheLocalTimeWithTwoAndThreeDigits) {
    // StartLine takes the time as plain numbers, so the padding can be checked without the real
    // clock: 9 milliseconds become 009.
    EXPECT_EQ(BattlefieldEnter::StartLine(7, 5, 3, 9), "start curTimedata = 07:05:03.009");
    EXPECT_EQ(BattlefieldEnter::StartLine(23, 59, 59, 999), "start curTimedata = 23:59:59.999");
}

TEST_F(BattleEnterTest, PoolsAreMadeAtTheEndOfTheFirstFrameAndReadyOrFailedPoolsLowerTheCountAtOnce) {
    // Hero is listed twice, with counts 2 and 3 and maxima 4 and 5, and ends up as one merged
    // record. Broken and Missing cannot give usable pools, yet they must not hold up the start.
    Run(("formation = {{'Hero', '" + std::string(test::kHeroPath) + "', 2, 4}, {'Hero', '" + test::kHeroPath +
         "', 3, 5}, {'Broken', '" + test::kBrokenPath +
         "', 1, 2}, {'Missing', 'Assets/ResSource/Battle/None.prefab', 1, 2}}")
            .c_str());
    engine::LogCapture log;
    Enter();
    // The count is 0 as early as frame 2, so the failed pools were taken off it just like the
    // ready one. Had they stayed on it, the view would have had to wait for the time limit.
    EXPECT_EQ(RunFrames(3), "1 InitBattleFormationData(1:'')\n"
                            "2 InitBattleHero(1:'') loading=0\n"
                            "2 ShowBattleView(0)\n"
                            "2 UnDoLoading\n");
    auto hero = pools->GetPool("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->PoolIsReady());
    EXPECT_EQ(hero->GetPoolMaxSize(), 13) << "the merged record's maximum: 5 + 2 x 4";
    EXPECT_EQ(hero->_checkTime, 10);
    ASSERT_NE(pools->GetPool("Broken"), nullptr);
    EXPECT_FALSE(pools->GetPool("Broken")->PoolIsReady())
        << "a refused template makes a pool that never gets ready";
    EXPECT_EQ(objects->_loadingCount, 0);
    // Completed means that no pool is being waited for, not that all can be used: Broken is still
    // not ready here.
    EXPECT_TRUE(objects->BattlePoolIsCompleted());
}

TEST_F(BattleEnterTest, APoolStillLoadingHoldsTheBattleViewUntilItsTemplateHasLoaded) {
    // The scripts preloaded the hero's pool before the battle; its template is still loading.
    pools->CreatePoolAsync("Hero", test::kHeroPath, 10, false, 1, 4, {});
    // Makes sure of the starting point: with the template loaded already, there would be nothing
    // to wait for and the test would show nothing.
    ASSERT_FALSE(pools->GetPool("Hero")->PoolIsReady());
    // Uses the name of the pool already being loaded, so that the entry has to wait for that one,
    // next to a second pool that gets ready at once.
    Run(("formation = {{'Hero', '" + std::string(test::kHeroPath) + "', 1, 4}, {'Spark', '" +
         test::kSparkPath + "', 1, 4}}")
            .c_str());
    Enter();
    EXPECT_EQ(RunFrames(2), "1 InitBattleFormationData(1:'')\n"
                            "2 InitBattleHero(1:'') loading=1\n")
        << "the spark pool was ready at once; the hero's is waited for";
    // The number of frames the load takes is not fixed, so the test runs until the third entry
    // appears instead of counting frames.
    ASSERT_TRUE(env.TickUntil([&] { return Eval<int>("#log") == 3; }));
    EXPECT_EQ(Eval<std::string>("log[3]"), "ShowBattleView(0)");
    EXPECT_TRUE(pools->GetPool("Hero")->PoolIsReady()) << "shown only once the template had loaded";
    EXPECT_TRUE(Eval<bool>("loadingEnded == true"));
}

TEST_F(BattleEnterTest, ATemplateThatNeverLoadsIsGivenUpOnAfterTheTimeLimitWithAnError) {
    // A pool whose template load never ends.
    auto stuck = std::make_shared<GameObjectPool>("Stuck", 0, 5, pools->PoolRootObject());
    // The asset is put into the pool by hand and no load is started for it, so the pool stays in
    // the loading state however many frames pass.
    stuck->_poolObjectAsset =
        std::make_shared<Asset>("Assets/ResSource/Battle/Stuck.prefab", typeid(engine::GameObject));
    // Entered under the name used in the formation, so that the entry finds this pool.
    pools->m_GameObjectPools.Set("Stuck", stuck);
    // Hero loads normally, which shows that the error counts and names only the pool still
    // loading.
    Run(("formation = {{'Stuck', 'Assets/ResSource/Battle/Stuck.prefab', 1, 5}, {'Hero', '" +
         std::string(test::kHeroPath) + "', 1, 4}}")
            .c_str());
    engine::LogCapture log;
    Enter();
    // One-second frames: frame 2 starts the wait, 60 s later it gives up.
    const std::string frames = RunFrames(64, 1000);
    EXPECT_EQ(frames, "1 InitBattleFormationData(1:'')\n"
                      "2 InitBattleHero(1:'') loading=1\n"
                      "62 ShowBattleView(0)\n"
                      "62 UnDoLoading\n");
    EXPECT_TRUE(
        log.Contains("BattlefieldEnter: 1 battle pool(s) still loading after 60 s (Stuck); the battle view "
                     "opens without them",
                     engine::LogType::Error));
}

TEST_F(BattleEnterTest, TheDungeonIsCreatedAndTheLoadingEndedAtItsStart) {
    auto* go = engine::GameObject::Create("DungeonEnter");
    auto* dungeon = go->AddComponent<battle::DungeonEnter>();
    EXPECT_EQ(dungeon->m_levelManager.Get(), nullptr) << "taken when it starts";
    // Both happen in the first frame, with no wait for pools, and the second frame adds nothing.
    EXPECT_EQ(RunFrames(2), "1 CreateDungeon(0)\n1 UnDoLoading\n");
    EXPECT_EQ(dungeon->m_levelManager.Get(), levels);
}

TEST_F(BattleEnterTest, TheMainUiEntryDoesNothing) {
    auto* go = engine::GameObject::Create("MainUIEnter");
    go->AddComponent<battle::MainUIEnter>();
    // Three frames are more than the other entries need for their first calls, so an empty result
    // shows that this one makes none.
    EXPECT_EQ(RunFrames(3), "");
    EXPECT_FALSE(Eval<bool>("loadingEnded == true"));
}

} // namespace
} // namespace kx
