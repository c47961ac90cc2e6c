/*
 * Keeps what renderers would draw as plain data and passes the stored fields to a FieldVisitor,
 * with LineRenderer letting the base class go first. Layer names and animation-state names are
 * turned into ints by two free functions. RegisterRendererComponents must run before a template
 * names these components, since CheckTemplateTypes refuses unregistered types.
 */
#include "platform/engine/content/Renderers.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kx::engine {

void Renderer::SetSharedMaterial(Material* material) {
    m_shared = material;
    // Without this, material() would go on returning the copy of the previous shared material.
    m_own = nullptr;
}

Material* Renderer::material() {
    // A destroyed copy reads as null here, so the next call makes a new one from the shared
    // material.
    if (Material* own = m_own.Get()) return own;
    Material* shared = m_shared.Get();
    if (!shared) return nullptr;
    m_own = Material::Create(*shared);
    return m_own.Get();
}

void Renderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("enabled", enabled);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("sortingLayerID", sortingLayerID);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0; cast directly to size_t it would ask for a huge vector.
    m_positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    m_positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
    // The line never grows here: with 3 positions and a count of 5, three are copied. A negative
    // count copies nothing.
    const int n = std::min(count, positionCount());
    for (int i = 0; i < n; ++i)
        m_positions[static_cast<std::size_t>(i)] = points[i];
}

void LineRenderer::VisitFields(FieldVisitor& visitor) {
    Renderer::VisitFields(visitor);
    visitor.Field("startWidth", startWidth);
    visitor.Field("endWidth", endWidth);
    visitor.Field("startColor", startColor);
    visitor.Field("endColor", endColor);
    visitor.Field("useWorldSpace", useWorldSpace);
    visitor.Field("positions", m_positions);
}

int SortingLayerNameToID(std::string_view name) {
    // An id is the name's index in this list, so entries must not be removed or reordered. The
    // first new name gets 1, the second 2.
    static std::vector<std::string> layers{"Default"};
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    layers.emplace_back(name);
    return static_cast<int>(layers.size() - 1);
}

int AnimatorStringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 0x7F from being sign-extended into the upper bits. "a" hashes
        // to 0xE40C292C, returned as -468965076.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void RegisterRendererComponents() {
    if (!ComponentRegistry::IsRegistered("MeshRenderer"))
        ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    if (!ComponentRegistry::IsRegistered("LineRenderer"))
        ComponentRegistry::Register<LineRenderer>("LineRenderer");
}

} // namespace kx::engine
