// The parry: steel on steel. Two blades meet (a contact pulse of a fraction of
// a millisecond rings each through its modes, see steel.h), slide along each
// other for a moment (stick-slip that rings the same modes, with the hiss of
// the friction itself) and the blow arrives in the arms as a dull knock. The
// three parries differ in their blades, where they meet and how long they
// scrape.
#include <algorithm>

#include "sound/recordings.h"
#include "sound/steel.h"

using dsp::Signal;

namespace {

constexpr double kStrikeAt = 0.004;   // s: a little silence before the contact, for the fade-in
constexpr double kSteelContact = 0.00012;

struct ClashShape {
    BladeShape a, b;
    double contactB;          // s: the second blade meets a little softer (flat against edge)
    double scrapeStart;       // s after the strike
    double scrapeLength;      // s
    double scrapeLevel;
    double slipRateHz;        // catches per second at the scrape's start
    double hissHz;            // centre of the friction's hiss
    double knock;             // level of the blow in the arms
    uint64_t seed;
};

constexpr ClashShape kClashes[] = {
    {{62, 1.3, 0.22, 0.23, 301}, {81, 1.1, 0.18, 0.31, 302}, 0.00020, 0.010, 0.17, 0.05, 170, 4200, 0.20, 31},
    {{74, 0.8, 0.16, 0.19, 311}, {97, 0.7, 0.14, 0.27, 312}, 0.00016, 0.006, 0.09, 0.04, 230, 5200, 0.16, 32},
    {{55, 1.5, 0.26, 0.26, 321}, {70, 1.3, 0.22, 0.35, 322}, 0.00024, 0.014, 0.25, 0.06, 140, 3600, 0.24, 33},
};

}  // namespace

Signal MakeParry(size_t samples, int variant) {
    const ClashShape& shape = kClashes[variant];
    dsp::Rng rng(shape.seed);
    const Signal hitA = ContactPulse(samples, kStrikeAt, kSteelContact, 1.0);
    const Signal hitB = ContactPulse(samples, kStrikeAt, shape.contactB, 0.8);
    const Signal slip = StickSlip(samples, kStrikeAt + shape.scrapeStart, shape.scrapeLength, shape.slipRateHz,
                                  shape.scrapeLevel, rng);
    const Signal knock = BodyThud(samples, kStrikeAt, 0.15, shape.knock, rng);

    Blade bladeA(shape.a), bladeB(shape.b);
    dsp::Biquad hiss, hissHigh, click;
    hissHigh.BandPass(shape.hissHz * 1.7, 5.0);
    click.HighPass(3000, 0.7);
    dsp::OnePole slipSmooth;
    Signal out(samples, 0.0f);
    for (size_t i = 0; i < samples; ++i) {
        // The friction's own hiss follows how hard the blades are catching.
        const double catching = std::fabs(slipSmooth.Low(std::fabs(slip[i]) * 40, 60));
        const double white = rng.Bipolar();
        const double u = std::clamp((dsp::TimeOf(i) - kStrikeAt - shape.scrapeStart) / shape.scrapeLength, 0.0, 1.0);
        hiss.BandPass(shape.hissHz * (1.15 - 0.3 * u), 3.0);  // the hiss drops as the blades slide apart
        const double friction = catching * (hiss.Run(white) + 0.5 * hissHigh.Run(white));
        const double ring = bladeA.Run(hitA[i] + slip[i]) + 0.8 * bladeB.Run(hitB[i] + 0.7 * slip[i]);
        out[i] = static_cast<float>(ring + 2 * click.Run(hitA[i]) + 0.6 * friction + knock[i]);
    }
    return out;
}
