/*
 * Provides the plain value types and scalar helpers for geometry and colour. Vec3 carries the axis
 * convention (x right, y up, z forward) that Quat builds on for its Euler angles and look
 * rotation. Quat multiplies vectors to rotate them and other quaternions to chain rotations, and
 * several of its methods hold only for unit length. The interpolation helpers do not clamp t, so
 * values outside 0 to 1 extrapolate.
 */
#pragma once
// Small vector, rotation and colour types. Rotations are unit quaternions; Euler angles are in
// degrees, applied as roll (z), then pitch (x), then yaw (y), the usual order for y-up scenes.
#include <algorithm>
#include <cmath>

namespace Ember {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // Too short a vector gives exactly zero instead of a division by almost nothing.
    return l > 1e-5f ? *this / l : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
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
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // Vectors no longer than 1e-5 become exactly zero. Quat::LookRotation relies on this when it
  // compares SqrLength() with 0 to detect a missing direction.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-5f ? *this / l : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. In this axis convention Right x Up =
  // Forward and Up x Forward = Right.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// w starts at 0, so a position that should pick up a matrix's translation needs w set to 1
// explicitly.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Quat {
  // The defaults make the identity rotation, not an all-zero quaternion.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // A quaternion holds half the angle, because rotating a vector applies it on both sides. 90
    // degrees about up gives (0, 0.7071, 0, 0.7071).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Roll about z, then pitch about x, then yaw about y.
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first. Euler(0, 90, 0) turns Forward into Right.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // Degrees in [0, 360), the inverse of Euler for rotations away from the pitch singularity.
  Vec3 EulerAngles() const {
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN, so the pitch is pinned
    // to plus or minus 90 degrees.
    float pitch = std::abs(sinPitch) >= 1.0f ? std::copysign(kPi / 2, sinPitch) : std::asin(sinPitch);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float rad) {
      float d = std::fmod(rad * kRad2Deg, 360.0f);
      // Negative angles move up a full turn, so a pitch of -30 comes back as 330.
      return d < 0 ? d + 360.0f : d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
  }
  // Chains rotations: (a * b) * v rotates v by b first, then by a. The product depends on the
  // order.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v by a unit quaternion using two cross products, as v + 2w(u x v) + 2u x (u x v). Any
  // other length would distort the result.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // Negating the vector part gives the inverse just for unit length, since there is no division by
  // the squared length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion has no direction to keep, so it falls back to no rotation.
    return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Identity();
  }
  // Rotation whose forward (+z) looks along forward, with up as close to the given up as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap at 1
    // keeps rounding from taking acos out of its domain.
    float d = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    // The dot product is the cosine of half the angle, so the result lies between 0 and 180.
    // Identity against a 90 degree turn gives 0.7071, then 45, then 90.
    return 2.0f * std::acos(d) * kRad2Deg;
  }
};

struct Color {
  // A default colour is opaque white.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Alpha is blended like the other channels, with no premultiplying: White to Clear at 0.5 gives
  // 0.5 in all four.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Expects lo <= hi; if they are swapped the result is hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute, not relative. Near 1000 neighbouring floats are about 6e-5 apart, so
// the default eps accepts equal values alone.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::abs(a - b) <= eps; }

}  // namespace Ember
