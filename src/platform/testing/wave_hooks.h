// Hooks for tests and tools on the wave layer: hold the audio thread so that a
// test can advance the open devices by an exact number of samples itself.
// Never used by the game.
#pragma once

#include <cstdint>

// While held, the audio thread outputs silence and leaves every voice where it is.
void WaveOutHoldMixer(bool hold);

// Mixes the next `frames` samples of every open device into `out` (as the audio
// thread would) and advances them. Returns false when no wave device is open or
// SDL's audio has not started.
bool WaveOutMixNow(int16_t* out, int frames);

// Number of wave devices currently open (the SDL device is open while it is > 0).
int WaveOutOpenDeviceCount();

// Whether the SDL device is open now (it is closed while no voice plays).
bool WaveOutSdlDeviceOpen();

// How many times this process has tried to start SDL's audio (at most once).
int WaveOutStartAttempts();
