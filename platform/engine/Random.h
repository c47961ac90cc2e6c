#pragma once
// Seedable global random numbers (xorshift128), main thread only.
#include "platform/engine/Math.h"

#include <cstdint>

namespace kx::engine {

class Random {
public:
    static void InitState(int32_t value);

    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

} // namespace kx::engine
