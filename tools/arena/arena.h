// The duel arena: whole duels without a window, the CPU at a chosen level
// against a scripted player, with every step checked against the duel's
// invariants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "players.h"
#include "sim/duel_state.h"
#include "sim/invariants.h"  // CheckInvariants, which every arena step runs

struct MatchSetup {
    int cpuLevel = 2;            // CpuLevel row 0..4
    PlayerKind player = PlayerKind::Idle;
    int playerLevel = 2;         // for the CPU-like player
    int duels = 10;
    uint32_t seed = 1;           // seeds ambientRng, cpuRng and the script
    float maxDuelSeconds = 300;  // a duel still running after this is counted unfinished and restarted
    bool playClosing = true;     // run each Result phase until the next duel may start
};

struct MatchResult {
    int wins = 0, losses = 0, draws = 0, unfinished = 0;
    double duelSeconds = 0;      // summed over finished duels
    // How each death came: index 0 the player's, 1 the CPU's.
    int byHeadStrike[2] = {0, 0};
    int bySpin[2] = {0, 0};
    int byDamage[2] = {0, 0};
    int64_t steps = 0;
    std::vector<std::string> broken;  // invariant failures (the first few)
    int brokenCount = 0;
};

MatchResult RunMatch(const MatchSetup& setup);
