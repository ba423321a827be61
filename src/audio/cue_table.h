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

// RCDATA ids of a channel's recordings: first + cue, then second + cue, third + cue, counted from
// channel 0 (the ambience) and channel 1 (the swing), the first with further recordings.
constexpr int kFirstRecordingBase = kResAmbience;
constexpr int kSecondRecordingBase = kResSwingB - 1;
constexpr int kThirdRecordingBase = kResSwingC - 1;
static_assert(kFirstRecordingBase + kSoundChannelCount - 1 == kResCpuDeathA && kSecondRecordingBase + kSoundChannelCount - 1 == kResCpuDeathB &&
                  kThirdRecordingBase + kSoundChannelCount - 1 == kResCpuDeathC,
              "the resource script numbers each round of recordings in channel order");

inline bool IsLoopChannel(int channel) { return kCueTable[channel].loop; }
