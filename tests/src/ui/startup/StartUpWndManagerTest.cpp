/*
 * Runs the update windows against the demo packages and a standard tip table, clicking buttons by
 * UI path and counting handler calls. The manager opens a progress window, a message window that
 * can lead to an error detail window, and a confirmation window. Texts the caller does not pass,
 * such as titles, come from the tip table, so the fixture loads it before any window opens.
 */
#include "src/ui/startup/StartUpWndManager.h"

#include "platform/kelp/Controller.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/UIInput.h"
#include "platform/kelp/UIPackage.h"
#include "tests/src/ui/startup/StartUpTestSupport.h"

namespace kx {
namespace {

using kelp::UIInput;

class StartUpWndManagerTest : public test::StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        AddDemoPackages();
        AddStandardTips();
        windows.OnInit();
    }
    void TearDown() override {
        // Runs while the UI toolkit is still up. In the destroy test this is the second OnDestroy
        // call, so the manager has to accept a repeat.
        windows.OnDestroy();
        StartUpTest::TearDown();
    }

    // Reads which page the message window is on: 0 for a plain message, 1 when there is an error
    // detail. The window must already exist, since the lookup result is used without a check.
    static int Page() {
        auto tip = UIInput::Find("更新提示界面").As<kelp::Window>();
        return tip->contentPane()->GetController("Ctrl_ExistError")->selectedIndex();
    }

    StartUpWndManager windows;
};

TEST_F(StartUpWndManagerTest, ProgressWindowJoinsItsStatusText) {
    windows.StartUpdateLoading();
    ASSERT_TRUE(Showing("资源更新界面"));
    auto bg = UIInput::Find("资源更新界面/Image_Bg").As<kelp::GLoader>();
    EXPECT_EQ(bg->url(), "Loading.png"); // the image loader drops "LocalRes/"
    EXPECT_EQ(windows.ProgressValue->value(), 0);
    auto window = UIInput::Find("资源更新界面").As<kelp::Window>();
    EXPECT_EQ(window->width(), kelp::GRoot::inst().width());
    EXPECT_EQ(window->pivotX(), 0.5f);

    // A missing text falls back to the doing_update tip, whose trailing space separates it from
    // the info. An empty text counts as given, so the last case shows nothing instead of the
    // fallback.
    const struct {
        std::optional<std::string> text, info;
        const char* shown;
    } cases[] = {
        {std::nullopt, "1 KB/2 KB(速度 1 KB/s)", "正在更新 1 KB/2 KB(速度 1 KB/s)"},
        {std::nullopt, std::nullopt, "正在更新 "},
        {"检查", std::nullopt, "检查"},
        {"检查", "!", "检查!"},
        {"", std::nullopt, ""},
    };
    int step = 0;
    for (const auto& c : cases) {
        // The step grows from 10 to 50, so each case also proves that the bar moved. The final 50
        // makes the 0 after reopening meaningful.
        windows.UpdateLoadingProgress(step += 10, c.text, c.info);
        EXPECT_EQ(TextAt("资源更新界面/title_Value"), c.shown);
        EXPECT_EQ(windows.ProgressValue->value(), step);
    }
    // Reopening resets the bar.
    windows.StartUpdateLoading();
    EXPECT_EQ(windows.ProgressValue->value(), 0);
}

TEST_F(StartUpWndManagerTest, TipWindowShowsTheErrorPageOnlyWithADetail) {
    int sure = 0;
    // The empty last argument means there is no error detail, which keeps the window on page 0.
    windows.ShowTipWnd(
        "网络断开", "重试", [&] { ++sure; }, "");
    ASSERT_TRUE(Showing("更新提示界面"));
    EXPECT_EQ(TextAt("更新提示界面/Txt_Title"), "提示");
    EXPECT_EQ(TextAt("更新提示界面/Txt_Tip"), "网络断开");
    EXPECT_EQ(TextAt("更新提示界面/Btn_Sure"), "重试");
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(UIInput::Click("更新提示界面/Btn_Tip")); // geared to page 1: not on screen

    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(sure, 1);
    EXPECT_FALSE(Showing("更新提示界面"));

    int second = 0;
    windows.ShowTipWnd(
        "校验失败", "确定", [&] { ++second; }, "crc 1234");
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(TextAt("更新提示界面/Txt_Tip"), "校验失败");
    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Tip"));
    ASSERT_TRUE(Showing("错误信息界面"));
    EXPECT_EQ(TextAt("错误信息界面/Txt_Title"), "错误信息");
    EXPECT_EQ(TextAt("错误信息界面/Com_Error/Txt_Content"), "crc 1234");
    EXPECT_EQ(TextAt("错误信息界面/Btn_Sure"), "确定");
    // Closing the detail window leaves the message window open beneath it, so its own button can
    // still be clicked below.
    ASSERT_TRUE(UIInput::Click("错误信息界面/Btn_Sure"));
    EXPECT_FALSE(Showing("错误信息界面"));

    // The second call replaced the first call's handler.
    ASSERT_TRUE(UIInput::Click("更新提示界面/Btn_Sure"));
    EXPECT_EQ(sure, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(StartUpWndManagerTest, ConfirmationWindowCallsItsLatestHandler) {
    int first = 0, second = 0;
    windows.ShowUpdateTipView("发现新版本", [&] { ++first; });
    ASSERT_TRUE(Showing("更新确认界面"));
    EXPECT_EQ(TextAt("更新确认界面/Txt_Title"), "更新确认");
    EXPECT_EQ(TextAt("更新确认界面/Btn_Sure"), "确定");
    // Called while the window is still open: the text is replaced in place, and so is the handler,
    // which is why first stays at 0.
    windows.ShowUpdateTipView("10 MB", [&] { ++second; });
    EXPECT_EQ(TextAt("更新确认界面/Txt_Tip"), "10 MB");
    ASSERT_TRUE(UIInput::Click("更新确认界面/Btn_Sure"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    windows.HideUpdateTipView();
    EXPECT_FALSE(Showing("更新确认界面"));
}

TEST_F(StartUpWndManagerTest, DestroyClosesEveryWindowButKeepsThePackage) {
    windows.StartUpdateLoading();
    // An empty handler is accepted here and for the confirmation window. ShowErrorWnd then opens
    // the detail window directly, without a click on Btn_Tip.
    windows.ShowTipWnd("a", "b", {}, "c");
    windows.ShowErrorWnd("d");
    windows.ShowUpdateTipView("e", {});
    windows.OnDestroy();
    EXPECT_EQ(windows.updateWnd, nullptr);
    EXPECT_EQ(windows.tipWnd, nullptr);
    EXPECT_EQ(windows.errorWnd, nullptr);
    EXPECT_EQ(windows.updateTipWnd, nullptr);
    EXPECT_EQ(kelp::GRoot::inst().numChildren(), 0);
    EXPECT_NE(kelp::UIPackage::GetByName("游戏更新"), nullptr);
    // updateTipWnd is already null at this point, so hiding must tolerate a window that does not
    // exist.
    windows.HideUpdateTipView(); // nothing left to hide
}

} // namespace
} // namespace kx
