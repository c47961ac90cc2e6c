/*
 * Feeds JSON package descriptions and a fake atlas texture to the package system through in-memory
 * asset maps, then checks what can be looked up, built and removed. The fixture registers the
 * update package before a test body runs, but the body itself must call AddPackage before it can
 * resolve names or URLs. Control then goes from package to item to created object, whose children,
 * controllers and transitions are read back by name. Failures are expected as null or false
 * results, with the reason checked in the captured log instead of through an exception.
 */
#include "platform/kelp/UIPackage.h"

#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Transition.h"

#include "KelpTestSupport.h"

namespace kx::kelp {
namespace {

using engine::LogType;

// Shares one prepared package and its atlas between the tests; a test that needs other packages
// adds its own texts under the same naming scheme, package path plus "_kelp.json".
class UIPackageTest : public test::KelpTest {
protected:
    // The base SetUp has to run first, before its asset maps are filled. The atlas is also kept in
    // a member, so that a test can compare the texture pointer and read its unload and destroy
    // counters.
    void SetUp() override {
        KelpTest::SetUp();
        assets.texts[std::string(test::kUpdatePath) + "_kelp.json"] = test::kUpdatePackage;
        atlas = std::make_shared<test::FakeTexture>(256, 128);
        assets.textures["Assets/ResSource/KELP/Update/Update_atlas0.png"] = atlas;
    }
    std::shared_ptr<test::FakeTexture> atlas;
};

TEST_F(UIPackageTest, AddsLooksUpAndRemovesByIdOrName) {
    auto pkg = UIPackage::AddPackage(test::kUpdatePath);
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->id(), "upd001");
    EXPECT_EQ(pkg->name(), "游戏更新");
    EXPECT_EQ(UIPackage::GetById("upd001"), pkg);
    EXPECT_EQ(UIPackage::GetByName("游戏更新"), pkg);
    // The second call must be answered from the registry: the load counter checked next stays at
    // 1, so the JSON text is not fetched again.
    EXPECT_EQ(UIPackage::AddPackage(test::kUpdatePath), pkg) << "adding again gives the same package";
    EXPECT_EQ(assets.loads[std::string(test::kUpdatePath) + "_kelp.json"], 1);

    // Removal goes by id here and by name further down; both forms have to find the same
    // registration.
    EXPECT_TRUE(UIPackage::RemovePackage("upd001"));
    EXPECT_FALSE(UIPackage::GetByName("游戏更新"));
    // The pointer held by the caller outlives the registration, and removed() is how such a holder
    // can tell.
    EXPECT_TRUE(pkg->removed());
    EXPECT_FALSE(UIPackage::RemovePackage("游戏更新"));
    EXPECT_TRUE(log.Contains("RemovePackage: no package '游戏更新'", LogType::Warning));

    // A removed package may be added again under the same path, which also shows that removal left
    // no stale entry for its id or name.
    ASSERT_TRUE(UIPackage::AddPackage(test::kUpdatePath));
    EXPECT_TRUE(UIPackage::RemovePackage("游戏更新"));
    EXPECT_TRUE(UIPackage::GetPackages().empty());
}

TEST_F(UIPackageTest, ItemUrlsGiveTheItemAndItsPackageName) {
    UIPackage::AddPackage(test::kUpdatePath);
    auto item = UIPackage::GetItemByURL("ui://游戏更新/更新提示界面");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "更新提示界面");
    EXPECT_EQ(item->packageName(), "游戏更新");
    EXPECT_EQ(item->owner()->name(), "游戏更新");
    // The left URL uses ids in both halves, the right one names, and both must resolve to the same
    // item object.
    EXPECT_EQ(UIPackage::GetItemByURL("ui://upd001/img1"), UIPackage::GetItemByURL("ui://游戏更新/bg"))
        << "package and item may be named by id";
    EXPECT_EQ(UIPackage::GetItemURL("游戏更新", "bg"), "ui://游戏更新/bg");
    EXPECT_EQ(UIPackage::GetItemURL("游戏更新", "nope"), "");
    // These fail at different stages: unknown item, unknown package, no item part, foreign scheme,
    // no URL at all. Each must give null.
    for (const char* url : {"ui://游戏更新/nope", "ui://other/bg", "ui://游戏更新", "tex://bg", ""})
        EXPECT_FALSE(UIPackage::GetItemByURL(url)) << url;
}

TEST_F(UIPackageTest, CreatesComponentsWithTypedChildren) {
    UIPackage::AddPackage(test::kUpdatePath);
    auto object = UIPackage::CreateObject("游戏更新", "更新提示界面");
    auto tip = object.As<GComponent>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->name(), "更新提示界面");
    EXPECT_EQ(tip->resourceURL(), "ui://游戏更新/更新提示界面");
    EXPECT_EQ(tip->width(), 1080);
    // Counts direct children only; what lies inside the nested Com_Error is not included.
    EXPECT_EQ(tip->numChildren(), 7);

    auto title = tip->GetChild("Txt_Title").As<GTextField>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "提示");
    EXPECT_EQ(title->x(), 10);
    EXPECT_EQ(title->height(), 40);
    EXPECT_EQ(tip->GetChild("Btn_Sure").As<GButton>()->title(), "确定");
    EXPECT_EQ(tip->GetChild("pb").As<GProgressBar>()->value(), 25);
    auto loader = tip->GetChild("Image_Bg").As<GLoader>();
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->texture()) << "package images load from the atlas";
    // The loader's texture is a view: its region is the 64 by 32 rectangle at the atlas origin,
    // while root() leads to the whole 256 by 128 texture registered in SetUp.
    EXPECT_EQ(loader->texture()->region(), engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(loader->texture()->root()->nativeTexture(), atlas);

    auto error = tip->GetChild("Com_Error").As<GComponent>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->width(), 600) << "a nested component takes its source's size";
    // Hidden from the start, in line with the controller resting on page 0 below.
    EXPECT_FALSE(error->visible());
    EXPECT_TRUE(error->GetChild("Txt_Content").As<GTextField>());

    ASSERT_TRUE(tip->GetController("Ctrl_ExistError"));
    EXPECT_EQ(tip->GetController("Ctrl_ExistError")->selectedIndex(), 0);
    ASSERT_TRUE(tip->GetTransition("ani_show"));
    EXPECT_FLOAT_EQ(tip->GetTransition("ani_show")->duration(), 0.5f);

    auto again = UIPackage::CreateObjectFromURL("ui://游戏更新/更新提示界面");
    ASSERT_TRUE(again);
    EXPECT_NE(again.Get(), object.Get()) << "each creation is a new object";
}

TEST_F(UIPackageTest, RemovingThePackageDisposesItsAtlasButKeepsObjects) {
    auto pkg = UIPackage::AddPackage(test::kUpdatePath);
    auto tip = UIPackage::CreateObject("游戏更新", "更新提示界面").As<GComponent>();
    EXPECT_EQ(assets.loads["Assets/ResSource/KELP/Update/Update_atlas0.png"], 1);
    UIPackage::RemovePackage("游戏更新");
    // Unloading and destroying are counted apart: the texture must be handed back once, and must
    // not be destroyed by the package system.
    EXPECT_EQ(atlas->unloaded, 1) << "atlas textures come back to the asset system by default";
    EXPECT_EQ(atlas->destroyed, 0);
    ASSERT_TRUE(tip);
    // Objects carry their own copy of what they show, so the text is still readable after the
    // package is gone. Creating another one fails, because the name no longer resolves.
    EXPECT_EQ(tip->GetChild("Txt_Title").As<GTextField>()->text(), "提示");
    EXPECT_FALSE(UIPackage::CreateObject("游戏更新", "更新提示界面"));
}

TEST_F(UIPackageTest, BadInputGivesNoObjectAndAWarning) {
    // The two texts fail at different checks: the first does not parse, the second is valid JSON
    // with a foreign format value. The third name used below, 'missing', has no text at all.
    assets.texts["bad_kelp.json"] = "{ not json";
    assets.texts["foreign_kelp.json"] = R"({"format":"something-else"})";
    EXPECT_FALSE(UIPackage::AddPackage("bad"));
    EXPECT_TRUE(log.Contains("AddPackage 'bad': 'bad_kelp.json' refused: not valid JSON", LogType::Warning));
    EXPECT_FALSE(UIPackage::AddPackage("foreign"));
    EXPECT_TRUE(log.Contains("not a Kelp package file", LogType::Warning));
    EXPECT_FALSE(UIPackage::AddPackage("missing"));
    EXPECT_TRUE(log.Contains("cannot load 'missing_kelp.json'", LogType::Warning));

    UIPackage::AddPackage(test::kUpdatePath);
    EXPECT_FALSE(UIPackage::CreateObject("游戏更新", "nope"));
    EXPECT_FALSE(UIPackage::CreateObject("游戏更新", "bg")) << "an image is no component";
    EXPECT_FALSE(UIPackage::CreateObject("nope", "更新提示界面"));
    EXPECT_FALSE(UIPackage::CreateObjectFromURL("ui://游戏更新/nope"));
    EXPECT_TRUE(log.Contains("CreateObjectFromURL: no item at 'ui://游戏更新/nope'", LogType::Warning));

    auto tip = UIPackage::CreateObject("游戏更新", "更新提示界面").As<GComponent>();
    EXPECT_FALSE(tip->GetChild("Txt_Missing"));
    EXPECT_TRUE(log.Contains("GetChild: '更新提示界面' has no child 'Txt_Missing'", LogType::Warning));
    // Bad input is reported at warning level only; an error entry would mean that something was
    // raised for what callers may do in normal use.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(UIPackageTest, NestedComponentOfAnAbsentPackageIsLeftOut) {
    // Shared points to Panel in another package and sets only a height, so the width has to come
    // from Panel itself.
    assets.texts["host_kelp.json"] = R"({"format":"kx.kelp/1","id":"h1","name":"Host","items":[
        {"type":"component","id":"c","name":"Main","children":[
            {"type":"text","name":"Label"},
            {"type":"component","name":"Shared","src":"Panel","package":"Common","height":7}]}]})";
    assets.texts["common_kelp.json"] =
        R"({"format":"kx.kelp/1","id":"m1","name":"Common","items":[
        {"type":"component","id":"p","name":"Panel","width":5,"children":[{"type":"text","name":"Inner"}]}]})";
    UIPackage::AddPackage("host");
    auto alone = UIPackage::CreateObject("Host", "Main").As<GComponent>();
    ASSERT_TRUE(alone);
    // Only Label is left: the unresolved child is skipped and the rest of the component is still
    // built.
    EXPECT_EQ(alone->numChildren(), 1);
    EXPECT_TRUE(
        log.Contains("component 'Panel' of package 'Common' is not loaded; left out", LogType::Warning));

    UIPackage::AddPackage("common");
    // The host package is not added again. References are resolved at creation time, so the same
    // item now builds completely.
    auto full = UIPackage::CreateObject("Host", "Main").As<GComponent>();
    auto shared = full->GetChild("Shared").As<GComponent>();
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->GetChild("Inner"));
    EXPECT_EQ(shared->resourceURL(), "ui://Common/Panel");
    EXPECT_EQ(shared->width(), 5) << "the source's width stays";
    EXPECT_EQ(shared->height(), 7) << "the child's own height wins";
}

TEST_F(UIPackageTest, CrossPackageCyclesStopAtTheNestingLimit) {
    // X holds Y from package B, and Y holds X from package A. Neither file contains a cycle by
    // itself, so it can only show up while objects are being created.
    assets.texts["a_kelp.json"] = R"({"format":"kx.kelp/1","id":"a","name":"A","items":[
        {"type":"component","id":"c","name":"X","children":[{"type":"component","name":"y","src":"Y","package":"B"}]}]})";
    assets.texts["b_kelp.json"] = R"({"format":"kx.kelp/1","id":"b","name":"B","items":[
        {"type":"component","id":"c","name":"Y","children":[{"type":"component","name":"x","src":"X","package":"A"}]}]})";
    UIPackage::AddPackage("a");
    UIPackage::AddPackage("b");
    auto x = UIPackage::CreateObject("A", "X").As<GComponent>();
    ASSERT_TRUE(x);
    int depth = 0;
    // Follows the first child downwards and counts components that have children. The innermost
    // one was built without its child, which ends the walk, so the count equals the limit exactly.
    for (auto node = x; node && node->numChildren() > 0; node = node->GetChildAt(0).As<GComponent>())
        ++depth;
    EXPECT_EQ(depth, kMaxNestingDepth);
    EXPECT_TRUE(log.Contains("nest deeper", LogType::Warning));
}

TEST_F(UIPackageTest, ALoadFunctionThatThrowsIsLoggedNotPassedOn) {
    // A caller's load function replaces the asset system for this package. Its exception must be
    // caught inside AddPackage, which returns null and logs the text as an error, unlike the
    // warnings for bad data.
    EXPECT_FALSE(UIPackage::AddPackage("x", [](const std::string&, PackageAssetKind) -> PackageAsset {
        throw std::runtime_error("disk on fire");
    }));
    EXPECT_TRUE(log.Contains("disk on fire", LogType::Error));
}

} // namespace
} // namespace kx::kelp
