/*
 * Computes easing curves from ten "in" functions. Ease picks one by the enum's number and derives
 * the "out" and "in-out" forms by mirroring it.
 */
#include "platform/kelp/EaseType.h"

#include <cmath>
#include <numbers>

namespace kx::kelp {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float InOut(float t, float (*in)(float)) {
    // Plays the curve at half size, then its mirror image: Quad at 0.75 gives 1 - 0.5² / 2 =
    // 0.875.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float Power(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float Quad(float t) {
    return Power(t, 2);
}
float Cubic(float t) {
    return Power(t, 3);
}
float Quart(float t) {
    return Power(t, 4);
}
float Quint(float t) {
    return Power(t, 5);
}
float Sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Expo(float t) {
    // The power alone would give about 0.001 at 0, not 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float Circ(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float Back(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float Elastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float BounceOut(float t) {
    // Four parabolas of equal steepness, each shifted to its own low point.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
float Bounce(float t) {
    return 1 - BounceOut(1 - t);
}

using In = float (*)(float);
// The order must match the groups of three in EaseType.
constexpr In kIns[] = {Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce};

} // namespace

float Ease(EaseType type, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (type == EaseType::Linear) return t;
    // QuadOut is 5, so index 4: 4 / 3 = 1 picks Quad and 4 % 3 = 1 the "out" form.
    int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= kEaseTypeCount - 1) return t;
    In in = kIns[index / 3];
    switch (index % 3) {
    case 0:
        return in(t);
    case 1:
        return 1 - in(1 - t);
    default:
        return InOut(t, in);
    }
}

} // namespace kx::kelp
