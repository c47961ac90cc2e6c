/*
 * Checks the plain-text picture of the screen: PlayerView turns the JSON of UIDump into the lines
 * a player would see, and DownloadLine formats the progress of a download. The first test builds a
 * window from real UI objects, so the dump and its reading are checked together, and a change to
 * the dump's format can fail here too. The second needs no engine, as DownloadLine works on
 * numbers alone.
 */
#include "tools/kxshell/PlayerView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Toolkit.h"
#include "platform/kelp/UIDump.h"
#include "platform/kelp/Window.h"

#include <gtest/gtest.h>

namespace kx::kxshell {
namespace {

using namespace kx::kelp;

// The child is named and attached before it is returned, so a call can go on to set its text or
// value in the same statement.
template <class T> Ref<T> Child(const Ref<GComponent>& parent, const std::string& name) {
    Ref<T> child = NewObject<T>();
    child->SetName(name);
    parent->AddChild(child);
    return child;
}

TEST(PlayerView, ShowsTheShownWindowsWithTheirTextsButtonsAndProgress) {
    engine::Engine::Reset();
    Ref<GComponent> pane = NewObject<GComponent>();
    pane->SetName("更新提示界面");
    Child<GTextField>(pane, "Txt_Title")->SetText("提示");
    Child<GTextField>(pane, "Txt_Tip")->SetText("网络错误\n请重试");
    // An empty text, a hidden one, an image and a graph without an object must give no line.
    Child<GTextField>(pane, "Txt_Empty");
    Child<GTextField>(pane, "Txt_Hidden")->SetVisible(false);
    Child<GLoader>(pane, "Image_Bg")->SetURL("LocalRes/Loading.png");
    Child<GButton>(pane, "Btn_Sure")->SetTitle("重试");
    // A button without a title is shown by its name.
    Child<GButton>(pane, "Btn_Tip");
    Child<GGraph>(pane, "Graph_Model")
        ->SetNativeObject(std::make_shared<GoWrapper>(engine::GameObject::Create("Hero(Clone)")));
    Child<GGraph>(pane, "Graph_Empty");
    Ref<GProgressBar> bar = Child<GProgressBar>(pane, "pb");
    bar->SetValue(50);
    Ref<GComponent> inner = Child<GComponent>(pane, "Com_Error");
    Child<GTextField>(inner, "Txt_Content")->SetText("detail");
    Ref<Window> window = NewObject<Window>();
    window->SetContentPane(pane);
    window->Show();
    // Show is not called on this window, so its name must not appear.
    Ref<Window> hidden = NewObject<Window>();
    hidden->SetName("错误信息界面");

    // The heading is the name of the content pane. A text with a line break gives two lines, and a
    // text in a nested component is indented like the others.
    EXPECT_EQ(
        PlayerView(UIDump::Json()),
        (std::vector<std::string>{"== 更新提示界面 ==", "  提示", "  网络错误", "  请重试", "  [ 重试 ]",
                                  "  [ Btn_Tip ]", "  <Hero(Clone)>", "  [##########----------] 50%",
                                  "  detail"}));
    bar->SetValue(250); // kept as set, shown full
    // Index 7 is the progress bar's line in the list above.
    EXPECT_EQ(PlayerView(UIDump::Json())[7], "  [####################] 100%");
    window->Hide();
    EXPECT_TRUE(PlayerView(UIDump::Json()).empty());
    EXPECT_TRUE(PlayerView("not json").empty());
    Toolkit::Shutdown();
    engine::Engine::Reset();
}

TEST(PlayerView, TheDownloadLineShowsBytesTotalAndSpeed) {
    // 1536 of 6144 bytes is a quarter, so 2 of 8 cells are filled; 1536 / 1024 gives 1.5 KB, and
    // whole numbers have no decimals.
    EXPECT_EQ(DownloadLine(1536, 6144, 2048, 8), "下载 [##------] 1.5 KB/6 KB (速度 2 KB/s)");
    // A total of 0 must give an empty bar, not a division by zero.
    EXPECT_EQ(DownloadLine(0, 0, 0, 4), "下载 [----] 0 B/0 B (速度 0 B/s)");
    EXPECT_EQ(DownloadLine(3 << 20, 3 << 20, 0, 2), "下载 [##] 3 MB/3 MB (速度 0 B/s)");
}

} // namespace
} // namespace kx::kxshell
