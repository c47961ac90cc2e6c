/*
 * Checks how engine assets look and live when Lua scripts hold them. The fixture loads a sample
 * bundle, binds the asset classes into a bare Lua state and passes assets in as globals, which the
 * tests then read through Lua expressions. One test covers the visible properties, the other how
 * Lua's garbage collector, the unused-asset sweep and bundle unloading together decide when an
 * asset dies.
 */
#include "tests/platform/engine/content/SampleContent.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/framework/EngineAssets_lua.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/LuaState.h"

namespace kx::engine::test {
namespace {

class AssetClassesLua : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
        ASSERT_TRUE(bundle);
        framework::BindEngineAssets(lua.Raw());
    }
    void TearDown() override {
        // The state closes first because its handles keep assets in use and should be released
        // while the engine side still stands.
        lua.Close();
        ContentTest::TearDown();
    }
    // T selects both the asset looked up in the bundle and the class under which the script sees
    // it.
    template <class T> void Give(const char* name, const char* asset) {
        lua.SetGlobal(name, Ref<T>(bundle->LoadAsset<T>(asset)));
    }
    template <class T> T Eval(const std::string& expression) {
        // Wrapping the expression in a global function lets its value return through the typed
        // Call. Each use redefines kxEval.
        auto result = lua.DoString("function kxEval() return " + expression + " end");
        EXPECT_TRUE(result.ok) << result.error;
        return lua.Call<T>("kxEval");
    }

    std::shared_ptr<AssetBundle> bundle;
    lua::LuaState lua;
};

TEST_F(AssetClassesLua, AssetsShowTheirPropertiesUnderTheirClassNames) {
    Give<TextAsset>("tips", "Tips");
    Give<Sprite>("icon", "Icon");
    Give<AudioClip>("click", "Click");
    Give<Material>("line", "Line");
    EXPECT_EQ(Eval<std::string>("tips.name .. ':' .. tips.text .. ':' .. tips.bytes"), "Tips:hello:hello");
    EXPECT_EQ(Eval<std::string>("icon.name .. ' ' .. icon.texture.width .. 'x' .. icon.texture.height"),
              "Icon 4x2");
    EXPECT_EQ(Eval<std::string>("click.name .. ' ' .. click.length"), "Click 0.5");
    EXPECT_EQ(Eval<std::string>("line.name .. ' ' .. line.shaderName"), "Line Unlit/Texture");
    EXPECT_TRUE(Eval<bool>("getmetatable(tips) ~= nil and TextAsset ~= nil and Texture2D ~= nil and "
                           "Sprite ~= nil and AudioClip ~= nil and Material ~= nil"));
    // Properties are read-only: assigning one is an error, not a silent no-op.
    auto denied = lua.DoString("tips.text = 'x'");
    EXPECT_FALSE(denied.ok);
}

TEST_F(AssetClassesLua, ScriptsHoldAssetsWeaklyButKeepThemInUse) {
    Give<TextAsset>("tips", "Tips");
    // Passing false drops the bundle but spares the assets already loaded from it.
    bundle->Unload(false);
    // A Lua handle is a reference: the unused-asset sweep leaves the asset alone.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Eval<std::string>("tips.text"), "hello");

    // The same handle moves to another global, so a collection here must not release it.
    ASSERT_TRUE(lua.DoString("held = tips; tips = nil").ok);
    lua.Collect();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Eval<std::string>("held.text"), "hello");
    ASSERT_TRUE(lua.DoString("held = nil").ok);
    // Clearing the global is not enough: the handle lets go of the asset only when the collector
    // runs, so this must come before the sweep.
    lua.Collect();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(LiveAssetCount(), 0u);

    // Unloaded with the bundle, a handle Lua still holds raises an error when used.
    auto again = AssetBundle::LoadFromFile((dir / "ui/login.bundle.file").string());
    ASSERT_TRUE(again);
    lua.SetGlobal("tips", Ref<TextAsset>(again->LoadAsset<TextAsset>("Tips")));
    // Passing true destroys the loaded assets even though Lua still refers to one.
    again->Unload(true);
    auto used = lua.DoString("return tips.text");
    EXPECT_FALSE(used.ok);
    EXPECT_NE(used.error.find("destroyed"), std::string::npos) << used.error;
}

} // namespace
} // namespace kx::engine::test
