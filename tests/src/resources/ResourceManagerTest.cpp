/*
 * Checks a manager that loads bundles with their dependencies and counts their users, on bundles
 * built on disk for each test. A test first runs Initialize, which loads the manifest needed to
 * resolve bare names, and then asks for assets by bundle. Answers arrive on later frames through
 * callbacks, so the helpers tick until one has run. Each request served adds one to its bundle's
 * count and each unload takes one off; at zero the bundle goes and gives back its dependencies.
 * The last test drives the same steps from Lua.
 */
#include "tests/src/resources/support/ResourceTestEnv.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/tools/BundleBuild.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/Framework_lua.h"
#include "platform/lua/LuaState.h"
#include "src/content/Content_lua.h"
#include "src/resources/ResourceManager.h"
#include "src/resources/ResourcesComponents.h"
#include "src/resources/Resources_lua.h"
#include "src/scriptbridge/Util.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;
using Objects = ResourceManager::Objects;

// A chain top -> mid -> base, two bundles sharing one dependency, a corrupt bundle and one that
// depends on it, built with the content build's bundle writer into the bundle location.
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourcesComponents();
        manager = framework::AppFacade::Instance().AddManager<ResourceManager>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // manager.
        ASSERT_NE(manager, nullptr);
        const auto source = env.root() / "bundle-source";
        for (const auto& [path, bytes] : std::vector<std::pair<std::string, std::string>>{
                 {"Assets/Demo/Top.prefab", test::TemplateFile("Top")},
                 {"Assets/Demo/Mid.txt", "mid"},
                 {"Assets/Demo/Base.txt", "base"},
                 {"Assets/Demo/Left.prefab", test::TemplateFile("Left")},
                 {"Assets/Demo/Right.prefab", test::TemplateFile("Right")},
                 {"Assets/Demo/Common.txt", "common"},
                 {"Assets/Demo/Corrupt.txt", "corrupt"},
                 {"Assets/Demo/Needy.txt", "needy"}})
            test::WriteFile(source / path, bytes);
        engine::BundleBuildPlan plan;
        // Each entry names a bundle, its assets and its direct dependencies only. Top lists just
        // mid, and it is left to the manager to find that base is needed as well.
        plan.bundles = {{"a/top.bundle", {"Assets/Demo/Top.prefab"}, {"b/mid.bundle"}},
                        {"b/mid.bundle", {"Assets/Demo/Mid.txt"}, {"c/base.bundle"}},
                        {"c/base.bundle", {"Assets/Demo/Base.txt"}, {}},
                        {"s/left.bundle", {"Assets/Demo/Left.prefab"}, {"s/common.bundle"}},
                        {"s/right.bundle", {"Assets/Demo/Right.prefab"}, {"s/common.bundle"}},
                        {"s/common.bundle", {"Assets/Demo/Common.txt"}, {}},
                        {"x/corrupt.bundle", {"Assets/Demo/Corrupt.txt"}, {}},
                        {"x/needy.bundle", {"Assets/Demo/Needy.txt"}, {"x/corrupt.bundle"}}};
        location = Util::DataPath();
        std::string error;
        ASSERT_TRUE(engine::BuildBundles(plan, source, location, error)) << error;
        // Overwritten after the build, so the manifest still lists this bundle and the one that
        // needs it. The name resolves, and the failure comes only when the file is opened.
        test::WriteFile(location / "x/corrupt.bundle", "not a bundle");
    }

    // The manifest's own bundle stays in memory afterwards and is part of the numbers the tests
    // compare: with nothing else loaded the manager still holds one.
    bool Initialize() {
        bool done = false;
        manager->Initialize("StreamingAssets", [&] { done = true; });
        return env.TickUntil([&] { return done; });
    }
    // Loads and waits for the answer.
    Objects Load(const std::string& bundle, std::vector<std::string> assets) {
        // The optional keeps "not answered yet" apart from an answer that is an empty list.
        std::optional<Objects> got;
        manager->LoadPrefab(bundle, std::move(assets), [&](const Objects& objects) { got = objects; });
        EXPECT_TRUE(env.TickUntil([&] { return got.has_value(); })) << bundle;
        return got.value_or(Objects{});
    }
    // The bundle's reference count, or nullopt when it is not in memory.
    std::optional<int> Count(const std::string& bundle) const {
        // Searched with find, because operator[] would insert an empty entry for an absent bundle
        // and falsify the number in memory.
        auto it = manager->m_LoadedAssetBundles.find(bundle);
        if (it == manager->m_LoadedAssetBundles.end()) return std::nullopt;
        return it->second->m_ReferencedCount;
    }
    // Picks out the lines on bundle numbers and unloads in the order they were logged, so that a
    // whole unload can be compared at once without unrelated messages.
    std::vector<std::string> Infos() const {
        std::vector<std::string> lines;
        for (const auto& line : env.log.texts(LogType::Log))
            if (line.find("assetbundle(s)") != std::string::npos || line.ends_with("unloaded successfully"))
                lines.push_back(line);
        return lines;
    }

    test::ResourceTestEnv env;
    ResourceManager* manager = nullptr;
    std::filesystem::path location;
};

TEST_F(ResourceManagerTest, AChainLoadsItsDependenciesAndUnloadingTheTopUnloadsThemAll) {
    ASSERT_TRUE(Initialize());
    EXPECT_EQ(manager->m_BaseDownloadingURL, Util::GetRelativePath());
    ASSERT_TRUE(manager->m_AllManifest);
    EXPECT_EQ(manager->m_AllManifest->size(), 8u);

    // The bare name is looked up in the manifest and becomes a/top.bundle.
    Objects objects = Load("Top", {"Top"});
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_NE(objects[0].Get(), nullptr);
    EXPECT_EQ(objects[0]->name(), "Top");
    // The stored list is flattened: base appears in it although top only names mid.
    EXPECT_EQ(manager->m_Dependencies["a/top.bundle"],
              (std::vector<std::string>{"b/mid.bundle", "c/base.bundle"}));
    EXPECT_EQ(Count("a/top.bundle"), 1);
    EXPECT_EQ(Count("b/mid.bundle"), 1) << "held by top";
    EXPECT_EQ(Count("c/base.bundle"), 2) << "held by mid and by top";
    EXPECT_TRUE(manager->m_LoadRequests.empty());

    // Top goes from 1 to 0 and gives back mid, which also reaches 0. Base loses two holds, one
    // from top and one from mid, and goes from 2 to 0. The 4 bundles before are these three and
    // the manifest's, and the 1 left after is the manifest's.
    manager->UnloadAssetBundle("Top", true);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"4 assetbundle(s) in memory before unloading a/top.bundle",
                                                 "a/top.bundle has been unloaded successfully",
                                                 "b/mid.bundle has been unloaded successfully",
                                                 "c/base.bundle has been unloaded successfully",
                                                 "1 assetbundle(s) in memory after unloading a/top.bundle"}));
    EXPECT_EQ(objects[0].Get(), nullptr) << "a thorough unload destroys what the bundle gave";
    EXPECT_TRUE(manager->m_Dependencies.empty());
}

TEST_F(ResourceManagerTest, ASharedDependencyIsHeldOncePerLoadedUser) {
    ASSERT_TRUE(Initialize());
    Load("Left", {"Left"});
    Load("Right", {"Right"});
    EXPECT_EQ(Count("s/common.bundle"), 2);
    manager->UnloadAssetBundle("Left", false);
    EXPECT_EQ(Count("s/left.bundle"), std::nullopt);
    EXPECT_EQ(Count("s/common.bundle"), 1) << "the right bundle still needs it";
    EXPECT_NE(manager->GetLoadedAssetBundle("s/right.bundle"), nullptr);
    // Asking again for a loaded bundle raises its count to 2 but takes no second hold on the
    // common bundle. Two unloads are therefore needed, and the second one also frees the common
    // bundle. Had the hold been doubled, the common bundle would be left behind with a count of 1.
    EXPECT_EQ(Load("Right", {"Right"})[0]->name(), "Right");
    manager->UnloadAssetBundle("Right", false);
    EXPECT_EQ(Count("s/right.bundle"), 1);
    manager->UnloadAssetBundle("Right", false);
    EXPECT_EQ(Count("s/right.bundle"), std::nullopt);
    EXPECT_EQ(Count("s/common.bundle"), std::nullopt);
}

TEST_F(ResourceManagerTest, RequestsForOneBundleShareOneTaskAndAreAnsweredInCallOrder) {
    ASSERT_TRUE(Initialize());
    std::vector<std::string> order;
    manager->LoadPrefab("Left", "Left", [&](const Objects&) {
        order.push_back("first");
        // Added while the task serves the bundle: the same task serves it.
        manager->LoadPrefab("Left", "Left", [&](const Objects&) { order.push_back("added"); });
        // An unload while requests are pending only lowers the count.
        manager->UnloadAssetBundle("Left", false);
    });
    // No tick has passed since the first request, so this one joins its waiting list: one entry
    // for the bundle, with two requests in it.
    manager->LoadPrefab("Left", "Left", [&](const Objects&) { order.push_back("second"); });
    ASSERT_EQ(manager->m_LoadRequests.size(), 1u);
    EXPECT_EQ(manager->m_LoadRequests["s/left.bundle"]->size(), 2u);
    // The bundle's entry goes away only after its list is served, including the request added from
    // inside the first callback. An empty map thus means that the three callbacks have run.
    ASSERT_TRUE(env.TickUntil([&] { return manager->m_LoadRequests.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "added"}));
    EXPECT_EQ(Count("s/left.bundle"), 2) << "three served, one given back";
    EXPECT_FALSE(env.log.Contains("has been unloaded successfully"));
}

TEST_F(ResourceManagerTest, TwoLoadsNeedingOneDependencyFetchItOnce) {
    ASSERT_TRUE(Initialize());
    int answered = 0;
    // Adds 1 only when the answer holds a live object, so a final 2 means that both requests were
    // answered and neither with a null.
    manager->LoadPrefab("Left", "Left", [&](const Objects& o) { answered += o[0].Get() != nullptr; });
    // Starts before any tick, while the shared dependency is still being fetched for the first
    // request. It has to wait for that fetch and not begin another.
    manager->LoadPrefab("Right", "Right", [&](const Objects& o) { answered += o[0].Get() != nullptr; });
    ASSERT_TRUE(env.TickUntil([&] { return manager->m_LoadRequests.empty(); }));
    EXPECT_EQ(answered, 2);
    // Fetched once but held twice. With a single hold, unloading one user would take the bundle
    // away from the other.
    EXPECT_EQ(Count("s/common.bundle"), 2);
    EXPECT_EQ(env.log.Count(LogType::Error), 0u) << "no second open of the same bundle";
}

TEST_F(ResourceManagerTest, FailedLoadsAreLoggedAndStillAnswerWithNulls) {
    ASSERT_TRUE(Initialize());
    struct Case {
        const char* name;
        const char* error;
    };
    // The three names fail at different points. Nope is not in the manifest, Corrupt resolves but
    // its file cannot be opened, and Needy is intact itself but depends on the corrupt one.
    for (const Case& c : {Case{"Nope", "GetRealAssetPath Error:>>nope.bundle"},
                          Case{"Corrupt", "OnLoadAsset--->>>x/corrupt.bundle"},
                          Case{"Needy", "OnLoadAsset--->>>x/needy.bundle"}}) {
        std::optional<Objects> got;
        manager->LoadPrefab(c.name, std::vector<std::string>{"A", "B"}, [&](const Objects& o) { got = o; });
        EXPECT_FALSE(got) << c.name << ": answered on a later frame";
        ASSERT_TRUE(env.TickUntil([&] { return got.has_value(); })) << c.name;
        EXPECT_TRUE(env.log.Contains(c.error, LogType::Error)) << c.name;
        // The answer keeps one slot for each requested asset, so a callback may index it in the
        // order of its request even after a failure.
        ASSERT_EQ(got->size(), 2u) << c.name;
        EXPECT_EQ((*got)[0].Get(), nullptr);
        EXPECT_EQ((*got)[1].Get(), nullptr);
    }
    EXPECT_TRUE(manager->m_LoadRequests.empty());
    // Nothing half loaded may stay behind. Needy in particular must leave neither a bundle nor a
    // dependency list, or later counts would be off.
    EXPECT_EQ(manager->m_LoadedAssetBundles.size(), 1u) << "only the manifest bundle";
    EXPECT_TRUE(manager->m_Dependencies.empty());

    // One missing asset does not make the load fail. The bundle is counted as usual, so it also
    // has to be unloaded as usual.
    Objects partly = Load("Top", {"Top", "Ghost"});
    ASSERT_EQ(partly.size(), 2u);
    EXPECT_NE(partly[0].Get(), nullptr);
    EXPECT_EQ(partly[1].Get(), nullptr) << "an asset the bundle does not have";
    EXPECT_EQ(Count("a/top.bundle"), 1);

    manager->UnloadAssetBundle("Nope", false);
    // Unloading an unknown name still logs how many bundles are in memory. The 4 are top, mid,
    // base and the manifest's bundle.
    EXPECT_TRUE(env.log.Contains("4 assetbundle(s) in memory before unloading "));
}

TEST_F(ResourceManagerTest, BundleNamesResolveByPathOrByTheManifestEntryOfTheirFileName) {
    EXPECT_EQ(manager->GetRealAssetPath("top"), std::nullopt) << "bare names need the manifest";
    // This name has to resolve without a manifest, because it is the bundle the manifest itself is
    // loaded from.
    EXPECT_EQ(manager->GetRealAssetPath("StreamingAssets"), "StreamingAssets");
    ASSERT_TRUE(Initialize());
    struct Case {
        const char* name;
        std::optional<std::string> path;
    };
    // Names are put in lower case and given ".bundle" if they lack it. One with a folder is then
    // taken as a path, even if the manifest does not list it, like some/dir/name.bundle. One
    // without is matched against the file names in the manifest, so TOP becomes top.bundle and
    // then a/top.bundle. Paths that start at the root or climb out with ".." give no result.
    for (const Case& c :
         {Case{"StreamingAssets", "StreamingAssets"}, Case{"Some/Dir/Name", "some/dir/name.bundle"},
          Case{"A/Top.bundle", "a/top.bundle"}, Case{"TOP", "a/top.bundle"},
          Case{"common.bundle", "s/common.bundle"}, Case{"nope", std::nullopt},
          Case{"../../etc/passwd", std::nullopt}, Case{"/abs/path", std::nullopt}})
        EXPECT_EQ(manager->GetRealAssetPath(c.name), c.path) << c.name;
    EXPECT_TRUE(env.log.Contains("GetRealAssetPath Error:>>../../etc/passwd.bundle", LogType::Error));
}

TEST_F(ResourceManagerTest, ScriptsInitialiseLoadAndUnloadThroughTheBindings) {
    lua::LuaState lua;
    framework::BindFrameworkLua(lua.Raw());
    BindContentLua(lua.Raw());
    BindResourcesLua(lua.Raw());
    // An ASSERT inside a lambda only leaves the lambda. A script error is therefore recorded as a
    // failure, but the test itself goes on.
    auto run = [&](const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    };
    // The results are kept in Lua globals, because later chunks and the C++ side read them. The
    // loads sit inside the callback of Initialize, since the bare name needs the manifest. One
    // passes a single name and the other a table, and both answers arrive as a table counted from
    // 1.
    run(R"(
        bundles = AppFacade.GetManager("ResourceManager")
        missing = {}
        for name in ("Initialize LoadPrefab UnloadAssetBundle"):gmatch("%S+") do
            if type(bundles[name]) ~= "function" then missing[#missing + 1] = name end
        end
        bundles:Initialize("StreamingAssets", function()
            bundles:LoadPrefab("Top", "Top", function(objects) single = objects[1].name end)
            bundles:LoadPrefab("Top", {"Top", "Ghost"}, function(objects) count = #objects first = objects[1].name end)
        end)
    )");
    EXPECT_EQ(lua.GetTable("missing").Length(), 0u);
    // Each poll has Lua work out the condition, then reads it from the Lua stack. The pop matters,
    // as otherwise the stack would grow by one value with each tick.
    ASSERT_TRUE(env.TickUntil([&] {
        run("kxDone = first ~= nil and single ~= nil");
        lua.PushGlobal("kxDone");
        const bool done = lua_toboolean(lua.Raw(), -1) != 0;
        lua_pop(lua.Raw(), 1);
        return done;
    }));
    // Two loads were served, so the count is 2 and two unloads are needed. The first leaves out
    // the second argument, which the binding has to accept.
    run(R"(assert(single == "Top" and first == "Top") bundles:UnloadAssetBundle("Top") bundles:UnloadAssetBundle("Top", true))");
    EXPECT_EQ(Count("a/top.bundle"), std::nullopt);
    EXPECT_EQ(Count("c/base.bundle"), std::nullopt);
    lua.Close();
}

} // namespace
} // namespace kx
