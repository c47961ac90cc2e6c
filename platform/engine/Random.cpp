/*
 * Draws every number from one process-wide xorshift state, seeded from the system's random device
 * on first use. All functions consume the same sequence, so an extra draw changes the later
 * results until InitState sets the state again.
 */
#include "platform/engine/Random.h"

#include <random>

namespace kx::engine {

namespace {

struct Xorshift128 {
    uint32_t x, y, z, w;

    void Reset(uint32_t value) {
        x = value;
        // The + 1 keeps the four words from all being zero, a state that would yield zeros for
        // ever.
        y = x * 1812433253u + 1;
        z = y * 1812433253u + 1;
        w = z * 1812433253u + 1;
    }
    uint32_t Next() {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

Xorshift128& State() {
    static Xorshift128 state = [] {
        Xorshift128 s{};
        s.Reset(std::random_device{}());
        return s;
    }();
    return state;
}

} // namespace

void Random::InitState(int32_t value) {
    State().Reset(static_cast<uint32_t>(value));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits, since INT_MIN to INT_MAX spans 4294967295.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(State().Next() % span));
}

float Random::value() {
    return static_cast<float>(State().Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vector3 Random::insideUnitSphere() {
    // Redraws until the cube's point lies inside the sphere, which keeps the points evenly spread.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points close to the centre are redrawn, as their direction is too imprecise.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

} // namespace kx::engine
