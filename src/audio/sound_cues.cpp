// Playing the cues: variants in turn, a cue cutting off its own previous
// sound, a fighter's voice cutting off its other voice cues, and pausing with
// the program's activity and the M and B switches.
#include "audio/cue_table.h"
#include "audio/sound.h"

namespace {

bool ValidChannel(int channel) { return channel >= 0 && channel < kSoundChannelCount; }

void ResetIfSounding(SoundChannel& channel) {
    if (ChannelSounding(channel)) waveOutReset(channel.device);
}

// Writes the channel's next recording; only a successful write moves on to the
// following variant, so a failed one is tried again next time.
void WriteNextVariant(SoundChannel& channel) {
    if (waveOutWrite(channel.device, &channel.headers[channel.next], sizeof(WAVEHDR)) == MMSYSERR_NOERROR)
        channel.next = (channel.next + 1) % channel.count;
}

}  // namespace

void PlayChannel(SoundDesk& g, int channel) {
    if (!ValidChannel(channel)) return;
    SoundChannel& c = g.sound[channel];
    if (c.count == 0 || g.muteAll) return;
    ResetIfSounding(c);
    WriteNextVariant(c);
}

void PlayFighterCue(SoundDesk& g, int cue, int fighterIndex) {
    const int side = fighterIndex == kCpuIndex ? kCpuCueOffset : 0;
    for (int voice : {CuePlayerStrike, CuePlayerHurt, CuePlayerDeath}) ResetIfSounding(g.sound[voice + side]);
    PlayChannel(g, cue + side);
}

void StopOneShots(SoundDesk& g) {
    for (int i = 0; i < kSoundChannelCount; ++i)
        if (!IsLoopChannel(i)) ResetIfSounding(g.sound[i]);
}

void SetAudioPaused(SoundDesk& g, bool paused) {
    for (int i = 0; i < kSoundChannelCount; ++i) {
        SoundChannel& c = g.sound[i];
        if (IsLoopChannel(i) || c.count == 0) continue;
        if (paused) waveOutPause(c.device);
        else waveOutRestart(c.device);
    }
    for (int i : {CueAmbience, CueMusic}) {
        SoundChannel& c = g.sound[i];
        if (c.count == 0) continue;
        const bool silenced = paused || g.muteAll || (i == CueMusic && !g.musicOn);
        if (silenced) {
            waveOutPause(c.device);
            continue;
        }
        waveOutRestart(c.device);
        if (!ChannelSounding(c)) WriteNextVariant(c);
    }
}

void PlayRequestedSounds(SoundDesk& s, SoundQueue& requests) {
    const int count = requests.count < kSoundQueueCapacity ? requests.count : kSoundQueueCapacity;
    for (int i = 0; i < count; ++i) {
        const SoundRequest& r = requests.requests[i];
        switch (r.kind) {
            case SoundRequestKind::Channel: PlayChannel(s, r.channel); break;
            case SoundRequestKind::FighterCue:
PlayFighterCue(s, r.channel, r.fighter); break;
            case SoundRequestKind::StopOneShots: StopOneShots(s); break;
        }
    }
    requests.count = 0;
}
