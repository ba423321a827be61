// Sound: twelve output channels, one per cue, fed straight from the WAV
// resources, with up to three recordings per cue taking turns, two endless
// loops (ambience and music), pause with the program's activity and the M and B
// switches. Every call comes from the window thread.
#pragma once

#include "app/game_state.h"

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

// At window creation: opens the twelve devices and prepares their recordings.
void OpenSoundChannels(GameState& g);
// Prepares one recording (RCDATA id) on a channel after checking its WAV header.
bool AddVariant(SoundChannel& channel, int resourceId, bool loop);
// True when bytes hold the canonical 44-byte mono 16-bit 22050 Hz PCM layout
// with a usable data length; *dataLength receives that length.
bool CheckWaveHeader(const BYTE* bytes, DWORD size, DWORD* dataLength);
// Plays the next recording of a channel, cutting off the one still sounding.
void PlayChannel(GameState& g, int channel);
// cue 6, 8 or 10; cuts off the fighter's other voice cues first.
void PlayFighterCue(GameState& g, int cue, const Fighter& fighter);
// Stops every channel but the two loops.
void StopOneShots(GameState& g);
// Pauses everything, or resumes one-shots and (by the switches) the loops.
void SetAudioPaused(GameState& g, bool paused);
// At exit.
void CloseSoundChannels(GameState& g);
// A channel is sounding while any of its buffers is queued.
bool ChannelSounding(const SoundChannel& channel);
