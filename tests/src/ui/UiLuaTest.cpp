/*
 * Runs Lua scripts against the bindings of the UI classes and checks the effects from C++. The
 * fixture supplies one package, one bundled image and one image file on disk, then registers the
 * three sets of bindings in a single Lua state. Run executes statements, and Eval brings the value
 * of an expression back as a C++ type. Globals set by one script stay visible to the following
 * ones.
 */
#include "platform/framework/EngineAssets_lua.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Kelp_lua.h"
#include "platform/kelp/UIPackage.h"
#include "platform/lua/LuaState.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/Ui_lua.h"
#include "tests/src/ui/UiTestSupport.h"

namespace kx {
namespace {

class UiLuaTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddBundle("data.bundle", {{ExUIPackage::kPackageDataPath,
                                   R"({"target": [{"pkgId": "pA", "pkgName": "A", "publishName": "PubA",
                                                   "relations": []}]})"},
                                  {"Assets/ResSource/UI/Icon.png", test::MakePng(6, 4)}});
        AddKelpPackage("PubA", "pA", "包A");
        test::WriteFile(env.persistent() / "pic.png", test::MakePng(3, 2));
        Frame();
        kelp::BindKelpLua(lua.Raw());
        framework::BindEngineAssets(lua.Raw());
        BindUiLua(lua.Raw());
    }
    // The Lua state holds toolkit objects such as the loader and its callback, so it is closed
    // while the toolkit is still installed.
    void TearDown() override {
        lua.Close();
        UiTest::TearDown();
    }
    // A failed assertion here only leaves Run; the calling test goes on.
    void Run(const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Wraps the expression in a global function, replaced on each use, because a value is fetched
    // by calling a Lua function by name.
    template <class T> T Eval(const std::string& expression) {
        Run("function kxEval() return " + expression + " end");
        return lua.Call<T>("kxEval");
    }

    lua::LuaState lua;
};

TEST_F(UiLuaTest, ScriptsManagePackagesAndDriveExLoaders) {
    Run(R"(
        ExUIPackage.LoadPackage("A")
        ExUIPackage.LogLoadedPackage()
        url = ExUIPackage.CreateExtensionUrl("A", "Btn")
        loader = GLoader.New()
        loader.isAsyn = true
        started = 0
        loader.StarDownFunc = function() started = started + 1 end
        loader.url = ExLoader.URL_PREFIX .. "UI/Icon"
    )");
    EXPECT_EQ(Eval<std::string>("url"), "ui://A/Btn");
    EXPECT_TRUE(kelp::UIPackage::GetById("pA"));
    EXPECT_TRUE(log.Contains("包 A 正在被引用。个数 1", engine::LogType::Log));
    EXPECT_EQ(Eval<std::string>("ExLoader.I18N_PREFIX .. ExLoader.URL_HTTPS .. ExLoader.URL_HTTP .. "
                                "ExLoader.File_PREFIX"),
              "i18nhttps://http://file:");
    EXPECT_EQ(Eval<std::string>("loader.URL_ROOT"), env.persistent().string());
    EXPECT_TRUE(Eval<bool>("loader.isAsyn"));
    // isAsyn was set before the url, so the image cannot be there yet; it arrives in the ticks
    // below.
    EXPECT_FALSE(Eval<bool>("loader.loaded")) << "asynchronous";
    ASSERT_TRUE(env.TickUntil([&] { return Eval<bool>("loader.loaded"); }));
    // pic.png was written 3 x 2 into the persistent folder, the one URL_ROOT names.
    EXPECT_EQ(Eval<int>("loader:GetNativeFile(loader.URL_ROOT .. '/pic.png').width"), 3);
    EXPECT_TRUE(Eval<bool>("loader:GetNativeFile('/nowhere.png') == nil"));
    Run("loader.StarDownFunc() loader:StopDownImage()");
    // The script's own call is the only one: loading the bundled image did not run the callback.
    EXPECT_EQ(Eval<int>("started"), 1);

    // The true argument removes the package at once, so no frames are needed before the checks.
    Run(R"(ExUIPackage.UnloadPackage("A", true) ExUIPackage.ClearAllData())");
    EXPECT_FALSE(kelp::UIPackage::GetById("pA"));
    EXPECT_TRUE(ExUIPackage::m_datasById.empty());
}

} // namespace
} // namespace kx
