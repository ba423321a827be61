// Fighter movement: arena limits and the gap between the fighters, walking,
// ducks, jumps and rolls with a roll's shove, the player's parry-or-walk choice,
// and a severed head's flight.
#pragma once

#include "sim/duel_state.h"

constexpr float kPlayerWalkSpeed = 205.0f;        // units/s
constexpr float kSplatteredWalkSpeed = 65.0f;     // units/s while splatTimer > 0
constexpr float kJumpPeakLift = 92.0f;            // units above the floor at the top of a jump

// The nearest x the fighter may stand on, given where the other fighter stands.
float ClampFighterX(const DuelState& g, const Fighter& f, float x);
// One step of walking toward targetX; enters Walk, or Idle once there.
void WalkToward(DuelState& g, Fighter& f, float targetX, float speed, float dt);
// Starts Duck, Jump or Roll (direction -1, 0, +1) if the fighter is free and clean.
void StartEvasion(DuelState& g, Fighter& f, FighterState state, int direction);
// Position, lift and roll contact of a Jump or Roll at its current stateTime.
void AdvanceJumpOrRoll(DuelState& g, Fighter& f);
// Position of a Shoved fighter at its current stateTime; ends the shove when due.
void AdvanceShove(DuelState& g, Fighter& f);
// The free player's step: parry while the wheel hold lasts, else walk to walkTargetX.
void MovePlayer(DuelState& g, float dt);
// One step of a severed head's flight, bounce and settling upright.
void AdvanceSeveredHead(Fighter& f, float dt);
