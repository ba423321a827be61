// The scenery clocks of the arena: the lightning flash, the flying creature's
// crossings and the cheering woman's visits at the terrace edge.
#pragma once

#include <cmath>

#include "sim/duel_state.h"

constexpr float kFlyerCrossingSeconds = 8.5f;
constexpr float kFlashSeconds = 0.32f;       // a flash shows while 0 <= flashTimer < this
constexpr float kCheerVisitSeconds = 4.8f;   // the woman stands at the edge while 0 <= cheerTimer < this
// The waits between two appearances, base + spread x a uniform draw.
constexpr float kFlashWaitBase = 13.0f;      // next flash 13 to 29 s later
constexpr float kFlashWaitSpread = 16.0f;
constexpr float kFlyerWaitBase = 12.0f;      // next crossing after 12 to 25 s
constexpr float kFlyerWaitSpread = 13.0f;
constexpr float kCheerWaitBase = 6.0f;       // next visit after 6 to 14 s
constexpr float kCheerWaitSpread = 8.0f;

// The five-digit pi the creature's arc and a ducking head's dip were tuned with
// (the drop's course and every recorded duel follow from it, so it stays).
constexpr float kFlightPi = 3.14159f;

// The creature's x at crossing progress s in [0,1] (from -80 to 1040).
inline float FlyerX(float s) { return s * 1120.0f - 80.0f; }
// The creature's flight height at crossing progress r and crossing time t.
inline float FlyerY(float r, float t) {
    return 132.0f - 21.0f * std::sin(kFlightPi * r) + 3.0f * std::sin(2.7f * t);
}

// Splash ages, lightning and the creature: every step of the Duel and Result phases.
void StepScenery(DuelState& g, float dt);
// The cheering woman's cycle: Duel steps only.
void StepCheeringWoman(DuelState& g, float dt);
