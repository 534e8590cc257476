/*
 * Converts between Euler angles in degrees, quaternions and affine maps, and composes and inverts
 * those maps. Angles enter through fromEuler, trs expands the quaternion into a matrix with the
 * scale folded in, and toEuler reads angles back. They share one order, z then x then y, so it
 * cannot change in one place alone.
 */
#include "engine/math.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg = kPi / 180.0f;

// The axis must have unit length. A quaternion holds half the angle: 90 degrees about z gives w =
// z = 0.7071.
Quat axisAngle(float ax, float ay, float az, float deg) {
    float h = deg * kDeg * 0.5f, s = std::sin(h);
    return {std::cos(h), ax * s, ay * s, az * s};
}
}  // namespace

float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -1e-9 becomes exactly 360 when 360 is added, so it is
    // brought back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float shortestDelta(float fromDeg, float toDeg) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = wrapDegrees(toDeg - fromDeg);
    return d > 180.0f ? d - 360.0f : d;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Quat Quat::fromEuler(Vec3 deg) {
    // Applied to a vector: first z, then x, then y.
    return axisAngle(0, 1, 0, deg.y) * axisAngle(1, 0, 0, deg.x) * axisAngle(0, 0, 1, deg.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler for R = Ry * Rx * Rz.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // With x within about 0.8 degrees of 90 either way, y and z turn about nearly the same
        // axis, so y takes the whole turn.
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    return {wrapDegrees(ex / kDeg), wrapDegrees(ey / kDeg), wrapDegrees(ez / kDeg)};
}

Vec3 Affine::applyLinear(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::apply(Vec3 p) const { return applyLinear(p) + t; }

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The right-hand map runs first, so its translation passes through this whole map.
    r.t = apply(o.t);
    return r;
}

Affine Affine::inverse() const {
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Affine r;
    // For a trs map the determinant is the product of the scales: a zero on any axis, z included,
    // lands here.
    if (std::fabs(det) < 1e-12f) {
        // A collapsed node (scale 0) maps nothing back; answer with the origin.
        r.m[0][0] = r.m[1][1] = r.m[2][2] = 0;
        r.t = {};
        return r;
    }
    float inv = 1.0f / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // Solving p' = m * p + t for p gives -(inverse m * t) as the translation.
    Vec3 nt = r.applyLinear(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

Affine Affine::trs(Vec3 translation, Vec3 eulerDeg, Vec3 scale) {
    Quat q = Quat::fromEuler(eulerDeg);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                     {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                     {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    Affine a;
    // Scaling column j applies the scale before the rotation; the column's length is then the
    // scale's size, which Node::setParent measures.
    float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * s[j];
    a.t = translation;
    return a;
}

}  // namespace engine
