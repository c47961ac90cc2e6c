#pragma once
// Shows a scene object (model, effect) at a given size.
#include "platform/kelp/GObject.h"
#include "platform/kelp/GoWrapper.h"

namespace kx::kelp {

class GLoader3D : public GObject {
public:
    const char* kindName() const override { return "loader3d"; }

    engine::GameObject* wrapTarget() const { return m_wrapper.wrapTarget(); }
    // Shows `target` (replacing, not destroying, an earlier one) and sizes the loader to it.
    void SetWrapTarget(engine::GameObject* target, bool cloneMaterial, float width, float height);

    // Destroys the shown object too.
    void Dispose() override;

private:
    GoWrapper m_wrapper;
};

} // namespace kx::kelp
