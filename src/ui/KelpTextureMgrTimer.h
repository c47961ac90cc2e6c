#pragma once

#include "platform/engine/Behaviour.h"

namespace kx {

// Runs the texture cache's sweep every 10 seconds while cached textures remain, on its own
// "KelpTextureMgrTimer" object, which survives scene loads.
class KelpTextureMgrTimer : public engine::Behaviour {
public:
    static constexpr float kCheckInterval = 10;

    // Starts the sweep 10 seconds from now unless it is running.
    void StartCheckUnusedTexture();
    bool checking() const { return IsTaskRunning(m_task); }

private:
    engine::FrameTask CheckUnusedTexture(float delay);

    engine::TaskHandle m_task;
};

} // namespace kx
