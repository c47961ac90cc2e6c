/*
 * Exercises the battle object manager from C++ against real pools. Records go in through
 * AddBattlePreloadData and are merged by name, CreateAllBattlePool turns them into pools, and
 * objects are then taken, given back by clone name and cleaned up. The tests look at both sides,
 * the manager's record dictionary and the pool manager's sizes, because the clean-up works from
 * the records. Separate tests cover path and name handling, the loading count, skins, clearing
 * children and finding skill scripts.
 */
#include "tests/src/battle/BattleTestEnv.h"

#include "platform/engine/Application.h"
#include "platform/engine/content/Renderers.h"
#include "platform/skeleton/SkeletonAnimation.h"

#include <filesystem>
#include <fstream>

namespace kx {
namespace {

using battle::BattlePrefabResInfo;
using engine::GameObject;

class BattleObjectManagerTest : public test::BattleTest {
protected:
    // Writes the fields directly, so negative counts and maxima reach the manager just as the test
    // gives them.
    std::shared_ptr<BattlePrefabResInfo> Info(const std::string& name, int count, int max,
                                              const std::string& path = test::kHeroPath) {
        auto info = std::make_shared<BattlePrefabResInfo>();
        info->_modeName = name;
        info->_modePath = path;
        info->_count = count;
        info->_maxCount = max;
        return info;
    }
};

TEST_F(BattleObjectManagerTest, ARepeatedRecordIsMergedIntoTheStoredOne) {
    // The counts are added, and the new maximum is added to twice the stored one. In the second
    // case 2 - 7 = -5 is raised to 0 and the maximum is 1 + 2 x 4 = 9. In the third, -9 + 2 x 0 =
    // -9 lies below the count 4, so the maximum becomes 4.
    struct Case {
        int count1, max1, count2, max2, count, max;
    } cases[] = {
        {2, 4, 3, 5, 5, 13},    // max = 5 + 2 x 4
        {2, 4, -7, 1, 0, 9},    // a negative count becomes 0
        {1, 0, 3, -9, 4, 4},    // a maximum below the count becomes the count
        {-1, -3, -2, -1, 0, 0}, // both
    };
    for (const auto& c : cases) {
        // Without this, a case would merge into the record left by the case before it.
        objects->m_PrefabResInfoDic->clear();
        auto first = Info("Hero", c.count1, c.max1);
        objects->AddBattlePreloadData(first);
        objects->AddBattlePreloadData(Info("Hero", c.count2, c.max2));
        ASSERT_EQ(objects->m_PrefabResInfoDic->size(), 1u);
        EXPECT_EQ(objects->m_PrefabResInfoDic->at("Hero"), first) << "the scripts' record is kept";
        EXPECT_EQ(first->_count, c.count) << c.count1 << "+" << c.count2;
        EXPECT_EQ(first->_maxCount, c.max) << c.max1 << "," << c.max2;
    }
}

TEST_F(BattleObjectManagerTest, ReturnedObjectsGoToThePoolNamedBeforeTheLastClone) {
    objects->CreateBattlePool("Hero", 0, 5, test::kHeroPath);
    // One "(Clone)" is taken off the end, so a clone of a clone maps to "Hero(Clone)". A name that
    // starts with "(Clone)" is left whole.
    struct Case {
        const char* given;
        const char* pool;
    } cases[] = {{"Hero(Clone)", "Hero"},
                 {"Hero(Clone)(Clone)", "Hero(Clone)"},
                 {"(Clone)Hero", "(Clone)Hero"},
                 {"Hero", "Hero"}};
    for (const auto& c : cases)
        EXPECT_EQ(battle::BattleObjectManager::PoolNameOf(c.given), c.pool) << c.given;

    // Taking an object raises the pool's active size to 1, and returning it under its clone name
    // brings it back to 0.
    GameObject* hero = pools->GetObject("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(pools->GetPool("Hero")->GetPoolAciveSize(), 1);
    EXPECT_TRUE(objects->ReturnBattleObjectToPool("Hero(Clone)", hero, false));
    EXPECT_EQ(pools->GetPool("Hero")->GetPoolAciveSize(), 0);
    // "(Clone)Hero" is looked up unchanged and matches no pool, so the return reports false.
    EXPECT_FALSE(objects->ReturnBattleObjectToPool("(Clone)Hero", pools->GetObject("Hero"), false))
        << "no pool of that name";
}

TEST_F(BattleObjectManagerTest, PathsAreNormalisedOnceAndTheTakenObjectReachesTheScriptOnce) {
    // The folder prefix and the .prefab ending are each added just where they are lacking, so a
    // full path passes through unchanged. An empty path stays empty.
    struct Case {
        const char* given;
        const char* path;
    } cases[] = {{"Battle/Hero", "Assets/ResSource/Battle/Hero.prefab"},
                 {"Assets/ResSource/Battle/Hero.prefab", "Assets/ResSource/Battle/Hero.prefab"},
                 {"Battle/Hero.prefab", "Assets/ResSource/Battle/Hero.prefab"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(battle::BattleObjectManager::NormalizePath(c.given), c.path) << c.given;

    // No pool was made beforehand here, so the call has to create it from the short path
    // "Battle/Hero". The record it leaves holds the full path and a maximum of 0.
    Run(R"(calls = 0
        objects = AppFacade.GetManager("BattleObjectManager")
        objects:GetBattlePoolObject(function(go) calls = calls + 1; taken = go end, "Hero", "Battle/Hero", 1, 10))");
    EXPECT_EQ(Eval<int>("calls"), 1);
    EXPECT_EQ(Eval<std::string>("taken.name"), "Hero(Clone)");
    ASSERT_TRUE(objects->m_PrefabResInfoDic->contains("Hero")) << "recorded for the clean-up";
    EXPECT_EQ(objects->m_PrefabResInfoDic->at("Hero")->_modePath, test::kHeroPath);
    EXPECT_EQ(objects->m_PrefabResInfoDic->at("Hero")->_maxCount, 0);

    // A second delivery through the same C++ callback calls nothing.
    int delivered = 0;
    // "Hero" is known from the script's call, so an empty path will do. The comparison adds 1 for
    // an object and 0 for null, so 1 means a single delivery of a real object.
    objects->GetBattlePoolObject([&](GameObject* go) { delivered += go != nullptr; }, "Hero", "", 1, 10);
    EXPECT_EQ(delivered, 1);
}

// Two records are used to show that the clean-up visits more than one pool. It returns active
// objects and empties the dictionary but keeps the pools; DestroyBattleObjectToPool is the call
// that removes a pool.
TEST_F(BattleObjectManagerTest, DestroyingAllReturnsEveryRecordsActiveObjectsAndForgetsTheRecords) {
    objects->AddBattlePreloadData(Info("Hero", 1, 4));
    objects->AddBattlePreloadData(Info("Spark", 1, 4, test::kSparkPath));
    objects->CreateAllBattlePool();
    GameObject* hero = pools->GetObject("Hero");
    GameObject* spark = pools->GetObject("Spark");
    ASSERT_TRUE(hero && spark);
    objects->DestroyAllBattleObjectToPool();
    EXPECT_TRUE(objects->m_PrefabResInfoDic->empty());
    EXPECT_EQ(pools->GetPool("Hero")->GetPoolAciveSize(), 0);
    EXPECT_EQ(pools->GetPool("Spark")->GetPoolAciveSize(), 0);
    EXPECT_NE(pools->GetPool("Hero"), nullptr) << "the pools stay";
    EXPECT_TRUE(objects->DestroyBattleObjectToPool("Spark"));
    EXPECT_EQ(pools->GetPool("Spark"), nullptr);
}

TEST_F(BattleObjectManagerTest, ADirectPoolCallLowersTheCountBelowZeroWhichCountsAsComplete) {
    // Starting from 0 makes the effect visible: creating one pool directly takes the count to -1,
    // and completion must accept values below zero as well as zero.
    objects->_loadingCount = 0;
    objects->CreateBattlePool("Hero", 3, 4, test::kHeroPath);
    EXPECT_EQ(objects->_loadingCount, -1);
    EXPECT_TRUE(objects->BattlePoolIsCompleted());
    EXPECT_EQ(pools->GetPool("Hero")->GetPoolCurAllSize(), 1) << "the initial size is not used";
}

TEST_F(BattleObjectManagerTest, SkinsAreChangedByNameAndTheSortingOrderIsSetEvenForAMissingSkin) {
    objects->CreateBattlePool("Hero", 0, 4, test::kHeroPath);
    GameObject* hero = pools->GetObject("Hero");
    ASSERT_NE(hero, nullptr);
    auto* skeleton = hero->GetComponent<skeleton::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_TRUE(skeleton->valid()) << "the pooled copy loaded its skeleton data";
    // The Hero template lists just SkeletonAnimation, yet the pooled copy must also have a
    // MeshRenderer, since the sorting order is set on it.
    auto* renderer = hero->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(skeleton->skinName(), "default");
    EXPECT_EQ(skeleton->currentAnimationName(), "idle");

    objects->SetSkeletonSkin(hero, "red");
    EXPECT_EQ(skeleton->skinName(), "red");
    EXPECT_EQ(skeleton->GetAttachment("weapon"), "axe");
    EXPECT_EQ(renderer->sortingOrder, 1);

    // The order is already 1 from the first skin change, so it is moved to 7 first; otherwise the
    // check after "blue" would pass even if nothing were written.
    renderer->sortingOrder = 7;
    objects->SetSkeletonSkin(hero, "blue");
    EXPECT_EQ(skeleton->skinName(), "red") << "a missing skin leaves the skin";
    EXPECT_EQ(renderer->sortingOrder, 1) << "and still sets the sorting order";

    GameObject* plain = GameObject::Create("Plain");
    // Neither an object without the two components nor a null object may cause a failure; reaching
    // the end is the check.
    objects->SetSkeletonSkin(plain, "red"); // no skeleton, no renderer: nothing
    objects->SetSkeletonSkin(nullptr, "red");
}

TEST_F(BattleObjectManagerTest, ChildrenAreClearedAndSkillScriptsFoundByFileName) {
    GameObject* parent = GameObject::Create("Parent");
    for (const char* name : {"a", "b", "c"})
        GameObject::Create(name)->transform().SetParent(&parent->transform(), false);
    objects->ClearAllChild(parent);
    // The count is read after a frame has passed, so the children need not be gone as soon as
    // ClearAllChild returns.
    env.Tick();
    EXPECT_EQ(parent->transform().childCount(), 0);

    const std::filesystem::path folder = engine::Application::dataPath() + "/Code/Quillwork/Lua/SkillEffect";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the lookup. The id is the file name: 1203 means 1203.lua, and 1204 has no file.
    std::ofstream(folder / "1203.lua") << "return {}";
    EXPECT_TRUE(objects->CheckSkillLuaExists(1203));
    EXPECT_FALSE(objects->CheckSkillLuaExists(1204));
}

} // namespace
} // namespace kx
