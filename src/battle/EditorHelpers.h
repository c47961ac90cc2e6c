#pragma once
// Helpers of the battle and skill authoring tools: timeline path helpers, the skill-editor
// screen, the tile map's grid overlay with its painter node, the map-export settings and an
// empty marker. The running game does not call them. Main thread only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/content/Renderers.h"
#include "platform/kelp/GComponent.h"
#include "platform/kelp/Ref.h"
#include "platform/kelp/Window.h"
#include "src/battle/BattleData.h"

#include <functional>
#include <string>
#include <vector>

namespace kx::battle {

class SkillEditHelper {
public:
    static std::string ParamToAssetPath(const std::string& path);
    static std::string ParamToResourcePath(const std::string& path);
    static std::string NormalizePathFormat(std::string path);
    // Logs "查不到 资源文件，fileName = <name>" when no file is at the asset path; returns filePath.
    static std::string FindResPath(const std::string& filePath);
    static void CheckResPath(const SO_SkillInfo& skillInfo);
    static const char* FindFils(const std::string& /*dirpath*/, const std::string& /*fileName*/) {
        return nullptr;
    }
};

class SkillEditorView : public engine::Behaviour {
public:
    static inline const std::string editDataPath = "Assets/EditData/";
    static constexpr const char* kPackageName = "战斗界面";
    static constexpr const char* kComponentName = "技能编辑器";

    kelp::Ref<kelp::Window> updateWnd;
    kelp::Ref<kelp::GComponent> uiPanel;

    void Start() override;
    void OnDestroy() override;
    void OnBtnSave();
};

namespace sdk {

struct GridLine {
    engine::Vector3 from, to;
    engine::Color color;
};

class MyTileMap : public engine::Behaviour {
public:
    std::function<void()> _ontileMapChange;
    bool isDrawGrid = true;
    bool isDrawTips = false;
    int xWidth = 0, zHeight = 0, gridScale = 1;
    float flootHeight = 0;
    int xWidthOld = 0, zHeightOld = 0, gridScaleOld = 0;
    float flootHeightOld = 0;
    float scVaule = 0.5f;

    float xStart() const { return scVaule * static_cast<float>(gridScale); }
    float _moveDis() const { return scVaule * static_cast<float>(gridScale); }
    float zStart() const { return scVaule * static_cast<float>(gridScale); }
    int _xMax() const { return 2 * xWidth; }
    int _zMax() const { return 2 * zHeight; }

    void SetMapChangeListen(std::function<void()> listen) { _ontileMapChange = std::move(listen); }
    // The authoring view's grid pass: the lines drawn (none unless isDrawGrid), then the change
    // action when a size changed since the last pass.
    std::vector<GridLine> DrawGrid();

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace sdk

class NodeBehavior : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> snaper;
    int paintMask = 0;
    engine::Ref<engine::MeshRenderer> terrainMesh;
    int curGid = 0, curGridX = 0, curGridY = 0;

    engine::Vector3 PainterPosition() const;
};

class EditorCopyMapConfig : public engine::Behaviour {
public:
    std::string 场景名称 = "SceneName";
    float 单元格宽度 = 26;
    int 地图格子行数 = 4;
    int 地图格子列数 = 7;
    std::string 纹理贴图的名称 = "bg";
    int 地下城层数 = 0;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

class NodeEditRoot : public engine::Behaviour {};

} // namespace kx::battle
