/*
 * Runs Lua scripts against a live pool manager to check that the bindings expose its members and
 * carry arguments, results and callbacks across. The fixture sets up the C++ pool environment,
 * then binds the framework, kelp and pool modules to one Lua state. Scripts leave their outcome in
 * globals, which C++ reads back and compares with the manager's own view, so later chunks of a
 * test build on earlier ones.
 */
#include "tests/src/pools/PoolTestEnv.h"

#include "platform/framework/Framework_lua.h"
#include "platform/kelp/Kelp_lua.h"
#include "platform/lua/LuaState.h"
#include "src/pools/Pools_lua.h"

namespace kx {
namespace {

class PoolsLuaTest : public test::PoolTest {
protected:
    // Scripts fetch the manager through AppFacade, so the base set-up has to register it before a
    // script runs. The template paths become globals because the raw string scripts cannot name
    // C++ constants.
    void SetUp() override {
        PoolTest::SetUp();
        framework::BindFrameworkLua(lua.Raw());
        kelp::BindKelpLua(lua.Raw());
        BindPoolsLua(lua.Raw());
        lua.SetGlobal("HERO", std::string(test::kHero));
        lua.SetGlobal("BROKEN", std::string(test::kBroken));
    }
    // Closes the state while the manager and the environment still exist, since gtest calls this
    // before it destroys the fixture and its members.
    void TearDown() override { lua.Close(); }
    // Hides the base fixture's Run(double): in these tests Run takes a Lua chunk, and time moves
    // through env.Tick or TickUntil. A failing chunk is a fatal failure, but it returns from this
    // helper alone and the calling test goes on.
    void Run(const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Wraps the expression in a global function, redefined on each call, and lets Call convert its
    // result to T. The expression can use globals but not the locals of an earlier chunk.
    template <class T> T Eval(const std::string& expression) {
        Run("function kxEval() return " + expression + " end");
        return lua.Call<T>("kxEval");
    }
    // The names of `names` that `owner` (a Lua expression) does not have as functions.
    std::string Missing(const std::string& owner, const std::string& names) {
        // Splits the names at whitespace and collects those that are not functions, so an empty
        // result means that none is missing. The list is a global because Eval reads it from
        // another chunk.
        Run("kxMissing = {} local o = " + owner + " for name in ('" + names +
            "'):gmatch('%S+') do if type(o[name]) ~= 'function' then kxMissing[#kxMissing + 1] = name end "
            "end");
        return Eval<std::string>("table.concat(kxMissing, ' ')");
    }

    lua::LuaState lua;
};

TEST_F(PoolsLuaTest, ScriptsSeeEveryMemberOfThePoolsAndTheTemplateLoader) {
    Run("pools = AppFacade.GetManager('ObjectPoolManager') pool = pools:CreatePool('Hero', HERO, 5, false, "
        "1, 2, nil)");
    EXPECT_EQ(Missing("pools",
                      "PreloadPool CreatePool CreatePoolAsync GetPool GetObject GetObjectAsync Release "
                      "ReturnAllActiveGO DestroyObject DestroyAllObject FuzzyDestroyPools "
                      "UpdateObjectPoolSize SetPoolLimit GetPoolSize GetPoolCurSize GetPoolMaxSize "
                      "OnInactiveEvent OnActiveEvent OnDestroyPoolEvent"),
              "");
    EXPECT_EQ(Missing("pool",
                      "PoolIsReady SetPoolLimit GetPoolAvailableSize GetPoolAciveSize GetPoolCurAllSize "
                      "GetPoolInitSize GetPoolMaxSize AddObjectToPool NewObjectInstance "
                      "NextAvailableObject ReturnObjectToPool NormalizeObjPool ReturnAllActiveGO "
                      "DestroyObject UpdatePoolSize CheckCallbackCondition"),
              "");
    EXPECT_EQ(Missing("PrefabLoader",
                      "GetGameObject AddGameObject AddShaderObject AddPrefabOnPool BindGoWrapper "
                      "ReturnGoWrapperPrefab GetWrapper GetMillisecond SetPoolLimit"),
              "");
    // A data field, which Missing would report as absent because it accepts functions alone.
    EXPECT_EQ(Eval<std::string>("pool.poolName"), "Hero");
}

TEST_F(PoolsLuaTest, AScriptDrivesPoolsThroughTheBindings) {
    // The second return is refused, so a gets hero back and b is newly made. Both non-empty
    // preload lists succeed, even where a pool already exists, while a nil list reports false.
    // CreatePoolAsync takes its callback first, unlike CreatePool, and the last call finds FxA in
    // place, so it changes the limits and its callback stays unused.
    Run(R"(
        pools = AppFacade.GetManager("ObjectPoolManager")
        pool = pools:CreatePool("Hero", HERO, 5, false, 1, 4, function(p) created = p.poolName end)
        hero = pools:GetObject("Hero")
        firstReturn = pools:Release("Hero", hero, false)
        secondReturn = pools:Release("Hero", hero, false)
        a = pools:GetObject("Hero")
        b = pools:GetObject("Hero")
        missing = pools:GetObject("none")

        results = {}
        pools:PreloadPool("group", {{poolName = "FxA", poolPath = HERO, initSize = 2, maxSize = 3},
                                    {poolName = "Hero", poolPath = HERO}},
                          function(ok) results[#results + 1] = tostring(ok) end)
        pools:PreloadPool("group", {{poolName = "FxA"}}, function(ok) results[#results + 1] = "again " .. tostring(ok) end)
        pools:PreloadPool("empty", nil, function(ok) results[#results + 1] = tostring(ok) end)
        pools:GetObjectAsync(function(go) asyncName = go.name end, "FxA", "", 1, 10, false)
        pools:CreatePoolAsync(function(p) later = p end, "Later", HERO, 1, false, 1, 3)
        pools:CreatePoolAsync(function(p) never = true end, "FxA", HERO, 1, false, 5, 1)
    )");
    EXPECT_EQ(Eval<std::string>("created"), "Hero");
    EXPECT_TRUE(Eval<bool>("firstReturn and secondReturn"));
    EXPECT_TRUE(env.log.Contains("Object already in pool, poolName = Hero"));
    EXPECT_EQ(Eval<int>("pool:GetPoolAciveSize()"), 2) << "two takes, two objects";
    EXPECT_TRUE(Eval<bool>("missing == nil"));
    EXPECT_EQ(Eval<std::string>("table.concat(results, ',')"), "true,again true,false");
    EXPECT_EQ(manager->GetPool("FxA")->_checkTime, 10) << "a check time of 0 becomes 10";
    // Preloaded with 2 and 3, then given 5 and 1 by the last call; the maximum is raised to the
    // kept size.
    EXPECT_EQ(manager->GetPoolSize("FxA"), 5);
    EXPECT_EQ(manager->GetPoolMaxSize("FxA"), 5);
    // The instance is named after its template, not after the pool FxA.
    EXPECT_EQ(Eval<std::string>("asyncName"), "Hero(Clone)");
    EXPECT_TRUE(Eval<bool>("later == nil"));
    // Asks Lua again as frames pass, until the load has finished and the callback has set the
    // global.
    ASSERT_TRUE(env.TickUntil([&] { return Eval<bool>("later ~= nil"); }));
    EXPECT_EQ(Eval<std::string>("later.poolName"), "Later");
    EXPECT_TRUE(Eval<bool>("never == nil"));

    // Takes a pooled model through the wrapper and back, with table arguments in keyed, positional
    // and empty form. "Fx" matches FxA but not Later, which is therefore destroyed by its exact
    // name.
    Run(R"(
        graph = GGraph.New()
        wrapper = PrefabLoader.GetWrapper()
        model = pools:GetObject("Hero")
        PrefabLoader.BindGoWrapper(wrapper, graph, model, {x = 1, y = 1, z = 1}, {0, 180, 0}, {}, 100, false)
        shown = graph.nativeObject ~= nil
        PrefabLoader.ReturnGoWrapperPrefab(model, HERO)
        wrapper:SetWrapTarget(nil, false)
        pooled = PrefabLoader.AddPrefabOnPool(nil, graph, HERO, {x = 1, y = 1, z = 1}, {}, {}, 0, false, 1, 10, false)
        pools:FuzzyDestroyPools("Fx")
        pools:DestroyObject("Later")
    )");
    EXPECT_TRUE(Eval<bool>("shown and pooled ~= nil"));
    EXPECT_EQ(manager->GetPool("FxA"), nullptr);
    EXPECT_EQ(manager->GetPool("Later"), nullptr);
}

TEST_F(PoolsLuaTest, PreloadGroupsStillOpenCompleteOnLaterFramesOneAFrame) {
    // Two groups whose pools have all been made since, with their finish functions waiting.
    Run(R"(
        order = {}
        function kxA(ok) order[#order + 1] = "a " .. tostring(ok) end
        function kxB(ok) order[#order + 1] = "b " .. tostring(ok) end
        pools = AppFacade.GetManager("ObjectPoolManager")
    )");
    // Empty name lists leave these groups nothing to wait for, so they can finish as soon as the
    // task looks at them. Their order here is the order in which they complete.
    for (const char* key : {"a", "b"})
        manager->m_CreatingPoolNames.emplace_back(key, std::make_shared<std::vector<std::string>>());
    manager->m_PreloadFinishFuncs["a"] = {lua.GetFunction("kxA")};
    manager->m_PreloadFinishFuncs["b"] = {lua.GetFunction("kxB")};

    // This call starts the checking task, whose first pass runs before the call returns and
    // finishes one group, which is why b has to wait for a frame.
    Run(R"(pools:PreloadPool("c", {{poolName = "Hero", poolPath = HERO}}, nil))");
    ASSERT_TRUE(manager->m_PreloadCheckCO.has_value());
    EXPECT_EQ(Eval<std::string>("table.concat(order, ',')"), "a true") << "the task's first pass";
    env.Tick();
    EXPECT_EQ(Eval<std::string>("table.concat(order, ',')"), "a true,b true");
    // With both groups reported, this frame lets the task end and clear its own handle, leaving no
    // group or finish function behind.
    env.Tick();
    EXPECT_TRUE(manager->m_CreatingPoolNames.empty());
    EXPECT_FALSE(manager->m_PreloadCheckCO.has_value());
    EXPECT_TRUE(manager->m_PreloadFinishFuncs.empty());
    EXPECT_NE(manager->GetPool("Hero"), nullptr);
}

} // namespace
} // namespace kx
