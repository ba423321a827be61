// Inside the platform layer only: the wave layer's seams for the testing library
// (platform/testing/wave_hooks.h), which the game never calls.
#pragma once

#include <cstdint>

// While held, the audio thread outputs silence and leaves every voice where it is.
void HoldWaveMixer(bool hold);
// Mixes the next `frames` samples of every open device into `out` under the device lock and
// advances them; false when no SDL device is open.
bool MixOpenWaveDevices(int16_t* out, int frames);
int OpenWaveDeviceCount();
// Whether SDL's audio device is open now (it is open only while a voice plays).
bool SdlWaveDeviceOpen();
// How many times the layer has tried to start SDL's audio (at most once per run).
int WaveStartAttempts();
