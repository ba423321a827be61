// Hit resolution: whether a swing strikes, and what the blow does to the
// defender (parry, broken guard, damage, splash, beheading, carafe, cheer,
// caption, voice). Both swings are tested before either outcome is applied.
#pragma once

#include <cstdint>

#include "sim/duel_state.h"

// The sounds one step's hits ask for; each plays at most once, after both outcomes.
struct StepSounds {
    bool swing = false;
    bool parry = false;
    bool impact = false;
};

constexpr float kCaptionSeconds = 0.42f;
constexpr int32_t kCheerMax = 100;

// The attack type (HeadStrike, BodyStrike, LegStrike, SpinStrike) that strikes
// the defender in this step, or 0. Spends the swing and requests its sound.
int32_t HitTest(DuelState& g, Fighter& attacker, const Fighter& defender, StepSounds& sounds);
// Applies a strike of `type` (0: nothing) to the defender; the attacker is the other fighter.
void ApplyHit(DuelState& g, StepSounds& sounds, int32_t type, Fighter& defender);
// The hit phase of a Duel step: both tests, both outcomes (on the CPU first),
// then the swing, clash and impact sounds in that order.
void ResolveHits(DuelState& g);
