#pragma once
// Input settings and touches. Main thread only.
#include "platform/engine/Math.h"

#include <cstdint>

namespace kx::engine {

class Input {
public:
    // True by default.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // A touch of the screen at a point in screen pixels (the runner's touch key and --touch,
    // tests). Waits that watch for touches see it from their next check.
    static void InjectTouch(Vector2 position);
    // The number of touches since the engine started (or was reset).
    static uint64_t touchSerial();
    static Vector2 lastTouchPosition();
};

} // namespace kx::engine
