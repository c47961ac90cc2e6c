/*
 * Gives callers plain value types that are copied freely and share no state. Short operations are
 * inline, longer ones are only declared. Rotation data typically goes from Euler angles to a
 * Quaternion, then with a translation and a scale through TRS into a Matrix4x4, which maps points
 * and directions. The == operators compare floats exactly, so computed scalars are better compared
 * with Mathf::Approximately.
 */
#pragma once
// Small value types of the scene graph: vectors, quaternions, matrices, colours, rectangles and
// scalar helpers. Angles are in degrees wherever a caller sees them.
#include <cmath>
#include <cstdint>

namespace kx::engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare it with a squared limit, such as
    // 25 for a length of 5.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    // The divisor is not checked: dividing by 0 gives infinities or NaN, so test it first, as
    // normalized() does.
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;

    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // t is clamped to [0, 1], so the result never runs past a or b.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // z defaults to 0, so two arguments give a point in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;

    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Not commutative: swapping a and b flips the sign. Cross(up, forward) is right.
    static Vector3 Cross(Vector3 a, Vector3 b);
    // Multiplies component by component, unlike Dot, which adds the products up.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Returns target itself once it is within reach, so repeated calls end exactly there. From (0,
    // 0, 0) to (10, 0, 0) with a step of 3, x goes 3, 6, 9, 10.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
};

// Rotation. Euler angles follow the usual game-engine convention: degrees, applied Z, then X,
// then Y (so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
struct Quaternion {
    // w starts at 1, so a default Quaternion is the identity and leaves vectors unchanged.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Flipping the vector part inverts a unit quaternion only; nothing here divides by the squared
    // length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Angle(Quaternion a, Quaternion b);

    // Angles in [0, 360) that rebuild this rotation through Euler().
    Vector3 eulerAngles() const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Compares components, so q and -q are unequal although they rotate alike; Angle gives 0 for
    // such a pair.
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

// Column-major affine/projective 4x4 matrix; m[column][row].
struct Matrix4x4 {
    // Each inner brace is a column, so the translation sits in m[3][0] to m[3][2]. TRS writes only
    // the upper three rows and relies on this default for the bottom one.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Leaves the translation out, as suits directions and offsets; use MultiplyPoint3x4 for
    // positions.
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine matrix (the bottom row is 0 0 0 1).
    Matrix4x4 inverseAffine() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

struct Color {
    // Alpha starts at 1, so a default Color is opaque black and equals black(), not clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha is blended like the other channels, with t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);

    friend constexpr bool operator==(Color a, Color b) = default;
};

// x and y are the minimum corner. Width and height are expected not to be negative: with a
// negative width xMax() lies below xMin() and Contains is false for every point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges belong to the rectangle and the maximum edges do not: (0, 0, 10, 10)
    // contains (0, 0) but not (10, 5). A point on the border of two adjoining rectangles thus
    // falls in just one.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely share an edge do not overlap.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, far too small to serve as a tolerance for ordinary values.
    static constexpr float Epsilon = 1.401298e-45f;

    // A NaN fails both comparisons and comes back unchanged, so Clamp does not filter it out.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Extrapolates outside [0, 1]: from 0 to 10 at t = 1.5 this gives 15, while Lerp stops at 10.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float DeltaAngle(float current, float target);
    static float SmoothStep(float from, float to, float t);
    static bool Approximately(float a, float b);
    // Zero counts as positive, so the result is 1 or -1 and never 0.
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    // Halves round to the even neighbour, as the managed runtime's Round does.
    static float Round(float v) { return std::nearbyint(v); }
    // A bare cast would cut 1.7 down to 1. The rounded value must fit an int, since casting one
    // out of range is undefined; the next two share that limit.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Goes down for negative values too: -1.5 gives -2, where a cast alone gives -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

} // namespace kx::engine
