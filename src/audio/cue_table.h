// What each of the twelve sound channels is: an endless loop or a one-shot,
// and whether it has the two further recordings that take turns with its first.
#pragma once

#include <iterator>

#include "sim/cues.h"

struct CueInfo {
    bool loop;      // ambience and music repeat until reset
    bool variants;  // has recordings 301 + cue and 401 + cue besides 201 + cue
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

// RCDATA ids of a channel's recordings: first + cue, then second + cue, third + cue.
constexpr int kFirstRecordingBase = 201;
constexpr int kSecondRecordingBase = 301;
constexpr int kThirdRecordingBase = 401;

inline bool IsLoopChannel(int channel) { return kCueTable[channel].loop; }
