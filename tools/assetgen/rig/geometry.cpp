// Small vector and easing helpers shared by the rig.
#include <cmath>

#include "rig/rig.h"

namespace rig {

// Vector, angle and easing arithmetic without shared state. Angles go in and out in degrees and
// become radians only around the trigonometric calls.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A zero vector yields the default Vec2 instead of a division by zero.
Vec2 Normalized(Vec2 v) {
    const float length = Length(v);
    return length > 0 ? v * (1.0f / length) : Vec2{};
}

Vec2 Dir(float degrees) {
    const float a = degrees * kDegreesToRadians;
    return {std::cos(a), std::sin(a)};
}

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) / kDegreesToRadians; }

Vec2 Rotate(Vec2 v, float degrees) {
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 RotateAbout(Vec2 p, Vec2 centre, float degrees) { return centre + Rotate(p - centre, degrees); }

// A quarter turn in the same sense as Rotate by 90: (1, 0) becomes (0, 1).
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

// `t` is not clamped, so Lerp(10, 20, 1.5) runs on to 25.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
float EaseIn(float t) {
    t = Clamp01(t);
    return t * t;
}
// Fast at first, then slowing: 0.25 gives 0.4375, where EaseIn gives 0.0625.
float EaseOut(float t) {
    t = Clamp01(t);
    return 1 - (1 - t) * (1 - t);
}

}  // namespace rig
