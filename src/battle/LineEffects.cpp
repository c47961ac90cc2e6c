/*
 * Builds two kinds of curved line and hands their points to the LineRenderer on the same object.
 * Awake caches the renderer, and Update rebuilds the whole curve each frame unless the time scale
 * is zero, in which case the last curve stays as it was. Both Rebuild methods pick two end points
 * and a raised middle control point, sample the curve into _linePosList and pass it to Draw.
 * Enabling and disabling both clear the line, and BeizerLine also scrolls its texture.
 */
#include "src/battle/LineEffects.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kx::battle {

using engine::Vector3;

// The three weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so with both ends at
// height 0 and p1 at 10 the curve peaks at 5: it bends towards p1 without reaching it.
Vector3 BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

// With segments 4 the samples lie at t = 0.25, 0.5, 0.75 and 1. Zero or fewer segments leave out
// empty.
void BezierCurve(Vector3 p0, Vector3 p1, Vector3 p2, int segments, std::vector<Vector3>& out) {
    out.clear();
    for (int i = 1; i <= segments; ++i)
        out.push_back(BezierPoint(p0, p1, p2, static_cast<float>(i) / static_cast<float>(segments)));
}

namespace {

void Draw(engine::LineRenderer* renderer, const std::vector<Vector3>& points) {
    if (!renderer) return;
    renderer->SetPositionCount(static_cast<int>(points.size()));
    renderer->SetPositions(points.data(), static_cast<int>(points.size()));
}

} // namespace

void UVChainLightning::Awake() {
    _lineRender = gameObject()->GetComponent<engine::LineRenderer>();
    _linePosList.clear();
}

// Runs on enable as well as on disable, so target and start must be assigned after the object is
// enabled. The fixed points and offsets are kept.
void UVChainLightning::Clear() {
    target = nullptr;
    start = nullptr;
    _linePosList.clear();
    midPos = Vector3::zero();
    if (auto* renderer = _lineRender.Get()) renderer->SetPositionCount(0);
}

void UVChainLightning::Update() {
    if (engine::Time::timeScale() == 0) return;
    Rebuild();
}

void UVChainLightning::Rebuild() {
    const Vector3 up(0, 1, 0);
    // The vertical and free offsets apply just to a followed transform; the fallback mEndPos is
    // used exactly as given. The start point below follows the same rule.
    const Vector3 end = target ? target->position() + up * yOffset_End + mOffsetEndPos : mEndPos;
    const Vector3 from = start ? start->position() + up * yOffset_Start + mOffsetStartPos : mStartPos;
    // The control height grows with both ends: heights 2 and 3 give 15, and the middle of the
    // curve then lies at 0.5 + 7.5 + 0.75 = 8.75.
    midPos = Vector3((from.x + end.x) / 2, end.y + from.y + 10, (from.z + end.z) / 2);
    BezierCurve(from, midPos, end, kSegments, _linePosList);
    Draw(_lineRender.Get(), _linePosList);
}

void UVChainLightning::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("detail", detail);
    visitor.Field("displacement", displacement);
    visitor.Field("target", target);
    visitor.Field("start", start);
    visitor.Field("mStartPos", mStartPos);
    visitor.Field("mEndPos", mEndPos);
    visitor.Field("yOffset_End", yOffset_End);
    visitor.Field("yOffset_Start", yOffset_Start);
    visitor.Field("mOffsetEndPos", mOffsetEndPos);
    visitor.Field("mOffsetStartPos", mOffsetStartPos);
}

void BeizerLine::Awake() {
    _lineRender = gameObject()->GetComponent<engine::LineRenderer>();
    _linePosList.clear();
}

void BeizerLine::Clear() {
    _linePosList.clear();
    midPos = Vector3::zero();
    if (auto* renderer = _lineRender.Get()) renderer->SetPositionCount(0);
}

void BeizerLine::Update() {
    if (engine::Time::timeScale() == 0) return;
    Rebuild(engine::Time::deltaTime());
}

void BeizerLine::Rebuild(float frameTime) {
    // The clamped value is written back to the field and stays within 1 to 100, which also keeps
    // the division in BezierCurve away from zero.
    if (_detail > 100) _detail = 100;
    if (_detail < 2) _detail = 1;
    midPos = Vector3((_StartPos.x + _EndPos.x) / 2, _hight, (_StartPos.z + _EndPos.z) / 2);
    BezierCurve(_StartPos, midPos, _EndPos, _detail, _linePosList);
    engine::LineRenderer* renderer = _lineRender.Get();
    Draw(renderer, _linePosList);
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    if (offsetXSpeed != 0) {
        meshOffsetVec.x += frameTime * offsetXSpeed;
        // Past 1 or -1 the offset keeps moving until the timer exceeds loopDelay, then restarts at
        // 0. With speed 3, frames of 0.1 and loopDelay 0.25, it runs 0.3, 0.6, 0.9, 1.2, 1.5 and
        // restarts on the next frame, when the timer reaches 0.3.
        if (meshOffsetVec.x > 1 || meshOffsetVec.x < -1) {
            curMaxOffsetXTime += frameTime;
            if (curMaxOffsetXTime > loopDelay) {
                curMaxOffsetXTime = 0;
                meshOffsetVec.x = 0;
            }
        }
    }
    // Y has its own timer, so the two axes can restart at different moments.
    if (offsetYSpeed != 0) {
        meshOffsetVec.y += frameTime * offsetYSpeed;
        if (meshOffsetVec.y > 1 || meshOffsetVec.y < -1) {
            curMaxOffsetYTime += frameTime;
            if (curMaxOffsetYTime > loopDelay) {
                curMaxOffsetYTime = 0;
                meshOffsetVec.y = 0;
            }
        }
    }
    material->SetTextureOffset("_MainTex", {meshOffsetVec.x, meshOffsetVec.y});
}

void BeizerLine::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("_detail", _detail);
    visitor.Field("_uvSpeed", _uvSpeed);
    visitor.Field("_StartPos", _StartPos);
    visitor.Field("_EndPos", _EndPos);
    visitor.Field("_hight", _hight);
    visitor.Field("offsetXSpeed", offsetXSpeed);
    visitor.Field("offsetYSpeed", offsetYSpeed);
    visitor.Field("loopDelay", loopDelay);
}

} // namespace kx::battle
