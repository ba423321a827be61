// Sound: twelve output channels, one per cue, fed straight from the WAV
// resources, with up to three recordings per cue taking turns, two endless
// loops (ambience and music), pause with the program's activity and the M and B
// switches. Every call comes from the window thread.
#pragma once

#include "platform/wave.h"
#include "sim/cues.h"

constexpr int kMaxSoundVariants = 3;

// One waveOut device per cue, fed straight from the WAV resources.
struct SoundChannel {
    HWAVEOUT device = nullptr;           // null: the channel is silent for good
    WAVEHDR headers[kMaxSoundVariants];  // one prepared buffer per recording
    int32_t count = 0;                   // prepared variants, 0..3
    int32_t next = 0;                    // variant the next play uses
};

// The program's sound: the channels (opened at window creation, closed at exit)
// and the two switches (written by the window procedure's keys).
struct SoundDesk {
    SoundChannel sound[kSoundChannelCount];
    bool muteAll = false;  // key M
    bool musicOn = true;   // key B
};

// At window creation: opens the twelve devices and prepares their recordings.
void OpenSoundChannels(SoundDesk& s);
// Prepares one recording (RCDATA id) on a channel after checking its WAV header.
bool AddVariant(SoundChannel& channel, int resourceId, bool loop);
// True when bytes hold the canonical 44-byte mono 16-bit 22050 Hz PCM layout
// with a usable data length; *dataLength receives that length.
bool CheckWaveHeader(const BYTE* bytes, DWORD size, DWORD* dataLength);
// Plays the next recording of a channel, cutting off the one still sounding.
void PlayChannel(SoundDesk& s, int channel);
// cue 6, 8 or 10 for fighter 0 (player) or 1 (CPU); cuts off that fighter's other voice cues first.
void PlayFighterCue(SoundDesk& s, int cue, int fighterIndex);
// Stops every channel but the two loops.
void StopOneShots(SoundDesk& s);
// Pauses everything, or resumes one-shots and (by the switches) the loops.
void SetAudioPaused(SoundDesk& s, bool paused);
// At exit.
void CloseSoundChannels(SoundDesk& s);
// A channel is sounding while any of its buffers is queued.
bool ChannelSounding(const SoundChannel& channel);
// Plays what the duel asked for since the last call, in order, and empties its queue.
void PlayRequestedSounds(SoundDesk& s, SoundQueue& requests);
