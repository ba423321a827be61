// What each of the twelve sound channels is: an endless loop or a one-shot,
// and whether it has the two further recordings that take turns with its first.
#pragma once

#include <iterator>

#include "shared/resource_ids.h"
#include "sim/cues.h"

struct CueInfo {
    bool loop;      // ambience and music repeat until reset
    bool variants;  // has a second and a third recording besides its first
};

constexpr CueInfo kCueTable[] = {
    {true, false},   // 0 ambience
    {false, true},   // 1 sword swing
    {false, true},   // 2 parry
    {false, false},  // 3 hit
    {false, false},  // 4 duel start
    {true, false},   // 5 music
    {false, true},   // 6 player's strike start
    {false, true},   // 7 CPU's strike start
    {false, true},   // 8 player hurt
    {false, true},   // 9 CPU hurt
    {false, true},   // 10 player death
    {false, true},   // 11 CPU death
};
static_assert(std::size(kCueTable) == kSoundChannelCount, "one row per sound channel");

// RCDATA ids of a channel's recordings: first + cue, then second + cue, third + cue. The resource
// script numbers each round of recordings in channel order.
constexpr int kFirstRecordingBase = kResAmbience - CueAmbience;
constexpr int kSecondRecordingBase = kResSwingB - CueSwing;
constexpr int kThirdRecordingBase = kResSwingC - CueSwing;
static_assert(kFirstRecordingBase + CueCpuDeath == kResCpuDeathA &&
                  kSecondRecordingBase + CueCpuDeath == kResCpuDeathB &&
                  kThirdRecordingBase + CueCpuDeath == kResCpuDeathC,
              "each round of recordings runs in channel order");

inline bool IsLoopChannel(int channel) { return kCueTable[channel].loop; }
