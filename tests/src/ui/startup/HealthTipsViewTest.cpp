/*
 * Opens the start-up notice through StartHealth, steps simulated time with Frames, and looks
 * windows up by UI path to see which one is on screen. The fixture's Start passes a callback that
 * counts its runs in finished, so a test can tell "not yet" from "once". Both routes are covered,
 * with and without the splash, as is destroying the view partway through each.
 */
#include "src/ui/startup/HealthTipsView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/UIInput.h"
#include "platform/kelp/UIPackage.h"
#include "tests/src/ui/startup/StartUpTestSupport.h"

namespace kx {
namespace {

using kelp::UIInput;

class HealthTipsViewTest : public test::StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        AddDemoPackages();
        view = engine::GameObject::Create("StartUpViewGO")->AddComponent<HealthTipsView>();
    }

    void Start(bool splash) {
        view->StartHealth([this] { ++finished; }, splash);
    }

    engine::Ref<HealthTipsView> view;
    int finished = 0;
};

TEST_F(HealthTipsViewTest, WithoutSplashTheNoticeShowsAtOnceAndReportsItsAnimation) {
    Start(false);
    ASSERT_TRUE(Showing("HealthTips"));
    EXPECT_FALSE(Showing("Splash"));
    EXPECT_EQ(TextAt("HealthTips/txtHealthTips"),
              "健康游戏忠告\n抵制不良游戏，拒绝盗版游戏\n注意自我保护，谨防受骗上当\n"
              "适度游戏益脑，沉迷游戏伤身\n合理安排时间，享受健康生活");
    EXPECT_EQ(view->txtHealthTips->text(), HealthTipsView::kHealthTipsText);
    ASSERT_NE(view->viewAni, nullptr);
    EXPECT_TRUE(view->viewAni->playing());
    // 0.9 s is just short of the 1 s animation, and the next 0.2 s takes the total to 1.1 s, just
    // past it.
    Frames(0.9);
    EXPECT_EQ(finished, 0);
    Frames(0.2); // the demo's animation lasts 1 s
    EXPECT_EQ(finished, 1);
}

TEST_F(HealthTipsViewTest, SplashShowsTheLogoThenTheNoticeAfterOneAndAHalfSeconds) {
    Start(true);
    ASSERT_TRUE(Showing("Splash"));
    auto logo = UIInput::Find("Splash/loader").As<kelp::GLoader>();
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(logo->url().find("Logo.png"), std::string::npos);
    ASSERT_NE(view->viewAni, nullptr);
    EXPECT_FALSE(view->viewAni->playing()); // the logo does not animate

    // 1.4 s falls just short of the 1.5 s switch and the next 0.2 s passes it.
    Frames(1.4);
    EXPECT_TRUE(Showing("Splash"));
    EXPECT_FALSE(Showing("HealthTips"));
    Frames(0.2);
    EXPECT_FALSE(Showing("Splash"));
    EXPECT_EQ(UIInput::Find("Splash"), nullptr); // closed, not only hidden
    ASSERT_TRUE(Showing("HealthTips"));
    EXPECT_EQ(TextAt("HealthTips/txtHealthTips"), HealthTipsView::kHealthTipsText);
    EXPECT_EQ(finished, 0);
    // The notice has been up for about 0.1 s here, so 1.1 s more outlasts its 1 s animation.
    Frames(1.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(HealthTipsViewTest, DestroyClosesTheNoticeAndReleasesThePackage) {
    Start(false);
    ASSERT_NE(kelp::UIPackage::GetByName("健康游戏公告"), nullptr);
    engine::Destroy(view.Get());
    Frame();
    EXPECT_FALSE(Showing("HealthTips"));
    EXPECT_EQ(kelp::GRoot::inst().numChildren(), 0);
    // The animation ended with the window: its callback never runs.
    Frames(2);
    EXPECT_EQ(finished, 0);
    // Released without immediate removal: the next package sweep takes it out.
    Frames(5);
    EXPECT_EQ(kelp::UIPackage::GetByName("健康游戏公告"), nullptr);
}

TEST_F(HealthTipsViewTest, DestroyDuringTheSplashStopsTheNotice) {
    Start(true);
    Frames(0.5);
    engine::Destroy(view.Get());
    // With the 0.5 s before it, this runs well past the 1.5 s switch, so an empty root means the
    // pending notice was dropped with the view.
    Frames(2);
    EXPECT_EQ(kelp::GRoot::inst().numChildren(), 0);
    EXPECT_EQ(finished, 0);
}

} // namespace
} // namespace kx
