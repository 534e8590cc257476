/*
 * Plain values for positions, colours and rotations, and the affine maps built from them. Defaults
 * are neutral: zero vectors, opaque white, no rotation, the identity map. Products of Quat and of
 * Affine apply the right-hand factor first, so a parent's transform is written to the left of its
 * child's.
 */
#pragma once
// Small value types of the UI space: points, colours, rotations and affine maps.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without a tolerance: results of different calculations may differ in the
    // last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 passes wherever a Vec3 is taken, with z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Channels are not clamped: 255 gives 1, and 510 would give 2.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
};

// Degrees to [0, 360).
float wrapDegrees(float deg);
// The signed difference b - a taken the shorter way, in (-180, 180].
float shortestDelta(float fromDeg, float toDeg);

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    Quat operator*(const Quat& o) const;
    // The conjugate, which equals the inverse only for unit quaternions such as fromEuler yields.
    Quat inverse() const { return {w, -x, -y, -z}; }
    // Rotation about z, then x, then y (angles in degrees).
    static Quat fromEuler(Vec3 deg);
    // The angles may differ from those given to fromEuler while meaning the same rotation: (100,
    // 0, 0) comes back as about (80, 180, 180).
    Vec3 toEuler() const;  // each angle in [0, 360)
};

// Linear 3x3 part and translation: p' = m * p + t.
struct Affine {
    // Indexed row first; column j is where the map sends axis j.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;
    Vec3 apply(Vec3 p) const;
    Vec3 applyLinear(Vec3 v) const;
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
    static Affine trs(Vec3 translation, Vec3 eulerDeg, Vec3 scale);
};

}  // namespace engine
