// The wave layer's mixer: every open wave device is one voice, a queue of
// written buffers and a play position in it. Mixing is a pure function of the
// voices, so tests can call it directly; the layer calls it on SDL's audio
// thread under the device lock.
//
// Voices hold 22050 Hz mono 16-bit samples and so does the mix: the layer asks
// SDL for exactly that format and lets SDL convert to whatever the system needs.
#pragma once

#include <cstdint>

#include "platform/wave.h"

constexpr int kWaveSampleRate = 22050;
constexpr int kWaveBytesPerSample = 2;
constexpr DWORD kWaveLoopForever = 0xFFFFFFFF;  // dwLoops: repeat until reset
// The sum passes unchanged up to this magnitude (-2.5 dBFS); only what goes
// past it, when loud sounds coincide, is bent under full scale.
constexpr int32_t kWaveLimiterKnee = 24576;

struct WaveVoice {
    WAVEHDR* head = nullptr;       // oldest written buffer not yet done
    WAVEHDR* tail = nullptr;       // newest written buffer
    WAVEHDR* current = nullptr;    // the buffer being played; null when the queue has run dry
    DWORD offset = 0;              // bytes of `current` already played
    WAVEHDR* loopStart = nullptr;  // first buffer of the loop being played; null outside a loop
    DWORD loopsLeft = 0;           // passes of the loop still to play, this one included
    DWORD loopPassBytes = 0;       // bytes played in this pass (an empty loop must not spin)
    bool paused = false;           // a paused voice keeps its position and plays nothing
};

// Appends a written buffer: it becomes queued (WHDR_INQUEUE) and not done.
void QueueWaveBuffer(WaveVoice& voice, WAVEHDR* header);

// Drops every queued buffer at once and marks each done. The pause state stays.
void DropWaveBuffers(WaveVoice& voice);

// True while the voice has a buffer queued.
bool WaveVoiceBusy(const WaveVoice& voice);

// Mixes `frames` samples of every voice into `out`: the voices are summed in
// 32 bits and the sum goes through a soft-knee limiter into 16 bits: exact up
// to kWaveLimiterKnee, above it compressed ever harder, never reaching full
// scale, so nothing is clipped however many voices coincide. Playing voices advance by `frames`
// (less if their queue runs dry); finished buffers are marked done.
void MixWaveVoices(WaveVoice* const* voices, int voiceCount, int16_t* out, int frames);
