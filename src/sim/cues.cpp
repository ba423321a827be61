#include "sim/cues.h"

#include "sim/sim_assert.h"

namespace {

void Request(DuelState& g, SoundRequestKind kind, int channel, int fighter = kPlayerIndex) {
    SoundQueue& q = g.sounds;
    SIM_ASSERT(q.count >= 0 && q.count <= kSoundQueueCapacity, "sound queue count within its capacity");
    // Nobody plays the queue in a headless run: the oldest requests are kept, later ones dropped.
    if (q.count < 0 || q.count >= kSoundQueueCapacity) return;
    q.requests[q.count] = SoundRequest{kind, channel, fighter};
    q.count += 1;
}

}  // namespace

void PlayDuelChannel(DuelState& g, int channel) { Request(g, SoundRequestKind::Channel, channel); }

void PlayDuelFighterCue(DuelState& g, int cue, const Fighter& fighter) {
    Request(g, SoundRequestKind::FighterCue, cue, FighterIndex(g, fighter));
}

void StopDuelOneShots(DuelState& g) { Request(g, SoundRequestKind::StopOneShots, 0); }
