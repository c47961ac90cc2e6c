/*
 * Checks the widget tree by building small trees in code: ownership, child order, controller
 * pages, windows and the size of the root. Disposal runs from parent to child, and a Ref to a
 * disposed object tests false, which is how these tests observe lifetime. Windows are shown by
 * becoming children of the shared GRoot instance, so their order follows the same sorting rules as
 * that of other children. The layout tests rely on a design resolution of 1080 by 1920.
 */
#include "platform/engine/Screen.h"
#include "platform/kelp/Controller.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/Window.h"

#include "KelpTestSupport.h"

namespace kx::kelp {
namespace {

using WidgetTest = test::KelpTest;

// Turns the child order into a list of names, so that a whole ordering can be compared at once and
// a failure prints both lists.
std::vector<std::string> Names(const GComponent& c) {
    std::vector<std::string> names;
    for (const auto& child : c.children())
        names.push_back(child->name());
    return names;
}

Ref<GObject> Named(const char* name) {
    auto object = NewObject<GObject>();
    object->SetName(name);
    return object;
}

TEST_F(WidgetTest, DisposingAComponentDisposesItsChildrenAndTheirRefsReadNull) {
    auto parent = NewObject<GComponent>();
    auto inner = NewObject<GComponent>();
    auto leaf = NewObject<GTextField>();
    parent->AddChild(inner);
    inner->AddChild(leaf);
    EXPECT_EQ(leaf->parent(), Ref<GComponent>(inner));
    // Counts live objects across the program, so this holds only if nothing is alive when the test
    // begins.
    EXPECT_EQ(GObject::liveCount(), 3u);

    // Only the top is disposed; the leaf is reached through inner, which shows that disposal goes
    // down more than one level.
    parent->Dispose();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(leaf);
    EXPECT_EQ(GObject::liveCount(), 0u);
    // Access through a Ref to a gone object throws instead of touching freed memory.
    EXPECT_THROW(leaf->SetText("x"), MissingReferenceException);
    parent.Lock(); // no crash on a gone object
}

TEST_F(WidgetTest, RemovingWithoutDisposingKeepsTheChildAlive) {
    auto parent = NewObject<GComponent>();
    auto child = Named("c");
    parent->AddChild(child);
    // Without the second argument the child is only detached; passing true, as at the end of this
    // test, disposes it as well.
    parent->RemoveChild(child);
    EXPECT_TRUE(child);
    EXPECT_FALSE(child->parent());
    auto other = NewObject<GComponent>();
    other->AddChild(child);
    parent->AddChild(child);
    EXPECT_EQ(other->numChildren(), 0) << "adding moves the child";
    EXPECT_EQ(parent->numChildren(), 1);
    parent->RemoveChild(child, true);
    EXPECT_FALSE(child);
}

TEST_F(WidgetTest, AChildCannotContainItsOwnAncestor) {
    auto a = NewObject<GComponent>();
    auto b = NewObject<GComponent>();
    a->AddChild(b);
    // Since b is already inside a, this would close a loop in the tree. Adding an object to itself
    // or adding null is refused in the same way, with a null result.
    EXPECT_FALSE(b->AddChild(a));
    EXPECT_FALSE(a->AddChild(a));
    EXPECT_FALSE(a->AddChild(nullptr));
    EXPECT_TRUE(log.Contains("cannot become a child of itself", engine::LogType::Warning));
    EXPECT_EQ(b->numChildren(), 0);
}

TEST_F(WidgetTest, SortingOrderPlacesChildrenAboveTheUnordered) {
    auto parent = NewObject<GComponent>();
    auto top = Named("top");
    top->SetSortingOrder(9999);
    auto mid = Named("mid");
    mid->SetSortingOrder(5);
    // top has order 9999 but is added first; the unordered children must still go below it and
    // keep the order in which they were added.
    parent->AddChild(top);
    parent->AddChild(Named("a"));
    parent->AddChild(mid);
    parent->AddChild(Named("b"));
    parent->AddChildAt(Named("first"), 0);
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"first", "a", "b", "mid", "top"}));
    // Changing the order of a child already in place re-sorts it at once: 10000 now beats the 9999
    // of top.
    mid->SetSortingOrder(10000);
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"first", "a", "b", "top", "mid"}));
}

TEST_F(WidgetTest, ControllerPagesDriveGearedChildren) {
    auto c = NewObject<GComponent>();
    auto ctrl = c->AddController("Ctrl_ExistError", {"none", "error"});
    auto detail = Named("Btn_Tip");
    c->AddChild(detail);
    // The set holds the page indexes on which the child is visible. The controller starts on page
    // 0, so the child is hidden straight away.
    detail->SetGear(ctrl, {1});
    int changes = 0;
    ctrl->onChanged.Connect([&] { ++changes; });

    EXPECT_FALSE(detail->internalVisible());
    ctrl->SetSelectedIndex(1);
    EXPECT_TRUE(detail->internalVisible());
    EXPECT_EQ(ctrl->selectedPage(), "error");
    EXPECT_EQ(ctrl->previousIndex(), 0);
    ctrl->SetSelectedPage("none");
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    EXPECT_EQ(changes, 2);

    // With two pages the valid indexes are 0 and 1. An unknown index or name leaves the selection
    // as it was and does not fire onChanged, so the count stays at 2.
    ctrl->SetSelectedIndex(2);
    ctrl->SetSelectedPage("nope");
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(log.Contains("Controller 'Ctrl_ExistError' has no page 2", engine::LogType::Warning));
}

TEST_F(WidgetTest, WindowLifeCycle) {
    auto pane = NewObject<GComponent>();
    pane->SetName("更新提示界面");
    pane->SetSize(600, 400);
    auto window = NewObject<Window>();
    window->SetContentPane(pane);
    EXPECT_EQ(window->name(), "更新提示界面");
    EXPECT_EQ(window->width(), 600);
    EXPECT_EQ(window->contentPane(), pane);

    window->SetPivot(0.5f, 0.5f);
    window->Center();
    // The pivot is set without the anchor flag, so x and y still mean the top left corner: 240 and
    // 760 here.
    EXPECT_EQ(window->x(), (1080 - 600) / 2.0f);
    EXPECT_EQ(window->y(), (1920 - 400) / 2.0f);
    window->MakeFullScreen();
    EXPECT_EQ(window->width(), 1080);
    EXPECT_EQ(window->height(), 1920);

    EXPECT_FALSE(window->isShowing());
    window->Show();
    EXPECT_TRUE(window->isShowing());
    EXPECT_TRUE(pane->onStage());
    window->Hide();
    EXPECT_FALSE(window->isShowing());
    EXPECT_TRUE(window) << "hiding keeps the window";
    window->Show();
    // Disposing a window that is still showing must also take it off the root and dispose its
    // content pane.
    window->Dispose();
    EXPECT_FALSE(window);
    EXPECT_FALSE(pane);
    EXPECT_EQ(GRoot::inst().numChildren(), 0);
}

TEST_F(WidgetTest, CenteringWithThePivotAsAnchor) {
    auto w = NewObject<GObject>();
    w->SetSize(100, 50);
    w->SetPivot(0.5f, 0.5f, true);
    w->Center();
    // With the anchor flag, x and y are the position of the pivot itself, so the size drops out
    // and the result is half of 1080 and half of 1920. Without the flag it would be 490 and 935.
    EXPECT_EQ(w->x(), 540);
    EXPECT_EQ(w->y(), 960);
}

TEST_F(WidgetTest, ShowingAgainBringsAWindowToTheFront) {
    auto a = NewObject<Window>();
    a->SetName("a");
    auto b = NewObject<Window>();
    b->SetName("b");
    auto loading = NewObject<GComponent>();
    loading->SetName("loading");
    loading->SetSortingOrder(9999);
    GRoot::inst().AddChild(loading);
    a->Show();
    b->Show();
    // Showing a again moves it above b, but not above loading, whose sorting order of 9999
    // outranks the windows.
    a->Show();
    EXPECT_EQ(Names(GRoot::inst()), (std::vector<std::string>{"b", "a", "loading"}));
}

TEST_F(WidgetTest, RootSizeFollowsTheScreenUnderTheDesignResolution) {
    struct Case {
        int screenW, screenH;
        float rootW, rootH;
    };
    GRoot::inst().SetContentScaleFactor(1080, 1920);
    EXPECT_EQ(UIContentScaler::designResolutionX(), 1080);
    EXPECT_EQ(UIContentScaler::designResolutionY(), 1920);
    // The expected sizes follow from dividing the screen by the smaller of its two ratios to the
    // design. For 1920 by 1080 these are 1.78 and 0.5625, so the height becomes 1920 and the width
    // about 3413; for 1080 by 2400 the ratio is 1 and the extra height is kept.
    for (const Case& c : {Case{1080, 1920, 1080, 1920}, Case{720, 1280, 1080, 1920},
                          Case{1080, 2400, 1080, 2400}, Case{1920, 1080, 1920 / 0.5625f, 1920}}) {
        engine::Screen::SetResolution(c.screenW, c.screenH);
        EXPECT_FLOAT_EQ(GRoot::inst().width(), c.rootW) << c.screenW << "x" << c.screenH;
        EXPECT_FLOAT_EQ(GRoot::inst().height(), c.rootH) << c.screenW << "x" << c.screenH;
    }
}

} // namespace
} // namespace kx::kelp
