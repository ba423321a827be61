#include "sim/cues.h"

#include "audio/sound.h"
#include "sim/fighter.h"

namespace {
CueListener g_listener = nullptr;
void* g_listenerContext = nullptr;
}  // namespace

void SetCueListener(CueListener listener, void* context) {
    g_listener = listener;
    g_listenerContext = context;
}

void PlayDuelChannel(GameState& g, int channel) {
    if (g_listener) g_listener(g_listenerContext, channel, false);
    PlayChannel(g, channel);
}

void PlayDuelFighterCue(GameState& g, int cue, const Fighter& fighter) {
    if (g_listener) g_listener(g_listenerContext, cue + (IsPlayer(g, fighter) ? 0 : 1), true);
    PlayFighterCue(g, cue, fighter);
}
