// The CPU opponent: five strengths and the decision rule that drives its fighter.
#pragma once

#include "app/game_state.h"

// One strength (menu levels 1..5 are rows 0..4).
struct CpuLevel {
    float reactionBase;    // s, shortest time between two decisions
    float reactionSpread;  // s, random extra time between decisions (uniform 0..spread)
    float evadeChance;     // evading a player attack that can still strike
    float attackChance;    // attacking when the player is within 104 units
    float parryChance;     // parrying when not attacking and the player is within 180 units
    float spinChance;      // an attack at 85 to 102 units is a spin strike
    float walkSpeed;       // units/s
};

constexpr int kCpuLevelCount = 5;
extern const CpuLevel CpuLevels[kCpuLevelCount];

// Once per Duel step, after the player has moved: the CPU's decision and walk.
void DriveCpu(GameState& g, float dt);
