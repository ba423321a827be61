// Every sound the duel and the mouse control ask for goes through these two
// calls, which hand it to the sound module. Tools and tests may listen in to
// follow which channels were asked for and in what order.
#pragma once

#include "app/game_state.h"

// channel: the cue's channel (for a fighter cue, cue + 1 for the CPU);
// fighterCue: it came through PlayFighterCue (which first silences that fighter's voice).
using CueListener = void (*)(void* context, int channel, bool fighterCue);
void SetCueListener(CueListener listener, void* context);

void PlayDuelChannel(GameState& g, int channel);
void PlayDuelFighterCue(GameState& g, int cue, const Fighter& fighter);
