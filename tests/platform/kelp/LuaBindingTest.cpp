/*
 * Checks the toolkit as scripts see it, by running Lua code against the bound classes and
 * comparing the result with the dump, clicks and values read back. Run executes a chunk and
 * expects success, ErrorOf expects a failure, and Eval returns the value of one expression. State
 * passes between these calls through Lua globals, and timers and tweens move only when a test
 * ticks frames.
 */
#include "platform/kelp/GButton.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Kelp_lua.h"
#include "platform/kelp/UIDump.h"
#include "platform/kelp/UIInput.h"
#include "platform/kelp/Window.h"

#include "KelpTestSupport.h"

namespace kx::kelp {
namespace {

class LuaBindingTest : public test::KelpTest {
protected:
    void SetUp() override {
        KelpTest::SetUp();
        assets.texts[std::string(test::kUpdatePath) + "_kelp.json"] = test::kUpdatePackage;
        assets.textures["Assets/ResSource/KELP/Update/Update_atlas0.png"] =
            std::make_shared<test::FakeTexture>(128, 64);
        BindKelpLua(lua.Raw());
    }
    void TearDown() override {
        lua.Close(); // Lua's handles go before the toolkit does
        KelpTest::TearDown();
    }
    // A script error fails the test with Lua's message, but the assertion leaves only this helper,
    // not the calling test.
    void Run(const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    std::string ErrorOf(const std::string& code) {
        auto result = lua.DoString(code);
        EXPECT_FALSE(result.ok) << code;
        return result.error;
    }
    // Wraps the expression in a global function that each call redefines, then calls it. The
    // expression therefore sees globals only, not the locals of an earlier chunk.
    template <class T> T Eval(const std::string& expression) {
        Run("function kxEval() return " + expression + " end");
        return lua.Call<T>("kxEval");
    }

    lua::LuaState lua;
};

// Leaves wnd and clicks as globals for later chunks, while pane and sure are local and end with
// this one. It needs the package assets that SetUp stores.
constexpr const char* kLoginScreen = R"(
    UIPackage.AddPackage("Assets/ResSource/KELP/Update/Update")
    wnd = Window.New()
    wnd.contentPane = UIPackage.CreateObject("游戏更新", "更新提示界面")
    wnd:SetPivot(0.5, 0.5)
    wnd:Center()
    wnd:MakeFullScreen()
    local pane = wnd.contentPane
    pane:GetChild("Txt_Tip").text = "欢迎回来"
    local sure = pane:GetChild("Btn_Sure")
    sure.title = "进入游戏"
    clicks = 0
    sure.onClick:Set(function() clicks = clicks + 1; wnd:Hide() end)
    pane:GetController("Ctrl_ExistError").selectedIndex = 1
    pane:GetChild("pb").value = 60
    wnd:Show()
)";

TEST_F(LuaBindingTest, AScriptShowsALoginWindowAndHandlesItsClick) {
    Run(kLoginScreen);
    std::string dump = UIDump::Text();
    EXPECT_NE(dump.find("  window 更新提示界面 1080x1920\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text Txt_Tip \"欢迎回来\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("button Btn_Sure \"进入游戏\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("controller Ctrl_ExistError = 1 (error)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("progress pb 60/100"), std::string::npos) << dump;
    EXPECT_TRUE(Eval<bool>("wnd.isShowing"));
    EXPECT_EQ(Eval<std::string>("tostring(wnd.contentPane:GetChild('Btn_Sure').asButton.title)"), "进入游戏");

    EXPECT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(Eval<int>("clicks"), 1);
    EXPECT_FALSE(Eval<bool>("wnd.isShowing"));
    // The script's first click handler hid the window, so the same path now finds nothing, and Lua
    // gets a plain false.
    EXPECT_TRUE(Eval<bool>("UIInput.Click('更新提示界面/Btn_Sure') == false"));
}

TEST_F(LuaBindingTest, LookupsThatMissGiveNil) {
    Run(kLoginScreen);
    // A failed lookup must be a real nil, so that scripts can test it, rather than a handle to
    // nothing or an error.
    EXPECT_TRUE(Eval<bool>("wnd.contentPane:GetChild('Nope') == nil"));
    EXPECT_TRUE(Eval<bool>("UIPackage.CreateObject('nope', 'x') == nil"));
    EXPECT_TRUE(Eval<bool>("UIPackage.GetItemByURL('ui://游戏更新/nope') == nil"));
    EXPECT_EQ(Eval<std::string>("UIPackage.GetItemByURL('ui://游戏更新/bg').packageName"), "游戏更新");
    EXPECT_EQ(Eval<std::string>("UIPackage.GetByName('游戏更新').id"), "upd001");
    EXPECT_TRUE(Eval<bool>("wnd.contentPane:GetTransition('nope') == nil"));
}

TEST_F(LuaBindingTest, ADisposedWidgetReadsAsGone) {
    Run(kLoginScreen);
    // This pane is a new global, since the login script's own was local. Disposing the window
    // takes its content along, so both handles raise an error when used.
    Run("pane = wnd.contentPane; wnd:Dispose()");
    EXPECT_NE(ErrorOf("wnd:Show()").find("destroyed"), std::string::npos);
    EXPECT_NE(ErrorOf("local x = pane.name").find("destroyed"), std::string::npos);
    EXPECT_TRUE(Eval<bool>("GRoot.inst.numChildren == 0"));
}

TEST_F(LuaBindingTest, TimersTweensAndTransitionsRunOnTheFrameLoop) {
    Run(kLoginScreen);
    Run(R"(
        fired = 0
        timer = Timers.inst:Add(0.25, 2, function() fired = fired + 1 end)
        values = {}
        GTween.To(0, 10, 1):SetEase(EaseType.Linear)
            :OnUpdate(function(t) values[#values + 1] = t.value.x end)
            :OnComplete(function() done = true end)
        wnd.contentPane:GetTransition("ani_show"):Play(function() played = true end)
        pair = GTween.To2(0, 0, 4, 8, 1):SetEase(EaseType.Linear)
        card = wnd.contentPane:GetChild("Com_Error")
        GTween.To(0, 180, 0.5):SetTarget(card)
    )");
    // Has to be asked before the frames below: the card's tween lasts 0.5 seconds and is over
    // after two of them.
    EXPECT_TRUE(Eval<bool>("GTween.IsTweening(card)"));
    // Four frames of 0.25 make one second. The timer uses up its two repeats at 0.25 and 0.5 and
    // is then removed, while the linear tween from 0 to 10 reports 2.5, 5, 7.5 and 10, the last in
    // the frame that completes it.
    for (int i = 0; i < 4; ++i)
        Frame(0.25);
    EXPECT_EQ(Eval<int>("fired"), 2);
    EXPECT_FALSE(Eval<bool>("Timers.inst:Exists(timer)"));
    EXPECT_EQ(Eval<std::string>("table.concat(values, ',')"), "2.5,5,7.5,10");
    EXPECT_TRUE(Eval<bool>("done"));
    EXPECT_TRUE(Eval<bool>("played"));
    // The script still holds this tween, so its end values stay readable after completion.
    EXPECT_TRUE(Eval<bool>("pair.completed and pair.value.x == 4 and pair.value.y == 8"));
    EXPECT_FALSE(Eval<bool>("GTween.IsTweening(card)"));
    EXPECT_EQ(Eval<int>("EaseType.QuadOut"), 5);
}

} // namespace
} // namespace kx::kelp
