/*
 * Implements helpers for the battle authoring tools, which share little beyond their purpose. The
 * skill helpers turn the paths stored in skill data into asset paths and log an error for each one
 * with no file behind it. The editor view builds its window in Start, hooks up the save button and
 * disposes of the window in OnDestroy. The tile map returns its grid as a list of coloured lines
 * and, in the same pass, compares its sizes with those of the previous pass to notify a listener.
 */
#include "src/battle/EditorHelpers.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/content/BundleFormat.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/UIPackage.h"
#include "src/battle/BattleObjectManager.h"
#include "src/battle/UtilityHelper.h"
#include "src/ui/ExUIPackage.h"
#include "src/util/text/Text.h"

#include <filesystem>

namespace kx::battle {

std::string SkillEditHelper::ParamToAssetPath(const std::string& path) {
    return BattleObjectManager::NormalizePath(path);
}

// The resource root goes first, then the template suffix. Both are removed wherever they occur in
// the path, not just at its ends.
std::string SkillEditHelper::ParamToResourcePath(const std::string& path) {
    return text::ReplaceAll(text::ReplaceAll(path, BattleObjectManager::kResourceRoot, ""), engine::kTemplateSuffix,
                            "");
}

std::string SkillEditHelper::NormalizePathFormat(std::string path) {
    path = text::ReplaceAll(path, "//", "/");
    path = text::ReplaceAll(path, "\\", "/");
    return path;
}

// The path is converted twice: to an asset path, then to a location on disk, which is what the
// existence check needs. The caller gets its own filePath back unchanged, whether or not the file
// was found.
std::string SkillEditHelper::FindResPath(const std::string& filePath) {
    const std::string assetPath = ParamToAssetPath(filePath);
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such an error counts as a
    // missing file.
    if (!std::filesystem::exists(UtilityHelper::ConvertToObsPath(assetPath), ec))
        engine::Debug::LogError("查不到 资源文件，fileName = " +
                                UtilityHelper::GetFileName(assetPath, false));
    return filePath;
}

// Checks the hit, boom, projectile and effect paths of a skill in one pass, so a single call
// reports every missing file among them. Empty paths mean that no effect is set and are skipped.
// FindResPath is called for its log output and its result is dropped.
void SkillEditHelper::CheckResPath(const SO_SkillInfo& skillInfo) {
    for (const auto& e : skillInfo._damageEvents)
        if (!e._hitEffectPath.empty()) FindResPath(e._hitEffectPath);
    for (const auto& e : skillInfo._projectileEvents) {
        if (!e._boomEffectPath.empty()) FindResPath(e._boomEffectPath);
        if (!e._projectilePath.empty()) FindResPath(e._projectilePath);
    }
    for (const auto& e : skillInfo._effectEvents)
        if (!e._effectPath.empty()) FindResPath(e._effectPath);
}

// The package has to be loaded before CreateObject can build the component from it.
void SkillEditorView::Start() {
    ExUIPackage::LoadPackage(kPackageName);
    if (!updateWnd) {
        auto pane = kelp::UIPackage::CreateObject(kPackageName, kComponentName).As<kelp::GComponent>();
        if (!pane) {
            engine::Debug::LogError(std::string("SkillEditorView: no component ") + kComponentName + " in " +
                                    kPackageName);
            // updateWnd stays empty here, so uiPanel and the button are left alone too.
            return;
        }
        auto window = kelp::NewObject<kelp::Window>();
        window->SetContentPane(pane);
        window->SetPivot(0.5f, 0.5f);
        window->Center();
        window->MakeFullScreen();
        window->Show();
        updateWnd = window;
    }
    // Read back from the window so that an updateWnd assigned beforehand works as well as one
    // built above.
    uiPanel = updateWnd->contentPane();
    if (auto button = uiPanel ? uiPanel->GetChild("Btn_Save").As<kelp::GButton>() : nullptr) {
        // The handler holds a Ref instead of a bare this and checks it on each click, because the
        // button can outlive the view.
        engine::Ref<SkillEditorView> self(this);
        button->onClick.Add([self] {
            if (auto* view = self.Get()) view->OnBtnSave();
        });
    }
}

void SkillEditorView::OnDestroy() {
    if (auto* window = updateWnd.Get()) window->Dispose();
    updateWnd = nullptr;
}

void SkillEditorView::OnBtnSave() {
    engine::Debug::Log("保存按钮");
}

namespace sdk {

// Each grid has zHeight + 1 lines along x and xWidth + 1 along z, since the loops include the far
// edge. With xWidth 3, zHeight 2 and gridScale 2 that is 3 + 4 = 7 lines over an area of 6 by 4,
// and 14 lines for both heights.
std::vector<GridLine> MyTileMap::DrawGrid() {
    std::vector<GridLine> lines;
    if (isDrawGrid) {
        const float w = static_cast<float>(gridScale * xWidth);
        const float h = static_cast<float>(gridScale * zHeight);
        const engine::Color yellow{1, 0.92f, 0.016f, 1}, blue{0, 0, 1, 1};
        auto grid = [&](float y, engine::Color colour) {
            for (int row = 0; row <= zHeight; ++row) {
                const float z = static_cast<float>(row * gridScale);
                lines.push_back({{0, y, z}, {w, y, z}, colour});
            }
            for (int col = 0; col <= xWidth; ++col) {
                const float x = static_cast<float>(col * gridScale);
                lines.push_back({{x, y, 0}, {x, y, h}, colour});
            }
        };
        grid(flootHeight, yellow);
        grid(0, blue);
    }
    // This comparison runs even when the grid is not drawn. With the default fields, gridScale 1
    // differs from gridScaleOld 0, so the first pass already notifies.
    if (xWidth != xWidthOld || zHeight != zHeightOld || gridScale != gridScaleOld ||
        flootHeight != flootHeightOld) {
        if (_ontileMapChange) _ontileMapChange();
    }
    // Copied after the callback, so sizes that the listener itself changes count as seen and do
    // not notify again in the next pass.
    xWidthOld = xWidth;
    zHeightOld = zHeight;
    gridScaleOld = gridScale;
    flootHeightOld = flootHeight;
    return lines;
}

void MyTileMap::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("isDrawGrid", isDrawGrid);
    visitor.Field("isDrawTips", isDrawTips);
    visitor.Field("xWidth", xWidth);
    visitor.Field("zHeight", zHeight);
    visitor.Field("gridScale", gridScale);
    visitor.Field("flootHeight", flootHeight);
    visitor.Field("scVaule", scVaule);
}

} // namespace sdk

// With no snaper set the result is the origin, which a caller cannot tell from a snaper standing
// there.
engine::Vector3 NodeBehavior::PainterPosition() const {
    const engine::GameObject* s = snaper.Get();
    return s ? s->transform().position() : engine::Vector3::zero();
}

void EditorCopyMapConfig::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("场景名称", 场景名称);
    visitor.Field("单元格宽度", 单元格宽度);
    visitor.Field("地图格子行数", 地图格子行数);
    visitor.Field("地图格子列数", 地图格子列数);
    visitor.Field("纹理贴图的名称", 纹理贴图的名称);
    visitor.Field("地下城层数", 地下城层数);
}

} // namespace kx::battle
