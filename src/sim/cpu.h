// The CPU opponent: walks to its preferred distance between decisions; at each
// decision, spaced by a random reaction time, it may evade a dangerous player
// attack, attack, parry or stand. All its draws come from cpuRng.
#pragma once

#include "sim/duel_state.h"

// One menu level of the CPU's strength (fields in this order).
struct CpuLevel {
    float reactionBase;    // shortest time between two decisions, s
    float reactionSpread;  // random extra time between decisions, s
    float evadeChance;     // chance to evade a player attack that can still strike
    float attackChance;    // chance to attack when the player is within 104 units
    float parryChance;     // chance to parry when not attacking and the player is within 180 units
    float spinChance;      // chance that an attack at 85 to 102 units is a spin strike
    float walkSpeed;       // units/s
};

constexpr int kCpuLevelCount = 5;
extern const CpuLevel kCpuLevels[kCpuLevelCount];  // menu level 1 is row 0

// The row of the selected level (cpuLevelIndex, kept inside the table).
const CpuLevel& SelectedCpuLevel(const DuelState& g);
// One Duel step of the CPU, after the player has moved.
void DriveCpu(DuelState& g, float dt);
// One decision (the timer has run out and the CPU is free and clean).
void CpuDecide(DuelState& g);
