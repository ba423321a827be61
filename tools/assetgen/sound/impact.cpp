// The hit: a heavy, dull blow with a cut. A low thump whose pitch drops as it
// dies, the muffled noise of a body struck through cloth and leather, and the
// short, hissing slice of the blade drawn through.
#include <algorithm>

#include "sound/recordings.h"

using dsp::Signal;

namespace {
constexpr uint64_t kHitSeed = 41;
constexpr double kThumpStartHz = 150;
constexpr double kThumpEndHz = 48;
constexpr double kThumpDropSeconds = 0.05;
constexpr double kSliceDelay = 0.008;
}  // namespace

Signal MakeHit(size_t samples) {
    dsp::Rng rng(kHitSeed);
    Signal out(samples, 0.0f);
    dsp::Biquad body, bodyLow, slice, wet;
    body.BandPass(340, 1.1);   // the thwack of a struck body through leather
    bodyLow.LowPass(220, 0.9);
    wet.BandPass(1300, 3.0);
    double phase = 0;
    for (size_t i = 0; i < samples; ++i) {
        const double t = dsp::TimeOf(i);
        // Thump: falling pitch, fast decay, a touch of saturation for weight.
        const double hz = kThumpEndHz + (kThumpStartHz - kThumpEndHz) * std::exp(-t / kThumpDropSeconds);
        phase += hz / dsp::kRate;
        const double thump = std::tanh(2.2 * std::sin(dsp::kTwoPi * phase)) * dsp::Strike(t, 0.002, 0.20);
        const double white = rng.Bipolar();
        const double thud = (body.Run(white) * 2.2 + bodyLow.Run(white) * 1.6) * dsp::Strike(t, 0.001, 0.12);
        // Slice: a bright hiss whose band sweeps down as the blade goes through.
        double cut = 0;
        if (t >= kSliceDelay) {
            const double u = t - kSliceDelay;
            slice.BandPass(4800 - 2600 * std::min(1.0, u / 0.06), 2.0);
            cut = slice.Run(white) * dsp::Strike(u, 0.003, 0.09);
        }
        const double splat = wet.Run(white) * dsp::Strike(t - 0.015, 0.004, 0.07) *
                             (0.6 + 0.4 * std::sin(dsp::kTwoPi * 37 * t));
        out[i] = static_cast<float>(1.0 * thump + 1.0 * thud + 0.3 * cut + 0.5 * splat);
    }
    return out;
}
