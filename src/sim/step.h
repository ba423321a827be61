// One fixed simulation step, the scenery timers and the flying creature's drop.
#pragma once

#include "app/game_state.h"

constexpr float kStepSeconds = 1.0f / 120.0f;

// Advances the whole game by dt (the clock always passes 1/120 s).
void StepSimulation(GameState& g, float dt);
// y of a fighter's face in arena units: 256 - lift, lower while ducking or rolling.
float HeadMarkY(const Fighter& f);
// The drop and the splat for one step; old x values are the fighters' at the start of the step.
void StepFlyer(GameState& g, float dt, float oldPlayerX, float oldCpuX);
