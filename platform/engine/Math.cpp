/*
 * Holds the longer bodies of the math types, many of which need trigonometry, clamping or a guard
 * against division by zero. Rotations are built by AngleAxis, combined by the quaternion product
 * and applied to vectors by the operator that TRS uses for its three axes. The quaternion code
 * expects unit length and does not renormalise its products.
 */
#include "platform/engine/Math.h"

#include <algorithm>

namespace kx::engine {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 give the zero vector instead of a division by almost nothing; (3, 4) has
    // length 5 and gives (0.6, 0.8).
    return m > 1e-5f ? *this / m : zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The test for 0 matters when maxDistanceDelta is negative: the first test then fails and d /
    // dist would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0) return target;
    return current + d / dist * maxDistanceDelta;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about up gives about (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos out
    // of its domain.
    float dot = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    // Angles below roughly 0.16 degrees come back as exactly 0.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    // In this order m12 is -sin(x); the clamp keeps asin defined when rounding goes slightly past
    // 1.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Within about 0.8 degrees of x = 90 or -90, cos(x) nearly vanishes and y and z turn about the
    // same axis. The other branch therefore sets z to 0 and puts the whole turn into y.
    if (std::abs(sx) < 0.9999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto wrap = [](float radians) {
        float d = radians * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself, which would leave the [0, 360)
        // range.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// a * b applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    // Same result as q * v * Inverse(q) for a unit q, with two cross products. For 90 degrees
    // about up and v = (0, 0, 1), t is (1.414, 0, 0) and the sum is (1, 0, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    // Each column is the image of one scaled axis, so a point is scaled, then rotated, then
    // translated.
    Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z;
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    // The bottom row is ignored, so there is no perspective divide.
    return MultiplyVector(p) + Vector3{m[3][0], m[3][1], m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::inverseAffine() const {
    // a(r, c) reads row r, column c of the 3x3 part.
    auto a = [this](int r, int c) { return m[c][r]; };
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    Matrix4x4 inv;
    // A zero scale on one axis cannot be inverted; the result then maps every point to the origin.
    // The determinant is a volume, so a uniform scale of 1e-5 (1e-15) also counts as zero.
    if (std::abs(det) < 1e-12f) {
        for (auto& col : inv.m)
            for (float& v : col)
                v = 0;
        inv.m[3][3] = 1;
        return inv;
    }
    float k = 1.0f / det;
    // inverse(r, c) = cofactor(c, r) / det
    auto set = [&inv](int r, int c, float v) { inv.m[c][r] = v; };
    set(0, 0, c00 * k);
    set(1, 0, c01 * k);
    set(2, 0, c02 * k);
    set(0, 1, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k);
    set(1, 1, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k);
    set(2, 1, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k);
    set(0, 2, (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k);
    set(1, 2, (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k);
    set(2, 2, (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k);
    // Undoing p * A + t needs the translation in inverted space: scale 2 with offset 6 gives scale
    // 0.5 with offset -3.
    Vector3 t = inv.MultiplyVector({m[3][0], m[3][1], m[3][2]});
    inv.m[3][0] = -t.x, inv.m[3][1] = -t.y, inv.m[3][2] = -t.z;
    return inv;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Filled apart from the operands, so m = m * m works; the product applies b first.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k][row] * b.m[c][k];
            r.m[c][row] = sum;
        }
    return r;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Mathf::InverseLerp(float a, float b, float v) {
    // Also works for a > b: InverseLerp(10, 0, 7) is -3 / -10 = 0.3.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The length
    // must not be 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    // With length 3, t = 4 stays 4 in the range of 6 and gives 3 - 1 = 2, on the way back down.
    return length - std::abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340 - 360 = -20.
    return d > 180.0f ? d - 360.0f : d;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1 - t);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 1 at a million. The Epsilon floor is needed
    // for 0 and 0, where a strict < against 0 would fail.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

} // namespace kx::engine
