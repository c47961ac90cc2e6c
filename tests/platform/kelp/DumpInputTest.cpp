/*
 * Checks the two ways to work with the UI without a screen: dumping what is shown as text or JSON,
 * and clicking buttons by a path of names. The fixture builds a full-screen window from the update
 * package but leaves it hidden, so a test must call Show before the dump or a click can find it.
 * Clicks run the button's onClick handlers at once, which lets the tests check handler order,
 * replacement and disposal right after the call returns.
 */
#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/UIDump.h"
#include "platform/kelp/UIInput.h"
#include "platform/kelp/Window.h"

#include "KelpTestSupport.h"

#include <rapidjson/document.h>

namespace kx::kelp {
namespace {

using engine::LogType;

class DumpInputTest : public test::KelpTest {
protected:
    void SetUp() override {
        KelpTest::SetUp();
        // The keys must match what the package loader asks for: the description is the package
        // path plus "_kelp.json", the atlas is the package's folder plus the file name given in
        // the description. The description has to be in the store before AddPackage runs.
        assets.texts[std::string(test::kUpdatePath) + "_kelp.json"] = test::kUpdatePackage;
        assets.textures["Assets/ResSource/KELP/Update/Update_atlas0.png"] =
            std::make_shared<test::FakeTexture>(128, 64);
        UIPackage::AddPackage(test::kUpdatePath);
        window = NewObject<Window>();
        window->SetContentPane(UIPackage::CreateObject("游戏更新", "更新提示界面").As<GComponent>());
        window->SetPivot(0.5f, 0.5f);
        window->Center();
        window->MakeFullScreen();
        pane = window->contentPane();
    }

    Ref<Window> window;
    Ref<GComponent> pane;
};

TEST_F(DumpInputTest, TextDumpShowsWhatIsOnScreen) {
    EXPECT_EQ(UIDump::Text(), "root 1080x1920\n") << "nothing is shown before Show";
    pane->GetChild("Txt_Tip")->SetText("更新版本信息失败");
    // The package starts the bar at 25, so 50 in the dump proves that the live value is shown.
    pane->GetChild("pb").As<GProgressBar>()->SetValue(50);
    window->Show();
    EXPECT_EQ(UIDump::Text(), "root 1080x1920\n"
                              "  window 更新提示界面 1080x1920\n"
                              "    controller Ctrl_ExistError = 0 (none)\n"
                              "    text Txt_Title \"提示\"\n"
                              "    text Txt_Tip \"更新版本信息失败\"\n"
                              "    button Btn_Sure \"确定\"\n"
                              "    button Btn_Tip \"\" (hidden)\n"
                              "    progress pb 50/100\n"
                              "    loader Image_Bg \"ui://游戏更新/bg\" 64x32\n"
                              "    component Com_Error 600x400 (hidden)\n");
    // Page 1 is enough to show Btn_Tip, because its gear is tied to that page. Com_Error has no
    // gear and stays hidden until SetVisible. Its text child is listed only then, as a hidden
    // component is dumped without its children.
    pane->GetController("Ctrl_ExistError")->SetSelectedIndex(1);
    pane->GetChild("Com_Error")->SetVisible(true);
    std::string dump = UIDump::Text();
    EXPECT_NE(dump.find("controller Ctrl_ExistError = 1 (error)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    button Btn_Tip \"\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    component Com_Error 600x400\n      text Txt_Content \"\"\n"), std::string::npos)
        << dump;
    window->Hide();
    EXPECT_EQ(UIDump::Text(), "root 1080x1920\n");
}

TEST_F(DumpInputTest, JsonDumpCarriesTheSameFacts) {
    window->Show();
    auto holder = NewObject<GGraph>();
    holder->SetName("holder");
    pane->AddChild(holder);
    // The holder comes after the seven children from the package, so it is child 7 of 8, and its
    // target is the name of the wrapped game object.
    holder->SetNativeObject(std::make_shared<GoWrapper>(engine::GameObject::Create("Hero")));

    rapidjson::Document doc;
    doc.Parse(UIDump::Json().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["width"].GetDouble(), 1080);
    const auto& objects = doc["objects"];
    ASSERT_EQ(objects.Size(), 1u);
    const auto& w = objects[0];
    EXPECT_STREQ(w["kind"].GetString(), "window");
    EXPECT_STREQ(w["name"].GetString(), "更新提示界面");
    EXPECT_STREQ(w["controllers"][0]["name"].GetString(), "Ctrl_ExistError");
    EXPECT_EQ(w["controllers"][0]["selectedIndex"].GetInt(), 0);
    const auto& children = w["children"];
    ASSERT_EQ(children.Size(), 8u);
    EXPECT_STREQ(children[0]["text"].GetString(), "提示");
    EXPECT_STREQ(children[2]["kind"].GetString(), "button");
    EXPECT_FALSE(children[3]["visible"].GetBool());
    EXPECT_EQ(children[4]["value"].GetDouble(), 25);
    EXPECT_EQ(children[4]["max"].GetDouble(), 100);
    EXPECT_STREQ(children[5]["url"].GetString(), "ui://游戏更新/bg");
    EXPECT_STREQ(children[5]["load"].GetString(), "loaded");
    EXPECT_STREQ(children[7]["target"].GetString(), "Hero");
}

TEST_F(DumpInputTest, ClickingAButtonByPathRunsItsHandlers) {
    window->Show();
    auto sure = pane->GetChild("Btn_Sure").As<GButton>();
    std::vector<std::string> calls;
    // Set replaces the handlers so far and Add appends, so "old" must not run and "hide" comes
    // before "sure". Hiding the window in the first handler does not stop the second.
    sure->onClick.Set([&] { calls.push_back("old"); });
    sure->onClick.Set([&] {
        calls.push_back("hide");
        window->Hide();
    });
    sure->onClick.Add([&] { calls.push_back("sure"); });
    EXPECT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "sure"}));
    // A hidden window is gone from the lookup, hence "nothing there" and not the "not visible"
    // warning that a hidden button gives.
    EXPECT_FALSE(UIInput::Click("更新提示界面/Btn_Sure")) << "the window is hidden now";
    EXPECT_TRUE(log.Contains("Click '更新提示界面/Btn_Sure': nothing there", LogType::Warning));
    sure->onClick.Clear();
    window->Show();
    // Click reports whether a button was hit, not whether a handler ran: it is still true after
    // Clear, and calls stays at 2.
    EXPECT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DumpInputTest, OnlyVisibleButtonsCanBeClicked) {
    window->Show();
    int tips = 0;
    pane->GetChild("Btn_Tip").As<GButton>()->onClick.Set([&] { ++tips; });
    EXPECT_FALSE(UIInput::Click("更新提示界面/Btn_Tip")) << "page 0 hides it";
    EXPECT_TRUE(log.Contains("Click '更新提示界面/Btn_Tip': not visible", LogType::Warning));
    pane->GetController("Ctrl_ExistError")->SetSelectedIndex(1);
    EXPECT_TRUE(UIInput::Click("更新提示界面/Btn_Tip"));
    EXPECT_EQ(tips, 1);
    EXPECT_FALSE(UIInput::Click("更新提示界面/Txt_Title"));
    EXPECT_TRUE(log.Contains("not a button", LogType::Warning));
    EXPECT_FALSE(UIInput::Click("更新提示界面/Nope/Btn"));
    EXPECT_FALSE(UIInput::Click(""));
    // Com_Error is hidden here, yet Find returns its child: only Click insists on visibility.
    EXPECT_EQ(UIInput::Find("更新提示界面/Com_Error/Txt_Content").Get(),
              pane->GetChild("Com_Error").As<GComponent>()->GetChild("Txt_Content").Get());
}

TEST_F(DumpInputTest, HandlersChangedDuringAClickFollowTheRules) {
    window->Show();
    auto sure = pane->GetChild("Btn_Sure").As<GButton>();
    std::vector<std::string> calls;
    // A throwing handler is logged and the handlers after it still get their turn.
    sure->onClick.Add([&] { throw std::runtime_error("handler broke"); });
    sure->onClick.Add([&] {
        calls.push_back("first");
        // Set in the middle of a click drops handlers that have not run yet, and the new one waits
        // for the next click. The first click therefore adds only "first", the second only
        // "replacement".
        sure->onClick.Set([&] { calls.push_back("replacement"); });
    });
    sure->onClick.Add([&] { calls.push_back("removed before its turn"); });
    UIInput::Click("更新提示界面/Btn_Sure");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(log.Contains("event handler failed: handler broke", LogType::Error));
    UIInput::Click("更新提示界面/Btn_Sure");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "replacement"}));

    sure->onClick.Set([&] {
        // The handler goes on after its own button is disposed, so the click must keep the running
        // closure alive until it returns.
        window->Dispose(); // the button goes with its window
        calls.push_back("after dispose");
    });
    EXPECT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(calls.back(), "after dispose");
    // The reference reads as empty once the window has disposed its children.
    EXPECT_FALSE(sure);
}

} // namespace
} // namespace kx::kelp
