// Every sound the duel and the mouse gestures ask for goes through these calls,
// which append it to the state's sound queue; the app plays the queue after
// each step and each input event (audio/cue_player.h), in the order asked.
#pragma once

#include "sim/duel_state.h"

// The twelve sound channels, one per cue.
enum SoundCue : int {
    CueAmbience = 0,
    CueSwing = 1,
    CueParry = 2,
    CueHit = 3,
    CueDuelStart = 4,
    CueMusic = 5,
    CuePlayerStrike = 6,   // + 1 for the CPU
    CueCpuStrike = 7,
    CuePlayerHurt = 8,     // + 1 for the CPU
    CueCpuHurt = 9,
    CuePlayerDeath = 10,   // + 1 for the CPU
    CueCpuDeath = 11,
};
constexpr int kSoundChannelCount = 12;
// The fighter cues: 6, 8 or 10 for the player, plus this for the CPU.
constexpr int kCpuCueOffset = 1;

void PlayDuelChannel(DuelState& g, int channel);
// cue 6, 8 or 10; the fighter's other voice cues are cut off first.
void PlayDuelFighterCue(DuelState& g, int cue, const Fighter& fighter);
// Every channel but the two loops falls silent.
void StopDuelOneShots(DuelState& g);
