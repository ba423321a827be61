// Canvas units and the small arithmetic every part of the picture shares.
// The arena is 960 by 540 units (y down); the scene is drawn on a 1920 by 1080
// design canvas, two canvas units per arena unit.
#pragma once

#include <algorithm>

constexpr float kArenaToCanvas = 2.0f;
constexpr float kCanvasWidth = 1920.0f;
constexpr float kCanvasHeight = 1080.0f;

constexpr float kPi = 3.14159265358979f;

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
