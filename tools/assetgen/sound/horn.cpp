// The duel start: a struck gong under a horn call rising a fifth, D to A,
// the second note held: "fight". The horn is three slightly detuned
// band-limited saws through a filter that opens with the breath, as brass
// brightens when blown harder; the gong rings with inharmonic modes.
#include <algorithm>

#include "sound/recordings.h"

using dsp::Signal;

namespace {

constexpr uint64_t kHornSeed = 51;
constexpr double kNoteD3 = 146.83;
constexpr double kNoteA3 = 220.00;

struct HornNote {
    double start, end;  // s
    double hz;
    double level;
};
constexpr HornNote kCall[] = {
    {0.02, 0.25, kNoteD3, 0.85},
    {0.28, 1.12, kNoteA3, 1.0},
};

// Gong modes: ratios and relative decay of a thick plate.
constexpr double kGongBaseHz = 98;
constexpr double kGongModes[] = {1.0, 1.52, 2.03, 2.61, 3.37, 4.12, 5.23, 6.41};

double NoteEnvelope(const HornNote& n, double t) {
    if (t < n.start || t > n.end) return 0;
    const double attack = dsp::SmoothStep(t, n.start, 0.035);
    const double release = 1 - dsp::SmoothStep(t, n.end - 0.12, 0.12);
    const double swell = 1 + 0.12 * dsp::SmoothStep(t, n.start + 0.05, 0.3);
    return attack * release * swell * n.level;
}

}  // namespace

Signal MakeDuelStart(size_t samples) {
    dsp::Rng rng(kHornSeed);
    Signal out(samples, 0.0f);

    // Horn.
    constexpr double kDetune[] = {-0.0035, 0.0, 0.0042};
    double phases[3] = {0, 0.33, 0.71};
    dsp::Biquad tone, tone2, body;
    body.Peak(600, 1.2, 5);
    dsp::OnePole breathNoise;
    for (size_t i = 0; i < samples; ++i) {
        const double t = dsp::TimeOf(i);
        double env = 0, hz = 0;
        for (const HornNote& n : kCall) {
            const double e = NoteEnvelope(n, t);
            if (e > env) env = e, hz = n.hz;
        }
        if (env <= 0) {
            tone.Run(0), tone2.Run(0);
            continue;
        }
        // A lip scoop into each note and a slow vibrato on the held one.
        const double scoop = 1 - 0.03 * std::exp(-(t - (t < kCall[1].start ? kCall[0].start : kCall[1].start)) / 0.03);
        const double vibrato = 1 + 0.006 * dsp::SmoothStep(t, 0.6, 0.2) * std::sin(dsp::kTwoPi * 5.2 * t);
        double saw = 0;
        for (int k = 0; k < 3; ++k) {
            const double inc = hz * scoop * vibrato * (1 + kDetune[k]) / dsp::kRate;
            phases[k] += inc;
            phases[k] -= std::floor(phases[k]);
            saw += dsp::SawBlep(phases[k], inc);
        }
        const double cutoff = 350 + 2600 * env * env;
        tone.LowPass(cutoff, 0.9);
        tone2.LowPass(cutoff * 1.3, 0.7);
        const double breath = breathNoise.Low(rng.Bipolar(), 2000) * 0.15;
        out[i] += static_cast<float>(body.Run(tone2.Run(tone.Run(saw / 3 + breath))) * env);
    }

    // Gong, struck with the first note.
    for (size_t m = 0; m < sizeof kGongModes / sizeof kGongModes[0]; ++m) {
        const double hz = kGongBaseHz * kGongModes[m] * (1 + 0.006 * rng.Bipolar());
        const double decay = 2.8 / (1 + 0.35 * m);
        const double swell = 0.02 + 0.05 * m;  // higher modes bloom a little later
        const double level = 0.55 / (1 + 0.25 * m);
        const double phase = rng.Range(0, dsp::kTwoPi);
        for (size_t i = 0; i < samples; ++i) {
            const double t = dsp::TimeOf(i);
            const double glide = 1 + 0.012 * std::exp(-t / 0.25);  // the gong's pitch settles after the blow
            out[i] += static_cast<float>(level * dsp::Strike(t, swell, decay) *
                                         std::sin(dsp::kTwoPi * hz * glide * t + phase));
        }
    }
    // The mallet's thud.
    dsp::Biquad mallet;
    mallet.LowPass(400, 0.8);
    for (size_t i = 0; i < std::min(samples, dsp::Samples(0.08)); ++i)
        out[i] += static_cast<float>(2.0 * mallet.Run(rng.Bipolar()) * dsp::Strike(dsp::TimeOf(i), 0.002, 0.05));
    return out;
}
