// Small facts about a fighter that every part of the duel asks: is it free to
// act, which way does it face, who is its opponent, and the one way a state
// changes.
#pragma once

#include "sim/duel_state.h"

// Free fighters may take a new command.
inline bool IsFree(const Fighter& f) { return f.state == Idle || f.state == Walk || f.state == Parry; }

inline bool IsAttack(int32_t state) {
    return state == HeadStrike || state == BodyStrike || state == LegStrike || state == SpinStrike;
}

inline bool IsPlayer(const DuelState& g, const Fighter& f) { return &f == &g.player; }

// +1 for the player (always on the left, facing right), -1 for the CPU.
inline float FacingSign(const DuelState& g, const Fighter& f) { return IsPlayer(g, f) ? 1.0f : -1.0f; }

inline Fighter& Opponent(DuelState& g, const Fighter& f) { return IsPlayer(g, f) ? g.cpu : g.player; }
inline const Fighter& Opponent(const DuelState& g, const Fighter& f) { return IsPlayer(g, f) ? g.cpu : g.player; }

// Every state change starts the new state's clock afresh, spends the old swing
// and puts the fighter back on the floor. Idle, Walk and Parry take duration 0.
inline void EnterState(Fighter& f, FighterState state, float duration = 0.0f) {
    f.state = state;
    f.stateTime = 0.0f;
    f.stateDuration = duration;
    f.lift = 0.0f;
    f.hitLanded = false;
    f.swingSounded = false;
}

// A fighter's splatTimer counts down from 2 s after the drop hit its face.
inline bool IsSplattered(const Fighter& f) { return f.splatTimer > 0.0f; }
