#pragma once
// Curved line effects drawn with the object's LineRenderer, rebuilt every frame (unless time is
// stopped) as a quadratic Bézier curve B(t) = (1-t)² P0 + 2(1-t)t P1 + t² P2 sampled at
// t = i / n for i = 1 .. n (the start point itself is not drawn, the end point is).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/content/Renderers.h"

#include <vector>

namespace kx::battle {

engine::Vector3 BezierPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
// The n points B(i / n), i = 1 .. n, into `out` (replaced).
void BezierCurve(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, int segments,
                 std::vector<engine::Vector3>& out);

// A lightning chain between two objects (or two fixed points).
class UVChainLightning : public engine::Behaviour {
public:
    static constexpr int kSegments = 100;

    float detail = 1;
    float displacement = 15;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> start;
    engine::Vector3 mStartPos, mEndPos;
    float yOffset_End = 0, yOffset_Start = 0;
    engine::Vector3 mOffsetEndPos, mOffsetStartPos;
    engine::Ref<engine::LineRenderer> _lineRender;
    std::vector<engine::Vector3> _linePosList;
    engine::Vector3 midPos;

    void Awake() override;
    void OnEnable() override { Clear(); }
    void OnDisable() override { Clear(); }
    void OnDestroy() override { _linePosList.clear(); }
    void Update() override;
    // One rebuild of the curve (what Update does when time runs).
    void Rebuild();
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void Clear();
};

// An arc between two points at an absolute height, its texture scrolling.
class BeizerLine : public engine::Behaviour {
public:
    int _detail = 50;
    float _uvSpeed = 15;
    engine::Vector3 _StartPos, _EndPos;
    float _hight = 10;
    engine::Ref<engine::LineRenderer> _lineRender;
    std::vector<engine::Vector3> _linePosList;
    engine::Vector3 midPos;
    engine::Vector3 meshOffsetVec;
    float offsetXSpeed = 0, offsetYSpeed = 0;
    float loopDelay = 0;
    float curMaxOffsetXTime = 0, curMaxOffsetYTime = 0;

    void Awake() override;
    void OnEnable() override { Clear(); }
    void OnDisable() override { Clear(); }
    void OnDestroy() override { _linePosList.clear(); }
    void Update() override;
    void Rebuild(float frameTime);
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void Clear();
};

} // namespace kx::battle
