// The parry: steel on steel. Two blades ring with the inharmonic modes of a
// free bar, each mode a close pair of frequencies so the ring beats as it
// decays; the strike itself is a bright click, and the blades scrape along
// each other for a moment after. The three parries differ in their blades'
// pitch, ring and scrape.
#include <algorithm>

#include "sound/recordings.h"

using dsp::Signal;

namespace {

// Mode ratios of a free-free bar (a blade), lowest first.
constexpr double kBarModes[] = {1.0, 2.756, 5.404, 8.933, 13.34};
constexpr int kModeCount = static_cast<int>(sizeof kBarModes / sizeof kBarModes[0]);
constexpr double kNyquistMarginHz = 10000;
constexpr int kClangPartials = 9;

struct ClashShape {
    double bladeA, bladeB;    // Hz of each blade's lowest mode
    double ring;              // s the lowest mode takes to fall 60 dB
    double scrapeStart;       // s after the strike
    double scrapeLength;      // s
    double scrapeLevel;
    double scrapeHz;          // centre of the scrape's band
    uint64_t seed;
};

constexpr ClashShape kClashes[] = {
    {710, 1130, 0.85, 0.012, 0.16, 0.30, 4200, 31},
    {890, 1370, 0.55, 0.008, 0.09, 0.22, 5200, 32},
    {610, 980, 0.95, 0.018, 0.24, 0.36, 3600, 33},
};

// One blade's ring: every mode as a beating pair, higher modes dying sooner.
void AddBlade(Signal& out, double baseHz, double ring, double level, dsp::Rng& rng) {
    for (int m = 0; m < kModeCount; ++m) {
        const double hz = baseHz * kBarModes[m] * (1 + 0.004 * rng.Bipolar());
        if (hz > kNyquistMarginHz) break;
        const double decay = ring / (1 + 0.3 * m);
        const double amplitude = level * (m == 0 ? 0.7 : 1.0 / (1 + 0.12 * m)) * rng.Range(0.7, 1.0);
        const double beatHz = rng.Range(1.2, 4.5);
        const double phase = rng.Range(0, dsp::kTwoPi);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = dsp::TimeOf(i);
            const double env = dsp::Strike(t, 0.0006, decay);
            if (t > 0.001 && env < 1e-5) break;
            const double a = std::sin(dsp::kTwoPi * hz * t + phase);
            const double b = std::sin(dsp::kTwoPi * (hz + beatHz) * t + phase * 1.7);
            out[i] += static_cast<float>(amplitude * env * 0.5 * (a + b));
        }
    }
}

}  // namespace

Signal MakeParry(size_t samples, int variant) {
    const ClashShape& shape = kClashes[variant];
    dsp::Rng rng(shape.seed);
    Signal out(samples, 0.0f);
    AddBlade(out, shape.bladeA, shape.ring, 1.0, rng);
    AddBlade(out, shape.bladeB, shape.ring * 0.8, 0.8, rng);
    // The clang: a spray of short, high, unrelated partials of the struck edges.
    for (int k = 0; k < kClangPartials; ++k) {
        const double hz = rng.Range(2600, 7800);
        const double decay = rng.Range(0.05, 0.16);
        const double amplitude = rng.Range(0.15, 0.4);
        const double phase = rng.Range(0, dsp::kTwoPi);
        for (size_t i = 0; i < std::min(samples, dsp::Samples(decay * 1.2)); ++i) {
            const double t = dsp::TimeOf(i);
            out[i] += static_cast<float>(amplitude * dsp::Strike(t, 0.0005, decay) * std::sin(dsp::kTwoPi * hz * t + phase));
        }
    }

    // The strike: a few milliseconds of bright noise.
    dsp::Biquad click;
    click.HighPass(2500, 0.7);
    for (size_t i = 0; i < std::min(samples, dsp::Samples(0.012)); ++i) {
        const double t = dsp::TimeOf(i);
        out[i] += static_cast<float>(0.6 * click.Run(rng.Bipolar()) * dsp::Strike(t, 0.0004, 0.008));
    }

    // The scrape: grinding noise with the stutter of metal catching on metal.
    dsp::Biquad grind, grindHigh;
    grindHigh.BandPass(shape.scrapeHz * 1.7, 5.0);
    dsp::OnePole stutter;
    const size_t from = dsp::Samples(shape.scrapeStart);
    const size_t to = std::min(samples, from + dsp::Samples(shape.scrapeLength));
    for (size_t i = from; i < to; ++i) {
        const double u = static_cast<double>(i - from) / static_cast<double>(to - from);
        const double env = std::sin(M_PI * std::sqrt(u)) * (1 - u);
        const double catchRate = 90 + 60 * u;  // the stutter slows as the blades part
        const double catching = 0.6 + 0.4 * std::sin(dsp::kTwoPi * catchRate * dsp::TimeOf(i)) +
                                3 * stutter.Low(rng.Bipolar(), 200);
        const double white = rng.Bipolar();
        grind.BandPass(shape.scrapeHz * (1.15 - 0.3 * u), 4.0);  // the grind drops as the blades slide apart
        out[i] += static_cast<float>(shape.scrapeLevel * env * catching * (grind.Run(white) + 0.5 * grindHigh.Run(white)) * 1.2);
    }
    return out;
}
