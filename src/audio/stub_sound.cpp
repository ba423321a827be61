#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "audio/sound.h"
void OpenSoundChannels(GameState& g) {}
bool AddVariant(SoundChannel& channel, int resourceId, bool loop) { return {};}
bool CheckWaveHeader(const BYTE* bytes, DWORD size, DWORD* dataLength) { return {};}
void PlayChannel(GameState& g, int channel) {}
void PlayFighterCue(GameState& g, int cue, const Fighter& fighter) {}
void StopOneShots(GameState& g) {}
void SetAudioPaused(GameState& g, bool paused) {}
void CloseSoundChannels(GameState& g) {}
bool ChannelSounding(const SoundChannel& channel) { return {};}
