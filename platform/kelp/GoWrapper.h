#pragma once
// Shows a scene object inside the UI. The wrapped object belongs to the wrapper: disposing the
// wrapper destroys it.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace kx::kelp {

class GoWrapper {
public:
    GoWrapper() = default;
    explicit GoWrapper(engine::GameObject* target) { SetWrapTarget(target, false); }

    engine::GameObject* wrapTarget() const { return m_target.Get(); }
    // cloneMaterial: draw with copies of the object's materials (so the UI may change them).
    void SetWrapTarget(engine::GameObject* target, bool cloneMaterial);
    bool cloneMaterial() const { return m_cloneMaterial; }

    bool supportStencil() const { return m_supportStencil; }
    void SetSupportStencil(bool support) { m_supportStencil = support; }

    const engine::Vector3& position() const { return m_position; }
    void SetPosition(const engine::Vector3& position) { m_position = position; }
    const engine::Vector2& scale() const { return m_scale; }
    void SetScale(const engine::Vector2& scale) { m_scale = scale; }

    bool isDisposed() const { return m_disposed; }
    void Dispose();

private:
    engine::Ref<engine::GameObject> m_target;
    bool m_cloneMaterial = false;
    bool m_supportStencil = false;
    engine::Vector3 m_position;
    engine::Vector2 m_scale = engine::Vector2::one();
    bool m_disposed = false;
};

} // namespace kx::kelp
