// One fixed simulation step, the scenery timers and the flying creature's drop.
#pragma once

#include "sim/duel_state.h"

constexpr float kStepSeconds = 1.0f / 120.0f;
constexpr float kAmbientWrap = 3600.0f;        // the ambient clock wraps into an hour
constexpr float kSplatteredSeconds = 2.0f;     // a face hit by the drop stays splattered this long
constexpr float kSplatLifetime = 5.0f;         // s a splat lies on the floor

// Advances the whole game by dt (the clock always passes 1/120 s).
void StepSimulation(DuelState& g, float dt);
// y of a fighter's face in arena units: 256 - lift, lower while ducking or rolling.
float HeadMarkY(const Fighter& f);
// The drop and the splat for one step; old x values are the fighters' at the start of the step.
void StepFlyer(DuelState& g, float dt, float oldPlayerX, float oldCpuX);
