#pragma once
// Frame-rate meter of the development build (the facade's "DebugManager"): frames counted over
// each full second of real frame time.
#include "platform/engine/Behaviour.h"

#include <string_view>

namespace kx::framework {

class DebugManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "DebugManager";

    // Frames per second over the last full second; 0 until one has passed.
    float fps() const { return m_fps; }

protected:
    void Update() override;

private:
    float m_fps = 0;
    float m_elapsed = 0;
    int m_frames = 0;
};

} // namespace kx::framework
