/*
 * Gathers frames and unscaled time until a second has passed, then publishes the average and
 * starts over.
 */
#include "platform/framework/DebugManager.h"

#include "platform/engine/Time.h"

namespace kx::framework {

void DebugManager::Update() {
    m_elapsed += engine::Time::unscaledDeltaTime();
    ++m_frames;
    if (m_elapsed < 1.0f) return;
    // Dividing by the real span corrects for overshoot: 61 frames in 1.02 seconds give about 59.8.
    m_fps = static_cast<float>(m_frames) / m_elapsed;
    m_elapsed = 0;
    m_frames = 0;
}

} // namespace kx::framework
