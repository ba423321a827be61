// The hit: a blade striking a body. The body's heavy, dull thud and the slap
// of leather and flesh carry it; the blade rings briefly through its modes
// (steel.h), choked at once by what it struck and hit softly, so only its
// lower modes answer; and a short hiss as it is drawn through.
#include <algorithm>

#include "sound/recordings.h"
#include "sound/steel.h"

using dsp::Signal;

namespace {
constexpr uint64_t kHitSeed = 41;
constexpr double kStrikeAt = 0.003;
constexpr double kSoftContact = 0.0012;   // s: steel into leather and flesh is a long, soft push
constexpr BladeShape kChokedBlade = {66, 0.12, 0.05, 0.28, 401};
constexpr double kSliceDelay = 0.010;
}  // namespace

Signal MakeHit(size_t samples) {
    dsp::Rng rng(kHitSeed);
    const Signal thud = BodyThud(samples, kStrikeAt, 1.0, 1.0, rng);
    const Signal push = ContactPulse(samples, kStrikeAt, kSoftContact, 1.0);
    const Signal drag = StickSlip(samples, kStrikeAt + kSliceDelay, 0.08, 320, 0.03, rng);
    Blade blade(kChokedBlade);
    dsp::Biquad slice, wet, dull;
    dull.LowPass(1500, 0.7);  // the blade drawn through cloth catches softly
    wet.BandPass(1300, 3.0);
    Signal out(samples, 0.0f);
    for (size_t i = 0; i < samples; ++i) {
        const double t = dsp::TimeOf(i) - kStrikeAt;
        const double white = rng.Bipolar();
        // The slice: a bright hiss whose band sweeps down as the blade goes through.
        double cut = 0;
        if (t >= kSliceDelay) {
            const double u = t - kSliceDelay;
            slice.BandPass(4800 - 2600 * std::min(1.0, u / 0.06), 2.0);
            cut = slice.Run(white) * dsp::Strike(u, 0.003, 0.09);
        }
        const double splat = wet.Run(white) * dsp::Strike(t - 0.012, 0.004, 0.07);
        const double ring = blade.Run(push[i] * 0.05 + dull.Run(drag[i]));
        out[i] = static_cast<float>(thud[i] + 0.25 * ring + 0.45 * cut + 0.5 * splat);
    }
    return out;
}
