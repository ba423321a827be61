// Finishing a recording: level it to its loudness, keep its peaks under the
// ceiling, fade a one-shot's ends, and measure what came out.
//
// Loudness is measured as short-block gated loudness: the signal is weighted
// with the K-weighting filters of loudness metering (a high shelf of +4 dB
// above about 1.7 kHz and a high-pass at about 38 Hz), its mean square is
// taken in 100 ms blocks (25 ms apart, wrapping around for loops), blocks under
// -70 and then blocks more than 10 dB under the mean of the rest are dropped,
// and the mean square of the kept blocks is given in dB as -0.691 + 10 log10.
// Short blocks suit the game's cues, most of which last well under a second.
#pragma once

#include "sound/dsp.h"

constexpr double kPeakCeiling = 0.87;  // -1.2 dBFS: under -1 dBFS after rounding to 16 bits

struct Levels {
    double seconds = 0;
    double peakDb = -200;      // dBFS of the largest sample
    double rmsDb = -200;       // dBFS of the whole recording
    double loudness = -200;    // short-block gated loudness (see above)
};

double GatedLoudness(const dsp::Signal& s, bool loop);
Levels MeasureLevels(const dsp::Signal& s, bool loop);

// Brings `s` to exactly `samples` samples at `loudness`: removes any offset,
// sets the gain, limits peaks to kPeakCeiling (smoothly, wrapping around for
// loops) and, for one-shots, fades both ends so they start and end at rest.
dsp::Signal Master(dsp::Signal s, size_t samples, double loudness, bool loop);

// Makes a loop of `samples` from a rendering `longer` than it whose last part
// continues past the loop's end: the overrun is cross-faded into the start,
// so the wrap is as smooth as any other point.
dsp::Signal FoldIntoLoop(const dsp::Signal& longer, size_t samples);
