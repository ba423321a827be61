// The synthesiser's building blocks: a seeded noise source, filters,
// envelopes and oscillators, all on float samples at 22050 Hz. Everything is
// deterministic: the same seed gives the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/wav_io.h"

namespace dsp {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

using Signal = std::vector<float>;

inline size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }

// A small, portable generator (PCG32): the standard library's distributions
// are not the same everywhere, so the synthesiser draws its own numbers.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) { Next(); }
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
        const uint32_t rot = static_cast<uint32_t>(old >> 59);
        return (shifted >> rot) | (shifted << ((32 - rot) & 31));
    }
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }   // [0, 1)
    double Bipolar() { return 2.0 * Uniform() - 1.0; }                // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
};

// ---- Filters -------------------------------------------------------------------

// One-pole low-pass (and, by difference, high-pass) with a cutoff in Hz.
struct OnePole {
    double z = 0;
    double Low(double x, double cutoffHz, double rate = kRate) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
        z += a * (x - z);
        return z;
    }
    double High(double x, double cutoffHz, double rate = kRate) { return x - Low(x, cutoffHz, rate); }
};

// Biquad sections (the usual cookbook forms), re-tunable every sample.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
    void LowPass(double hz, double q, double rate = kRate);
    void HighPass(double hz, double q, double rate = kRate);
    void BandPass(double hz, double q, double rate = kRate);  // 0 dB at the centre
    void Peak(double hz, double q, double gainDb, double rate = kRate);
    void HighShelf(double hz, double q, double gainDb, double rate = kRate);
};

// A formant resonator with unity gain at 0 Hz (the cascade form of a formant
// synthesiser): centre and bandwidth in Hz.
struct Resonator {
    double a = 1, b = 0, c = 0;
    double y1 = 0, y2 = 0;
    void Tune(double hz, double bandwidth, double rate = kRate) {
        const double r = std::exp(-M_PI * bandwidth / rate);
        c = -r * r;
        b = 2 * r * std::cos(kTwoPi * hz / rate);
        a = 1 - b - c;
    }
    double Step(double x) {
        const double y = a * x + b * y1 + c * y2;
        y2 = y1, y1 = y;
        return y;
    }
    double Run(double x, double hz, double bandwidth, double rate = kRate) {
        Tune(hz, bandwidth, rate);
        return Step(x);
    }
};

// ---- Envelopes ---------------------------------------------------------------------

// Piecewise-linear envelope through (time, value) points; flat outside them.
struct Breakpoints {
    std::vector<std::pair<double, double>> points;
    double At(double t) const;
};

// Attack-then-exponential-decay hit envelope: rises in `attack` s, then falls
// by 60 dB every `decay60` s.
inline double Strike(double t, double attack, double decay60) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
    return std::exp(-6.907755 * (t - attack) / decay60);
}

// Raised-cosine step from 0 (t <= start) to 1 (t >= start + length).
inline double SmoothStep(double t, double start, double length) {
    if (t <= start) return 0;
    if (t >= start + length) return 1;
    return 0.5 - 0.5 * std::cos(M_PI * (t - start) / length);
}

// ---- Sources ----------------------------------------------------------------------

// Band-limited sawtooth (polyBLEP), phase in cycles [0, 1), increment per sample.
double SawBlep(double phase, double increment);
// Band-limited pulse with duty in (0, 1).
double PulseBlep(double phase, double increment, double duty);

// Slowly wandering value in [-1, 1]: noise smoothed to change over about
// `seconds`; used for drifts of pitch, level and filter.
struct Wander {
    Rng rng;
    double value = 0, target = 0, slope = 0;
    size_t left = 0;
    double seconds;
    Wander(uint64_t seed, double secs) : rng(seed), seconds(secs) {}
    double Next();
};

// ---- Space ------------------------------------------------------------------------

// A reverberant room: a feedback delay network of eight lines (lengths
// mutually prime, spread over 30-80 ms at size 1) mixed through a Householder
// matrix, which spreads every echo over all lines at once, so the tail grows
// dense and smooth instead of ringing at a few comb pitches; two all-passes
// diffuse the input first. `size` scales the delays, `feedback` sets how long
// it rings, `damping` how fast the highs die in it.
struct Room {
    static constexpr int kLines = 8;
    struct Line {
        std::vector<float> buffer;
        size_t at = 0;
        double low = 0;
    };
    Line lines[kLines];
    Line diffusers[2];
    double feedback, damping;
    Room(double size, double feedback, double damping);
    double Run(double x);
};

// ---- Helpers ----------------------------------------------------------------------

// Adds `source` into `into` starting at sample `at` (clipped to `into`).
void MixInto(Signal& into, const Signal& source, long at, double gain = 1.0);
// Adds `source` into a loop of `into.size()` samples, wrapping around its end.
void MixIntoLoop(Signal& into, const Signal& source, long at, double gain = 1.0);

}  // namespace dsp
