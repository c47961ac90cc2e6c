/*
 * Drives the object pool manager through pools built on real templates and checks what becomes of
 * their instances from creation to destruction. A take moves an instance from the idle stack to
 * the active set and a return moves it back, while timed checks registered by pool name trim idle
 * surplus, drop destroyed active entries and in the end remove an empty pool. Tests advance a
 * manual clock in frames of 100 ms and read both the public getters and the internal fields.
 * CreatePool finishes within the call, whereas CreatePoolAsync needs frames to pass before a
 * loadable template is ready.
 */
#include "tests/src/pools/PoolTestEnv.h"

#include "platform/engine/Object.h"
#include "src/resources/Asset.h"

#include <set>

namespace kx {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using test::kBroken;
using test::kHero;
using test::kOtherHero;

class ObjectPoolManagerTest : public test::PoolTest {};

// Compares the local position, so expected values read as the template's own coordinates plus any
// shift, whatever the parent is.
void ExpectAt(const GameObject& object, Vector3 local) {
    const Vector3 at = object.transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, local.x);
    EXPECT_FLOAT_EQ(at.y, local.y);
    EXPECT_FLOAT_EQ(at.z, local.z);
}

TEST_F(ObjectPoolManagerTest, CreatePoolPreCreatesShiftedIdleInstancesUnderThePoolRootBeforeStoringThePool) {
    GameObjectPool::Ptr seen;
    // Starts as true so that a callback that did not run would fail the check too; the lookup
    // inside the callback has to turn it false.
    bool foundByName = true;
    auto pool = manager->CreatePool("Hero", kHero, 5, false, 2, 4, [&](const GameObjectPool::Ptr& ready) {
        seen = ready;
        foundByName = manager->GetPool("Hero") != nullptr;
    });
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(seen, pool) << "the finish callback receives the pool";
    EXPECT_FALSE(foundByName) << "a synchronous pool is stored only after its finish callback";
    EXPECT_EQ(manager->GetPool("Hero"), pool);

    engine::Transform* root = manager->m_PoolRootObject.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "ObjectPool");
    EXPECT_EQ(root->parent(), &manager->transform());
    // The root lies at the manager's origin with unit scale, so parking an instance under it adds
    // no offset of its own.
    ExpectAt(*root->gameObject(), Vector3::zero());
    EXPECT_FLOAT_EQ(root->localScale().x, 1);

    EXPECT_EQ(pool->_checkTime, 5);
    // Kept size and current count are separate values that agree at 2 because nothing has been
    // taken yet; a later limit change moves the first without the second.
    EXPECT_EQ(manager->GetPoolSize("Hero"), 2);
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 4);
    ASSERT_EQ(manager->GetPoolCurSize("Hero"), 2);
    for (const auto& idle : pool->availableObjStack) {
        ASSERT_NE(idle.Get(), nullptr);
        EXPECT_EQ(idle->name(), "Hero(Clone)");
        EXPECT_FALSE(idle->activeSelf());
        EXPECT_EQ(idle->transform().parent(), root);
        // The template stands at (1, 2, 3); pre-creating lowers y by 100, which gives -98 and
        // leaves x and z alone.
        ExpectAt(*idle.Get(), {1, -98, 3});
    }
    EXPECT_TRUE(pool->PoolIsReady());
    EXPECT_FALSE(pool->AddAssetCompletedAction([] {})) << "the load has ended";
}

TEST_F(ObjectPoolManagerTest, ATakeFromAnEmptyPoolMakesOneUnshiftedInstanceAndDeadIdleOnesAreSkipped) {
    // The fixture's default size of 1 means that the second take below finds the stack empty.
    auto pool = Pool("Hero");
    GameObject* first = manager->GetObject("Hero");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    // Taking activates the instance but does not undo the shift, so a caller has to position what
    // it receives.
    ExpectAt(*first, {1, -98, 3});
    GameObject* made = manager->GetObject("Hero");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    ExpectAt(*made, {1, 2, 3});
    EXPECT_EQ(pool->GetPoolAciveSize(), 2);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 0) << "exactly one instance was made";

    // The order of returns builds the stack: made goes back last and lies on top, so the next take
    // meets the destroyed entry first, discards it and reaches first. An idle count of 0
    // afterwards shows that the dead entry was removed, not just stepped over.
    ASSERT_TRUE(manager->Release("Hero", first, false));
    ASSERT_TRUE(manager->Release("Hero", made, false));
    engine::DestroyImmediate(made); // the top of the stack
    EXPECT_EQ(manager->GetObject("Hero"), first);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 0);
}

TEST_F(ObjectPoolManagerTest, ASecondReturnOfAnIdleInstanceIsRefusedSoTwoTakersNeverShareIt) {
    auto pool = Pool("Hero");
    GameObject* hero = manager->GetObject("Hero");
    std::vector<bool> reportedIdle;
    pool->_InactiveAction = [&](bool surplus, const std::string&, float) { reportedIdle.push_back(surplus); };
    EXPECT_TRUE(manager->Release("Hero", hero, false));
    EXPECT_FALSE(env.log.Contains("Object already in pool"));
    // A refused return still answers true, so the warning and the idle count, not the result, tell
    // it from an accepted one.
    EXPECT_TRUE(manager->Release("Hero", hero, false));
    EXPECT_TRUE(manager->Release("Hero", hero, true)) << "with normalising too";
    EXPECT_EQ(Lines(LogType::Warning, "Object already in pool, poolName = Hero"), 2);
    EXPECT_EQ(reportedIdle.size(), 3u) << "every return reports";
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1);
    EXPECT_FALSE(hero->dying()) << "an idle instance returned again is kept";

    // The stack holds hero once, so the first take empties it and the second has to make a new
    // object. Had a repeated return pushed hero again, a and b would be the same pointer and two
    // callers would drive one object.
    GameObject* a = manager->GetObject("Hero");
    GameObject* b = manager->GetObject("Hero");
    EXPECT_EQ(a, hero);
    EXPECT_NE(b, a);
}

TEST_F(ObjectPoolManagerTest, NormalisingWithTwoIdleInstancesLeavesOneAndSetsTheKeptSizeToOne) {
    auto pool = Pool("Hero", kHero, 3);
    // Three are pre-created and one is taken, which leaves two idle.
    GameObject* taken = manager->GetObject("Hero");
    std::vector<GameObject*> idle;
    for (const auto& i : pool->availableObjStack)
        idle.push_back(i.Get());
    ASSERT_EQ(idle.size(), 2u);

    // These references read null once their object is destroyed, where raw pointers would dangle,
    // so they are captured before the release. The stack was copied from bottom to top, which
    // makes idle[1] the top.
    engine::Ref<GameObject> returned(taken), top(idle[1]), bottom(idle[0]);
    // With two already idle, normalising destroys the returned instance as well as the top one and
    // cuts the kept size from 3 to 1.
    EXPECT_TRUE(manager->Release("Hero", taken, true));
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1);
    env.Tick();
    EXPECT_EQ(returned.Get(), nullptr) << "the returned instance goes";
    EXPECT_EQ(top.Get(), nullptr) << "so does the idle one on top";
    EXPECT_NE(bottom.Get(), nullptr);
    EXPECT_EQ(pool->poolSize, 1);
    EXPECT_EQ(pool->GetPoolAciveSize(), 1) << "until an active check drops it";

    // Null is accepted when normalising; with a single idle instance left there is nothing to
    // trim.
    EXPECT_TRUE(manager->Release("Hero", nullptr, true));
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1);
}

TEST_F(ObjectPoolManagerTest, AnInitialSizeOfZeroKeepsOneInstanceForOnePeriodThenThePoolGoes) {
    // Size 0 and a period of 2 s. One instance is made all the same, and against a kept size of 0
    // it counts as surplus from the start.
    auto pool = Pool("Hero", kHero, 0, 2);
    ASSERT_EQ(pool->GetPoolAvailableSize(), 1);
    engine::Ref<GameObject> only = pool->availableObjStack.back();
    ASSERT_TRUE(manager->m_PoolInactiveCheck.contains("Hero")) << "the surplus was reported at completion";
    // Nineteen frames reach 1.9 s, just short of the period; three more reach 2.2 s and pass it.
    // Trimming the single idle instance leaves the pool empty, so the pool goes too.
    Run(1.9);
    EXPECT_NE(manager->GetPool("Hero"), nullptr);
    Run(0.3);
    EXPECT_EQ(manager->GetPool("Hero"), nullptr);
    // The local pointer keeps the pool object readable after the manager has dropped it.
    EXPECT_TRUE(pool->isDestroyed());
    EXPECT_FALSE(manager->m_PoolInactiveCheck.contains("Hero"));
    env.Tick();
    EXPECT_EQ(only.Get(), nullptr);
}

TEST_F(ObjectPoolManagerTest, TheIdleCheckTrimsOneSurplusInstancePerPeriodAndStopsWhileInstancesAreOut) {
    auto pool = Pool("Hero", kHero, 1, 1);
    std::vector<GameObject*> out;
    // The first take hands out the pre-created instance and the other three are made, so returning
    // them leaves three above the kept size of 1.
    for (int i = 0; i < 4; ++i)
        out.push_back(manager->GetObject("Hero"));
    for (GameObject* o : out)
        manager->Release("Hero", o, false);
    ASSERT_EQ(pool->GetPoolAvailableSize(), 4);
    engine::Ref<GameObject> lastReturned(out.back());
    // Run rounds up to whole frames: 1.05 s gives eleven, or 1.1 s, which passes one period of 1 s
    // but not two. The following Run(1) ends at 2.1 s and allows one more trim, so the count goes
    // 4, 3, 2.
    Run(1.05);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 3);
    EXPECT_EQ(lastReturned.Get(), nullptr) << "the top of the stack goes first";
    Run(1);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 2);

    // One instance stays idle and the pool's inactive check is removed, so three more seconds trim
    // nothing. Returning busy makes two idle and starts a new period.
    GameObject* busy = manager->GetObject("Hero");
    EXPECT_FALSE(manager->m_PoolInactiveCheck.contains("Hero")) << "activity stops the trimming";
    Run(3);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1);
    manager->Release("Hero", busy, false);
    Run(1.05);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1) << "down to the kept size";
    // Once the kept size is reached the check ends by itself, and the pool stays because that size
    // is not 0.
    Run(3);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1);
    EXPECT_FALSE(manager->m_PoolInactiveCheck.contains("Hero"));
    EXPECT_NE(manager->GetPool("Hero"), nullptr);
}

TEST_F(ObjectPoolManagerTest, TheActiveCheckDropsDestroyedInstancesAndThenThePool) {
    auto pool = Pool("Hero", kHero, 1, 1);
    GameObject* a = manager->GetObject("Hero");
    GameObject* b = manager->GetObject("Hero");
    // The pool is not told of this destruction, so its active set still counts two entries after
    // the frame.
    engine::Destroy(a);
    engine::Destroy(b);
    env.Tick();
    ASSERT_EQ(pool->GetPoolAciveSize(), 2);
    // One dead entry goes per 1 s check, so the count runs 2, 1, 0. Nothing is idle either, so the
    // second check leaves the pool empty and removes it together with its check entry.
    Run(1.05);
    EXPECT_EQ(pool->GetPoolAciveSize(), 1) << "one per check";
    Run(1);
    EXPECT_EQ(manager->GetPool("Hero"), nullptr);
    EXPECT_FALSE(manager->m_PoolActiveCheck.contains("Hero"));
}

TEST_F(ObjectPoolManagerTest, CreatePoolAsyncCompletesLaterAndAnExistingNameOnlyGetsNewLimits) {
    int finished = 0;
    auto pool = manager->CreatePoolAsync("Hero", kHero, 4, false, 2, 6,
                                         [&](const GameObjectPool::Ptr&) { ++finished; });
    EXPECT_EQ(manager->GetPool("Hero"), pool) << "stored before it completes";
    EXPECT_FALSE(pool->PoolIsReady());
    EXPECT_EQ(pool->GetPoolAvailableSize(), 0);
    std::vector<GameObject*> got;
    // The request finds the stored but unfinished pool and is held there; its callback fires
    // during the ticking below.
    manager->GetObjectAsync([&](GameObject* o) { got.push_back(o); }, "Hero", kHero, 1, 10, false);
    EXPECT_TRUE(got.empty()) << "waits for the template";

    // The limits 3 and 1 replace 2 and 6, and the maximum is then raised to 3 because it may not
    // lie below the kept size.
    auto again = manager->CreatePoolAsync("Hero", kHero, 4, false, 3, 1,
                                          [&](const GameObjectPool::Ptr&) { ++finished; });
    EXPECT_EQ(again, pool);
    EXPECT_EQ(pool->poolSize, 3);
    EXPECT_EQ(pool->maxSize, 3);

    ASSERT_TRUE(env.TickUntil([&] { return pool->PoolIsReady(); }));
    EXPECT_EQ(finished, 1) << "only the creating call's callback runs";
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_TRUE(got[0]->activeSelf());
    // Two were pre-created, although the kept size is 3 by now, and the waiting request took one
    // of them.
    EXPECT_EQ(pool->GetPoolAvailableSize(), 1) << "as many pre-created as the size it was made with";

    // The empty path does no harm: the pool exists and is ready, so nothing has to be loaded.
    manager->GetObjectAsync([&](GameObject* o) { got.push_back(o); }, "Hero", "", 1, 10, false);
    EXPECT_EQ(got.size(), 2u) << "a ready pool answers at once";
}

TEST_F(ObjectPoolManagerTest, PoolsThatGetObjectMakesHaveTheMaximum99) {
    // Given a path, a take under an unknown name makes the pool first, here with kept size 2 and
    // check time 3.
    GameObject* hero = manager->GetObject("Hero", kHero, 2, 3, true);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 99);
    EXPECT_EQ(manager->GetPoolSize("Hero"), 2);
    EXPECT_EQ(manager->GetPool("Hero")->_checkTime, 3);
    std::vector<GameObject*> got;
    // When this call has to make the pool itself, the callback has run by the time it returns,
    // with no frame ticked.
    manager->GetObjectAsync([&](GameObject* o) { got.push_back(o); }, "Async", kHero, 1, 10, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(manager->GetPoolMaxSize("Async"), 99);
}

TEST_F(ObjectPoolManagerTest, SetPoolLimitAndUpdateObjectPoolSizeOnlyChangeTheSizes) {
    auto pool = Pool("Hero", kHero, 2, 10, 3);
    manager->SetPoolLimit("Hero", 5, 1);
    EXPECT_EQ(manager->GetPoolSize("Hero"), 5);
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 5) << "raised to the kept size";
    EXPECT_EQ(manager->GetPoolCurSize("Hero"), 2) << "nothing made or destroyed";
    manager->SetPoolLimit("Hero", 1, 4);
    EXPECT_EQ(manager->GetPoolCurSize("Hero"), 2) << "the surplus waits for the next report";

    auto broken = Pool("Broken", kBroken);
    ASSERT_EQ(broken->GetPoolCurAllSize(), 0);
    // Hero has two idle against a kept size of 1, so both limits grow by 2 - 1 = 1: the kept size
    // from 1 to 2 and the maximum from 4 to 5.
    manager->UpdateObjectPoolSize();
    EXPECT_EQ(manager->GetPoolSize("Hero"), 2);
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 5) << "grown by idle count minus kept size";
    EXPECT_EQ(manager->GetPool("Broken"), nullptr) << "a pool without instances goes";
    EXPECT_NE(manager->GetPool("Hero"), nullptr);
}

TEST_F(ObjectPoolManagerTest, FuzzyDestroyPoolsDropsEveryPoolWhoseNameContainsTheKey) {
    struct Case {
        const char* key;
        std::set<std::string> kept;
    };
    const std::vector<std::string> names = {"fx_hit", "ui_fx_glow", "glow_fx", "hero"};
    // The keys match a full name, a middle, an end and a start. For example "_fx" hits ui_fx_glow
    // and glow_fx but not fx_hit, where no underscore comes before fx.
    for (const Case& c : {Case{"fx_hit", {"ui_fx_glow", "glow_fx", "hero"}},
                          Case{"_fx_", {"fx_hit", "glow_fx", "hero"}}, Case{"_fx", {"fx_hit", "hero"}},
                          Case{"fx", {"hero"}}, Case{"none", {"fx_hit", "ui_fx_glow", "glow_fx", "hero"}}}) {
        for (const auto& name : names)
            Pool(name);
        manager->FuzzyDestroyPools(c.key);
        std::set<std::string> kept(manager->m_GameObjectPools.names().begin(),
                                   manager->m_GameObjectPools.names().end());
        EXPECT_EQ(kept, c.kept) << c.key;
        // Clears the survivors so that the next case starts from four fresh pools.
        manager->DestroyAllObject();
        EXPECT_EQ(manager->m_GameObjectPools.size(), 0u);
    }
}

TEST_F(ObjectPoolManagerTest, DestroyObjectDestroysEveryInstanceAndGivesTheTemplateBack) {
    auto pool = Pool("Hero", kHero, 2);
    engine::Ref<GameObject> out(manager->GetObject("Hero"));
    engine::Ref<GameObject> idle = pool->availableObjStack.back();
    // A separate pointer keeps the asset's count readable after the pool clears its field. The
    // count is 1 although two instances exist: the pool holds its template once, and instances do
    // not add to it.
    const Asset::Ptr handle = pool->_poolObjectAsset;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->reference.count, 1);
    EXPECT_TRUE(manager->DestroyObject("Hero"));
    env.Tick();
    EXPECT_EQ(out.Get(), nullptr);
    EXPECT_EQ(idle.Get(), nullptr);
    EXPECT_EQ(handle->reference.count, 0);
    EXPECT_EQ(pool->_poolObjectAsset, nullptr);
    EXPECT_EQ(manager->GetPool("Hero"), nullptr);
    EXPECT_FALSE(manager->DestroyObject("Hero"));
}

TEST_F(ObjectPoolManagerTest, UnknownNamesWarnAndGiveNothing) {
    // A non-null marker that is not dereferenced: seeing it turn null proves that the callback ran
    // with null, which a null start value could not show.
    std::vector<GameObject*> got{reinterpret_cast<GameObject*>(1)};
    EXPECT_EQ(manager->GetObject("none"), nullptr);
    EXPECT_FALSE(manager->Release("none", nullptr, false));
    EXPECT_FALSE(manager->DestroyObject("none"));
    manager->GetObjectAsync([&](GameObject* o) { got[0] = o; }, "none", "", 1, 10, false);
    EXPECT_EQ(got[0], nullptr);
    manager->ReturnAllActiveGO("none");
    manager->SetPoolLimit("none", 1, 1);
    EXPECT_EQ(
        manager->GetPoolSize("none") + manager->GetPoolCurSize("none") + manager->GetPoolMaxSize("none"), 0);
    for (const char* text : {"Invalid pool name specified: none", "No pool available with name: none",
                             "pool == null, poolName = none"})
        EXPECT_TRUE(env.log.Contains(text, LogType::Warning)) << text;
    EXPECT_EQ(Lines(LogType::Warning, "No pool available with name: none"), 2);
}

TEST_F(ObjectPoolManagerTest, ATemplateThatCannotBeInstantiatedGivesThePoolErrorAndNullTakes) {
    int finished = 0;
    // A bad template does not make creation fail: the pool comes back and its finish callback runs
    // once, while the failure shows in the log and in null takes.
    auto pool = manager->CreatePool("Broken", kBroken, 10, false, 2, 5,
                                    [&](const GameObjectPool::Ptr&) { ++finished; });
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Lines(LogType::Error, "!!!!!!!!!!!!!!!!poolNamePath NO poolObjectPrefab, poolName = Broken"),
              2);
    EXPECT_EQ(manager->GetObject("Broken"), nullptr);
    EXPECT_TRUE(env.log.Contains("No object available in pool. Consider setting fixedSize to false.: Broken",
                                 LogType::Warning));
    GameObject* got = reinterpret_cast<GameObject*>(1);
    manager->GetObjectAsync([&](GameObject* o) { got = o; }, "Broken", kBroken, 1, 10, false);
    EXPECT_EQ(got, nullptr);

    auto async = manager->CreatePoolAsync("BrokenLater", kBroken, 10, false, 1, 5, {});
    GameObject* later = reinterpret_cast<GameObject*>(1);
    manager->GetObjectAsync([&](GameObject* o) { later = o; }, "BrokenLater", "", 1, 10, false);
    // The marker tells "not answered yet" from "answered with null", so the wait ends when the
    // callback runs.
    ASSERT_TRUE(env.TickUntil([&] { return later != reinterpret_cast<GameObject*>(1); }));
    EXPECT_EQ(later, nullptr);
    // The failed load answers the waiting request but leaves the pool not ready.
    EXPECT_FALSE(async->PoolIsReady());

    auto missing = manager->CreatePoolAsync("Missing", test::kMissing, 10, false, 1, 5, {});
    EXPECT_EQ(missing->GetPoolCurAllSize(), 0) << "a path no manifest knows completes at once";
    EXPECT_EQ(manager->GetObject("Missing"), nullptr);
}

TEST_F(ObjectPoolManagerTest, AReturnedInstanceGetsTheTemplateLayerBackWhenAsked) {
    // Both pools share a template whose root and child are on layer 3; apart from the name they
    // differ in the fourth argument alone.
    manager->CreatePool("Hero", kHero, 10, true, 1, 5, {});
    manager->CreatePool("Plain", kHero, 10, false, 1, 5, {});
    for (const char* name : {"Hero", "Plain"}) {
        GameObject* hero = manager->GetObject(name);
        // Root and child get different layers so that the checks show restoring reaches the child
        // too, and that the plain pool leaves both as they were.
        hero->SetLayer(7);
        hero->transform().GetChild(0)->gameObject()->SetLayer(8);
        manager->Release(name, hero, false);
        const bool restore = std::string(name) == "Hero";
        EXPECT_EQ(hero->layer(), restore ? 3 : 7) << name;
        EXPECT_EQ(hero->transform().GetChild(0)->gameObject()->layer(), restore ? 3 : 8) << name;
    }
}

TEST_F(ObjectPoolManagerTest, ReturnAllActiveGOReturnsTheLiveOnesAndForgetsTheDead) {
    auto pool = Pool("Hero", kHero, 1);
    GameObject* a = manager->GetObject("Hero");
    GameObject* b = manager->GetObject("Hero");
    manager->GetObject("Hero");
    // One pre-created and two made instances are out, and this leaves two alive. The return clears
    // three active entries but stacks two, so no dead object lands among the idle ones.
    engine::DestroyImmediate(b);
    manager->ReturnAllActiveGO("Hero");
    EXPECT_EQ(pool->GetPoolAciveSize(), 0);
    EXPECT_EQ(pool->GetPoolAvailableSize(), 2);
    EXPECT_FALSE(a->activeSelf());
}

} // namespace
} // namespace kx
