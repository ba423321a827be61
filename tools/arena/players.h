// Scripted players for the arena. Each acts on the player's fighter only
// through the mouse entry points (motion, buttons, wheel), as a hand on a mouse
// would, after watching the state of the arena like someone at the screen.
#pragma once

#include <cstdint>
#include <random>

#include "sim/duel_state.h"

enum class PlayerKind : int {
    Idle,      // never touches the mouse
    Striker,   // walks up and strikes, never defends
    Masher,    // random motion, clicks and wheel
    Parrier,   // keeps its distance, parries or rolls away from each attack, answers with a head strike
    CpuLike,   // the CPU's own rule, mirrored, played through the mouse at a chosen level
    Count
};

const char* PlayerKindName(PlayerKind kind);

// A button held down by the script, released at a later step.
struct HeldButton {
    int button = 0;
    int64_t releaseStep = 0;
};

struct ScriptedPlayer {
    PlayerKind kind = PlayerKind::Idle;
    int level = 2;              // CpuLike: the CpuLevel row it plays by
    std::mt19937 rng;           // the script's own draws; never the game's generators
    int64_t step = 0;           // steps since the arena started
    int64_t busyUntil = 0;      // no new command before this step
    float decisionTimer = 0.5f; // CpuLike: seconds to its next decision
    bool holdParry = false;     // CpuLike: keeps turning the wheel until the next decision
    int64_t nextNotch = 0;
    int32_t seenCpuState = Idle;
    float seenCpuTime = 0;
    int64_t reactAt = -1;       // Parrier: step at which it answers the CPU's attack
    HeldButton held[3];
    int pendingSecond = 0;      // a second chord button to press next step
    int64_t secondAt = 0;
    float burstDx = 0, burstDy = 0;  // an evasion burst in progress
    int burstPackets = 0;
};

void ResetScript(ScriptedPlayer& p, PlayerKind kind, int level, uint32_t seed);
// Called before every simulation step of a duel, with the current tick time set.
void ScriptStep(ScriptedPlayer& p, DuelState& g, float dt);
// Releases whatever the script still holds (end of a duel).
void ScriptReleaseAll(ScriptedPlayer& p, DuelState& g);
