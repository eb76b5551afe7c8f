// Small value types shared by every module: vectors, colours, rectangles, bounds.
#pragma once

#include <algorithm>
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
  // Exact comparison with no tolerance, so results of different calculations may differ in the
  // last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  /// Unit vector, or the zero vector for a (near) zero length.
  Vec2 normalized() const {
    float l = length();
    // The threshold avoids dividing by zero: {3, 4} has length 5 and gives {0.6, 0.8}, while {0,
    // 0} stays zero.
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    // The order of arguments sets the sign: x cross y, (1,0,0) and (0,1,0), gives (0,0,1), and
    // swapping them gives (0,0,-1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // t is not clamped: from 2 to 6, t = 0.25 gives 3 and t = 1.5 overshoots to 8.
  static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

/// Colour with float channels in 0..1 (tints of sprites and images).
struct Color {
  // The default is opaque white, which leaves a colour unchanged when multiplied by it; Color32
  // starts as transparent black instead.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

/// Colour with 8-bit channels (pixels).
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  static Color32 fromColor(Color c) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5, then 128, while 1.0
    // becomes 255.5 and is cut to 255.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
};

/// Integer rectangle, x/y of the lower-left (or top-left, by context) corner plus size.
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  // A negative size counts as empty too, not just zero.
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const RectI&) const = default;
};

/// Float rectangle.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // All four borders are inside, so two rectangles that share an edge both contain a point on it.
  // A negative w or h contains nothing.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

/// Axis-aligned box in world units.
struct Bounds {
  // min must not exceed max on any axis, or contains() is false for every point. A default box is
  // the single point at the origin, which it does contain.
  Vec3 min, max;
  constexpr Vec3 center() const { return (min + max) * 0.5f; }
  constexpr Vec3 size() const { return max - min; }
  /// Borders count as inside.
  constexpr bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

struct Vec2i {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2i&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this to get radians: 180 gives kPi, 90 about 1.5708.
constexpr float kDeg2Rad = kPi / 180.0f;

}  // namespace engine
