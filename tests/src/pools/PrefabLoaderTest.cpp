/*
 * Exercises the helper that shows models in UI graphs through a wrapper object, with models taken
 * from a named pool, loaded at once or loaded over later frames. The tests call the static
 * PrefabLoader functions and read the outcome from the wrapper's target, the graph's native object
 * and the pool manager's counters. A pooled model goes from pool to wrapper and back through
 * ReturnGoWrapperPrefab, whereas binding another model over it destroys it. Failures are
 * recognised by the text they leave in the captured log.
 */
#include "tests/src/pools/PoolTestEnv.h"

#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/GObject.h"
#include "src/pools/PrefabLoader.h"

namespace kx {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using test::kHero;
using test::kOtherHero;

// gtest builds a new fixture for each test, so a native object set on the graph by one test is not
// seen by the next.
class PrefabLoaderTest : public test::PoolTest {
protected:
    kelp::Ref<kelp::GGraph> graph = kelp::NewObject<kelp::GGraph>();
};

// Compares within gtest's float tolerance, because angles read back from a transform need not
// match to the last bit. A failure is reported at these lines and not at the caller's, so the
// label is what tells which vector was wrong.
void ExpectVector(Vector3 got, Vector3 want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

TEST_F(PrefabLoaderTest, APooledModelIsBoundIntoTheGraphAndGoesBackReset) {
    // After the graph and the template come scale, rotation, position, depth and the mask flag.
    // The checks show how they combine: position {1, 0, 0} with depth 50 ends as the local
    // position {1, 0, 50}.
    auto wrapper = PrefabLoader::AddPrefabOnPool(nullptr, graph.Get(), kHero, {2, 2, 2}, {0, 90, 0},
                                                 {1, 0, 0}, 50, true, 1, 10, false);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(graph->nativeObject(), wrapper);
    GameObject* hero = wrapper->wrapTarget();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero(Clone)");
    EXPECT_TRUE(wrapper->cloneMaterial()) << "isMask";
    ExpectVector(hero->transform().localPosition(), {1, 0, 50}, "position");
    ExpectVector(hero->transform().localScale(), {2, 2, 2}, "scale");
    ExpectVector(hero->transform().localEulerAngles(), {0, 90, 0}, "rotation");
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 99) << "the pool is named after the template file";

    // Another template of the same file name shares the pool (and so its template).
    auto other = PrefabLoader::AddPrefabOnPool(nullptr, nullptr, kOtherHero, {1, 1, 1}, {}, {}, 0, false, 1,
                                               10, false);
    EXPECT_EQ(other->wrapTarget()->name(), "Hero(Clone)");
    EXPECT_EQ(manager->m_GameObjectPools.size(), 1u);

    // The path only serves to find the pool. Two models are out at this point and one comes back,
    // so the current size, which counts the idle ones, is 1. The transform is cleared as well, so
    // that the scale of 2 and the turn of 90 degrees do not reach the next user.
    PrefabLoader::ReturnGoWrapperPrefab(hero, kHero);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_EQ(manager->GetPoolCurSize("Hero"), 1);
    ExpectVector(hero->transform().localPosition(), Vector3::zero(), "reset position");
    ExpectVector(hero->transform().localScale(), Vector3::one(), "reset scale");
    ExpectVector(hero->transform().localEulerAngles(), Vector3::zero(), "reset rotation");
}

TEST_F(PrefabLoaderTest, BindingASecondObjectDestroysTheFirstAtOnceEvenWhenPooled) {
    auto wrapper =
        PrefabLoader::AddPrefabOnPool(nullptr, graph.Get(), kHero, {1, 1, 1}, {}, {}, 0, false, 1, 10, false);
    GameObject* pooled = wrapper->wrapTarget();
    // The pool was created by the call above, so its name is enough to take out a second object
    // here.
    GameObject* next = manager->GetObject("Hero");
    PrefabLoader::BindGoWrapper(wrapper, graph.Get(), next, {1, 1, 1}, {}, {}, 0, false);
    // The replaced model is not put back into its pool. A pointer kept from before the bind
    // therefore refers to a destroyed object.
    EXPECT_TRUE(pooled->destroyed());
    EXPECT_EQ(wrapper->wrapTarget(), next);
    PrefabLoader::BindGoWrapper(wrapper, graph.Get(), nullptr, {1, 1, 1}, {}, {}, 0, false);
    EXPECT_EQ(wrapper->wrapTarget(), next) << "a null object changes nothing";
}

TEST_F(PrefabLoaderTest, GivingBackToAPoolThatDoesNotExistWarnsAndLeavesTheObject) {
    auto wrapper =
        PrefabLoader::AddPrefabOnPool(nullptr, graph.Get(), kHero, {1, 1, 1}, {}, {}, 0, false, 1, 10, false);
    GameObject* hero = wrapper->wrapTarget();
    PrefabLoader::ReturnGoWrapperPrefab(hero, "Assets/ResSource/Models/Nope.prefab");
    EXPECT_TRUE(env.log.Contains("No pool available with name: Nope", LogType::Warning));
    // With no pool to take it, the model is not switched off either, so it stays on show.
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(manager->GetPoolCurSize("Hero"), 0);
    // Neither an empty path nor a null object may change a pool. The second call names a pool that
    // does exist, so the null alone has to stop it.
    PrefabLoader::ReturnGoWrapperPrefab(hero, "");
    PrefabLoader::ReturnGoWrapperPrefab(nullptr, kHero);
    EXPECT_EQ(manager->GetPoolCurSize("Hero"), 0);
}

TEST_F(PrefabLoaderTest, AnEmptyPoolLeavesTheWrapperUnchanged) {
    auto wrapper = PrefabLoader::GetWrapper();
    // Wrappers are handed out at z = 1000. The next test sets this same z by hand to show that a
    // given depth replaces it.
    EXPECT_FLOAT_EQ(wrapper->position().z, 1000);
    // This template gives no object, so there is nothing to bind. The graph is not handed the
    // wrapper in that case, which keeps an empty wrapper from becoming its native object.
    auto same = PrefabLoader::AddPrefabOnPool(wrapper, graph.Get(), test::kBroken, {1, 1, 1}, {}, {}, 0,
                                              false, 1, 10, false);
    EXPECT_EQ(same, wrapper);
    EXPECT_EQ(wrapper->wrapTarget(), nullptr);
    EXPECT_EQ(graph->nativeObject(), nullptr);
    EXPECT_TRUE(
        env.log.Contains("No object available in pool. Consider setting fixedSize to false.: Broken"));
}

TEST_F(PrefabLoaderTest, TheSynchronousModelFacesTheCameraAtTheGivenDepth) {
    // The two axes differ, so the checks of the wrapper's scale below would catch x and y being
    // swapped.
    graph->SetScale(2, 3);
    auto wrapper = PrefabLoader::GetWrapper();
    wrapper->SetPosition({5, 6, 1000});
    // Only z of the wrapper's position is overwritten: {5, 6, 1000} with depth 40 becomes {5, 6,
    // 40}. The short name is completed to a full path with folder and extension, as the error text
    // at the end of this test shows.
    EXPECT_EQ(PrefabLoader::AddShaderObject(wrapper, graph.Get(), "Models/Hero", 40), wrapper);
    GameObject* hero = wrapper->wrapTarget();
    ASSERT_NE(hero, nullptr);
    ExpectVector(wrapper->position(), {5, 6, 40}, "wrapper position");
    EXPECT_FLOAT_EQ(wrapper->scale().x, 2);
    EXPECT_FLOAT_EQ(wrapper->scale().y, 3);
    ExpectVector(hero->transform().localEulerAngles(), {0, 180, 0}, "rotation");
    EXPECT_TRUE(wrapper->supportStencil());
    EXPECT_FALSE(wrapper->cloneMaterial());
    EXPECT_EQ(graph->nativeObject(), wrapper);

    PrefabLoader::AddShaderObject(wrapper, graph.Get(), "Models/Hero", 40);
    EXPECT_TRUE(hero->destroyed()) << "the shown object goes at once";

    GameObject* shown = wrapper->wrapTarget();
    // A failed load does not keep the previous model on show. This differs from BindGoWrapper with
    // a null object, which leaves the old target in place.
    EXPECT_EQ(PrefabLoader::AddShaderObject(wrapper, graph.Get(), "Models/None", 0), wrapper);
    EXPECT_TRUE(shown->destroyed());
    EXPECT_EQ(wrapper->wrapTarget(), nullptr) << "returned without a target";
    EXPECT_TRUE(env.log.Contains("LoadPrefab Error ! path = Assets/ResSource/Models/None.prefab，资源不存在",
                                 LogType::Error));
}

TEST_F(PrefabLoaderTest, TheAsynchronousModelIsBoundBeforeTheCallbackRuns) {
    std::vector<GameObject*> seen;
    // Declared apart from the call because the callback reads it, and a variable declared with
    // auto cannot appear in its own initialiser. The assignment is done by the time the callback
    // runs, since that happens on a later tick.
    PrefabLoader::Wrapper wrapper;
    wrapper = PrefabLoader::AddShaderObject(
        nullptr, graph.Get(), "Models/Hero", {3, 3, 3}, {0, 45, 0}, {0, 1, 0},
        [&](GameObject* hero) {
            EXPECT_EQ(wrapper->wrapTarget(), hero) << "bound first";
            seen.push_back(hero);
        },
        10, true);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->wrapTarget(), nullptr) << "returned before the object exists";
    // Fatal on failure, because the next lines index the first element.
    ASSERT_TRUE(env.TickUntil([&] { return !seen.empty(); }));
    ASSERT_NE(seen[0], nullptr);
    ExpectVector(seen[0]->transform().localPosition(), {0, 1, 10}, "position");
    ExpectVector(seen[0]->transform().localScale(), {3, 3, 3}, "scale");
    EXPECT_EQ(graph->nativeObject(), wrapper);
}

TEST_F(PrefabLoaderTest, TheLoader3DShowsABuiltInTemplateAndDestroysTheOneBefore) {
    // The template has to be on disk before the first call that asks for it. Its object is named
    // Cube, which gives the clone the name checked at the end.
    test::WriteFile(env.root() / "app" / "Resources" / "Models" / "Cube.prefab",
                    R"({"format": "kx.prefab/1", "objects": [{"name": "Cube"}]})");
    auto loader = kelp::NewObject<kelp::GLoader3D>();
    GameObject* first = PrefabLoader::AddGameObject(loader.Get(), "Models/Cube");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->wrapTarget(), first);
    EXPECT_FLOAT_EQ(loader->width(), 100);
    EXPECT_FLOAT_EQ(loader->height(), 100);
    ExpectVector(first->transform().localEulerAngles(), {0, 180, 0}, "rotation");
    GameObject* second = PrefabLoader::AddGameObject(loader.Get(), "Models/Cube");
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(loader->wrapTarget(), second);
    // No loader or wrapper is passed here, so the clone comes back without being bound to one.
    GameObject* plain = PrefabLoader::GetGameObject("Models/Cube");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name(), "Cube(Clone)");
}

TEST_F(PrefabLoaderTest, PoolNamesAndLimitsGoThroughThePoolManager) {
    // The pool name is what stands after the last slash and before the last dot.
    // "Fx/hit.fx.prefab" thus loses only ".prefab" and gives "hit.fx", and a name with neither
    // slash nor dot stays whole.
    EXPECT_EQ(PrefabLoader::PoolNameOf("Assets/ResSource/Models/Hero.prefab"), "Hero");
    EXPECT_EQ(PrefabLoader::PoolNameOf("Fx/hit.fx.prefab"), "hit.fx");
    EXPECT_EQ(PrefabLoader::PoolNameOf("Plain"), "Plain");
    manager->CreatePool("Hero", kHero, 10, false, 1, 2, {});
    // The second limit is lower than the first. Both size and maximum read back as 4, so a maximum
    // of 3 below a size of 4 does not take effect.
    PrefabLoader::SetPoolLimit("Hero", 4, 3);
    EXPECT_EQ(manager->GetPoolSize("Hero"), 4);
    EXPECT_EQ(manager->GetPoolMaxSize("Hero"), 4);
    // The value depends on the moment of the call, so only its range can be checked.
    const int ms = PrefabLoader::GetMillisecond();
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 999);
}

} // namespace
} // namespace kx
