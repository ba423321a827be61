// Attack timing: the move table, the durations of every timed action and the
// frame of an action on its 24-frame timeline.
#pragma once

#include <cstdint>

#include "sim/duel_state.h"

struct MoveSpec {
    float duration;           // s; becomes stateDuration
    int32_t swingSoundFrame;  // first frame at which the swing sound is requested
    int32_t firstActiveFrame; // first frame that can strike
    int32_t lastActiveFrame;  // last frame that can strike
    float minReach;           // smallest CPU x - player x at which it strikes
    float maxReach;           // largest such distance
};

constexpr int kActionFrames = 24;
extern const int32_t SpinThresholds[kActionFrames];  // ms ending each spin-strike frame

// Durations of the timed actions that are not attacks (s).
constexpr float kDuckDuration = 0.69f;
constexpr float kJumpDuration = 0.84f;
constexpr float kRollDuration = 0.68f;
constexpr float kStaggerDuration = 0.24f;
constexpr float kCollapseDuration = 0.55f;
constexpr float kTumbleDuration = 1.1f;
constexpr float kShoveDuration = 0.32f;

// The row of an attack state; any other value gives the SpinStrike row.
MoveSpec MoveSpecFor(int32_t state);
// The fighter's frame 0..23 in its current state.
int32_t ActionFrame(const Fighter& f);
