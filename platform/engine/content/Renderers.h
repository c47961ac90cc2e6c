#pragma once
// Renderer components: what a renderer would draw, kept as data (headless). Main thread only.
//   Renderer      sorting layer and order, the material (shared, or a per-object copy)
//   MeshRenderer  a mesh's renderer (skeletal animation draws through one)
//   LineRenderer  a polyline: positions, start and end width and colour, texture mode
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/content/Material.h"

#include <string_view>
#include <vector>

namespace kx::engine {

class Renderer : public Component {
public:
    int sortingOrder = 0;
    int sortingLayerID = 0;
    bool enabled = true;

    Material* sharedMaterial() const { return m_shared.Get(); }
    void SetSharedMaterial(Material* material);
    // The object's own copy of the shared material, made on first use; null without one.
    Material* material();

    void VisitFields(FieldVisitor& visitor) override;

private:
    Ref<Material> m_shared;
    Ref<Material> m_own;
};

class MeshRenderer : public Renderer {};

class LineRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with zero points or drops points at the end.
    void SetPositionCount(int count);
    // Ignored outside 0 .. positionCount() - 1.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The first min(count, positionCount()) points.
    void SetPositions(const Vector3* points, int count);
    const std::vector<Vector3>& positions() const { return m_positions; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::vector<Vector3> m_positions;
};

// Sorting layers by name: "Default" is 0, other names get the next id on first use.
int SortingLayerNameToID(std::string_view name);
// The animation-state hash of a name (32-bit FNV-1a, as a signed int).
int AnimatorStringToHash(std::string_view name);

// MeshRenderer and LineRenderer under those names; safe to call more than once.
void RegisterRendererComponents();

} // namespace kx::engine
