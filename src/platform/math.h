/*
 * Provides value types for vectors, rotations and colours, with the arithmetic that combines them.
 * Rotations are built from an axis or Euler angles, chained with Quat * Quat and applied with Quat
 * * Vec3. Angles are degrees at the interface and radians inside. The rotation formulas rely on
 * unit quaternions, which the caller restores with normalized() when rounding has built up.
 */
#pragma once
// Small vector, rotation and colour types shared by the engine and the game.
#include <algorithm>
#include <cmath>

namespace ov {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison without tolerance, as in the other types here; computed values that should
  // match may differ in the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    // A vector too short to have a usable direction gives zero instead of dividing by almost
    // nothing, so the result is not always of length 1.
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: right x up gives forward, and up x right gives its
// opposite.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped: lerp(10, 20, 1.5) gives 25. Pass t through clamp01() where overshoot is
// unwanted.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both tests and comes back as NaN.
constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Unit quaternion. Euler angles are degrees, applied Z, then X, then Y
// (roll, pitch, yaw), the usual order for a Y-up, Z-forward world.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // The axis may have any length except zero. A quaternion holds half the angle, so 90 degrees
  // about up gives (0, 0.7071, 0, 0.7071).
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, so this order is what makes roll come before pitch and yaw
    // last.
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
           angleAxis(zDeg, Vec3::forward());
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // a * b turns by b first and then by a; swapping the factors generally gives another rotation.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Equals q * v * inverse(q) for a unit quaternion, with fewer multiplications. For 90 degrees
  // about up and v = (0, 0, 1), t is (1.4142, 0, 0), the w term adds (1, 0, 0) and the last cross
  // product adds (0, 0, -1), giving (1, 0, 0).
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  // Negating the vector part inverts only a unit quaternion; other lengths would need a division
  // by the squared length.
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  // Compares components: q and -q are the same rotation but not equal here.
  constexpr bool operator==(const Quat&) const = default;
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // Degrees in 0..360, the inverse of euler().
  Vec3 eulerAngles() const;
};

// Returns angles that rebuild the same rotation, not always the ones given to euler(): pitch comes
// from asin and stays within 90 degrees of level, so euler(120, 0, 0) reads back as about (60,
// 180, 180).
inline Vec3 Quat::eulerAngles() const {
  // fmod keeps the sign, so negative angles need the extra turn: -30 becomes 330.
  auto wrap = [](float d) { d = std::fmod(d, 360.0f); return d < 0 ? d + 360.0f : d; };
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  // Holds up to a pitch of about 89.2 degrees. Nearer to vertical, both atan2 calls would work on
  // values close to zero.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis and only their
    // combination is known. Yaw takes all of it: euler(90, 50, 20) reads back as about (90, 30,
    // 0).
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels and does not weight them.
constexpr Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace ov
