// The wave layer's hooks, over its seams.
#include "platform/testing/wave_hooks.h"

#include "platform/wave/wave_layer_seams.h"

void WaveOutHoldMixer(bool hold) { HoldWaveMixer(hold); }

// Hold the mixer with WaveOutHoldMixer first, or the audio thread may advance the same voices and
// the sample count is no longer exact.
bool WaveOutMixNow(int16_t* out, int frames) { return MixOpenWaveDevices(out, frames); }

int WaveOutOpenDeviceCount() { return OpenWaveDeviceCount(); }

bool WaveOutSdlDeviceOpen() { return SdlWaveDeviceOpen(); }

int WaveOutStartAttempts() { return WaveStartAttempts(); }
