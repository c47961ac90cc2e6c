/*
 * Covers the helpers behind battle editing: the skill editor window, the tile map's grid lines,
 * the conversion between short and full resource paths, and the defaults of the map copy settings.
 * The window test feeds a small UI package through a loader callback and presses the button by
 * raising its event. The path test writes real files under the data path and compares the captured
 * error log.
 */
#include "tests/src/battle/BattleTestEnv.h"

#include "platform/engine/Application.h"
#include "platform/engine/LogCapture.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/UIPackage.h"
#include "src/battle/EditorHelpers.h"

#include <filesystem>

namespace kx {
namespace {

using namespace battle;
using engine::LogType;

// The component name and Btn_Save are looked up by the test below, so they have to stay in step
// with it.
constexpr const char* kEditorPackage = R"({
  "format": "kx.kelp/1", "id": "edit01", "name": "战斗界面",
  "items": [
    {"type": "component", "id": "c1", "name": "技能编辑器", "width": 1080, "height": 1920,
     "children": [{"type": "button", "name": "Btn_Save", "title": "保存"}]}
  ]
})";

class EditorHelpersTest : public test::BattleTest {
protected:
    // Packages are held statically and outlive the fixture, so they are removed here to keep them
    // out of the next test.
    void TearDown() override { kelp::UIPackage::RemoveAllPackages(); }
};

TEST_F(EditorHelpersTest, TheSkillEditorOpensItsWindowAndTheSaveButtonLogs) {
    // The loader answers just for the description file, the given path plus "_kelp.json". Any
    // other request gets an empty asset.
    kelp::UIPackage::AddPackage("Assets/ResSource/KELP/Battle/Battle",
                                [](const std::string& path, kelp::PackageAssetKind kind) {
                                    kelp::PackageAsset asset;
                                    if (kind == kelp::PackageAssetKind::Description &&
                                        path == "Assets/ResSource/KELP/Battle/Battle_kelp.json")
                                        asset.text = kEditorPackage;
                                    return asset;
                                });
    engine::LogCapture log;
    auto* view = engine::GameObject::Create("Editor")->AddComponent<SkillEditorView>();
    // The window is looked at after one frame, when the new component has had its chance to build
    // it.
    env.Tick();
    ASSERT_TRUE(view->updateWnd) << "the window was made";
    EXPECT_TRUE(view->updateWnd->isShowing());
    ASSERT_TRUE(view->uiPanel);
    EXPECT_EQ(view->uiPanel->name(), "技能编辑器");
    auto button = view->uiPanel->GetChild("Btn_Save").As<kelp::GButton>();
    ASSERT_TRUE(button);
    // Raises the click event directly, so no pointer input or hit testing is involved.
    button->onClick.Call();
    EXPECT_TRUE(log.Contains("保存按钮", LogType::Log));
    EXPECT_EQ(SkillEditorView::editDataPath, "Assets/EditData/");
}

TEST_F(EditorHelpersTest, TheTileMapDrawsBothGridsAndCallsItsChangeActionOnlyWhenASizeChanged) {
    auto* map = engine::GameObject::Create("Map")->AddComponent<sdk::MyTileMap>();
    map->xWidth = 3;
    map->zHeight = 2;
    map->gridScale = 2;
    map->flootHeight = 1.5f;
    int changes = 0;
    map->SetMapChangeListen([&] { ++changes; });
    auto lines = map->DrawGrid();
    EXPECT_EQ(changes, 1);
    // With 3 by 2 cells, each grid has 2 + 1 rows and 3 + 1 columns, 7 lines in all. The raised
    // grid takes indices 0 to 6, with its columns from 3, and the ground grid starts at 7. A row
    // ends at 2 x 3 = 6 and a column at 2 x 2 = 4.
    ASSERT_EQ(lines.size(), 2u * ((2 + 1) + (3 + 1)));
    EXPECT_FLOAT_EQ(lines[0].from.y, 1.5f);
    EXPECT_FLOAT_EQ(lines[0].to.x, 6) << "a row runs to gridScale x xWidth";
    EXPECT_FLOAT_EQ(lines[3].to.z, 4) << "a column runs to gridScale x zHeight";
    EXPECT_FLOAT_EQ(lines[7].from.y, 0) << "then the ground grid";
    EXPECT_FLOAT_EQ(lines[7].color.b, 1);
    map->DrawGrid();
    EXPECT_EQ(changes, 1) << "nothing changed";
    // Changing one size is enough to call the action again. The first draw counted as a change
    // too.
    map->gridScale = 3;
    map->DrawGrid();
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(map->xStart(), 1.5f);
    EXPECT_EQ(map->_xMax(), 6);
    map->isDrawGrid = false;
    EXPECT_TRUE(map->DrawGrid().empty());
}

TEST_F(EditorHelpersTest, SkillPathsConvertBothWaysAndMissingEffectFilesAreLogged) {
    EXPECT_EQ(SkillEditHelper::ParamToAssetPath("Fx/Boom"), "Assets/ResSource/Fx/Boom.prefab");
    EXPECT_EQ(SkillEditHelper::ParamToResourcePath("Assets/ResSource/Fx/Boom.prefab"), "Fx/Boom");
    // The C++ literal stands for a//b\c: doubled slashes shrink to one and the backslash is turned
    // round.
    EXPECT_EQ(SkillEditHelper::NormalizePathFormat("a//b\\c"), "a/b/c");
    EXPECT_EQ(SkillEditHelper::FindFils("a", "b"), nullptr);

    const std::filesystem::path fx = engine::Application::dataPath() + "/ResSource/Fx";
    std::filesystem::create_directories(fx);
    test::WriteFile(fx / "Hit.prefab", "{}");
    // The skill has three events: Fx/Hit has a file, Fx/Arrow has none, and the effect event keeps
    // its initial path. The log is compared as a whole list, so exactly one error, for the arrow,
    // may appear.
    SO_SkillInfo skill;
    auto damage = AniDamageEvent::CreateEvent();
    damage._hitEffectPath = "Fx/Hit";
    skill._damageEvents.push_back(damage);
    auto projectile = AniProjectileEvent::CreateEvent();
    projectile._projectilePath = "Fx/Arrow";
    skill._projectileEvents.push_back(projectile);
    auto effect = AniEffectEvent::CreateEvent();
    skill._effectEvents.push_back(effect); // empty: not checked
    engine::LogCapture log;
    SkillEditHelper::CheckResPath(skill);
    EXPECT_EQ(log.texts(LogType::Error),
              (std::vector<std::string>{"查不到 资源文件，fileName = Arrow.prefab"}));
    // A path without a file still comes back unchanged.
    EXPECT_EQ(SkillEditHelper::FindResPath("Fx/Arrow"), "Fx/Arrow");

    EditorCopyMapConfig config;
    EXPECT_EQ(config.场景名称, "SceneName");
    EXPECT_FLOAT_EQ(config.单元格宽度, 26);
    // Checks the default rows and columns in one number, for example 4 x 10 + 7 = 47.
    EXPECT_EQ(config.地图格子行数 * 10 + config.地图格子列数, 47);
    EXPECT_EQ(config.纹理贴图的名称, "bg");
}

} // namespace
} // namespace kx
