// The ambience: the foundry and the terrace at evening. The roar of the fire
// bowls, their crackle, wind along the mountainside and, far off, a smith's
// hammer on an anvil. It is a loop: every slow movement repeats exactly with
// the loop, the noise is periodic and the filters run through the loop twice
// (keeping the second pass), and every event that runs over the end continues
// at the start.
#include <algorithm>

#include "sound/recordings.h"

using dsp::Signal;

namespace {

constexpr uint64_t kAmbienceSeed = 61;
constexpr double kCracklesPerSecond = 9;
constexpr double kAnvilModes[] = {1.0, 2.41, 3.86, 5.12, 7.3};
constexpr double kAnvilBaseHz = 980;
constexpr double kAnvilEchoSeconds = 0.21;  // the strike comes back from the foundry wall

// A slow movement that repeats exactly `cycles` times per loop.
double LoopSine(double t, double loopSeconds, int cycles, double phase) {
    return std::sin(dsp::kTwoPi * cycles * t / loopSeconds + phase);
}

Signal AnvilStrike(double level, dsp::Rng& rng) {
    Signal s(dsp::Samples(1.2), 0.0f);
    int m = 0;
    for (double ratio : kAnvilModes) {
        const double hz = kAnvilBaseHz * ratio * (1 + 0.003 * rng.Bipolar());
        const double decay = 1.0 / (1 + 0.6 * m);
        const double amp = level / (1 + 0.5 * m);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = dsp::TimeOf(i);
            s[i] += static_cast<float>(amp * dsp::Strike(t, 0.001, decay) * std::sin(dsp::kTwoPi * hz * t));
        }
        ++m;
    }
    // Distance: the highs are gone, and the wall answers.
    dsp::Biquad far;
    far.LowPass(2400, 0.7);
    for (float& v : s) v = static_cast<float>(far.Run(v));
    const size_t echo = dsp::Samples(kAnvilEchoSeconds);
    for (size_t i = s.size(); i-- > echo;) s[i] += 0.3f * s[i - echo];
    return s;
}

}  // namespace

Signal MakeAmbience(size_t samples) {
    const double seconds = static_cast<double>(samples) / dsp::kRate;
    dsp::Rng rng(kAmbienceSeed);

    // Periodic noise, run through the beds twice.
    Signal white(samples), white2(samples);
    for (size_t i = 0; i < samples; ++i) white[i] = static_cast<float>(rng.Bipolar());
    for (size_t i = 0; i < samples; ++i) white2[i] = static_cast<float>(rng.Bipolar());

    Signal out(samples, 0.0f);
    dsp::Biquad roarLow, roarBody, windBand, windBand2;
    dsp::OnePole brown;
    roarLow.LowPass(180, 0.7);
    roarBody.LowPass(650, 0.7);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < samples; ++i) {
            const double t = dsp::TimeOf(i);
            // Fire: a deep, breathing roar.
            const double breathe = 1 + 0.25 * LoopSine(t, seconds, 3, 0.4) + 0.15 * LoopSine(t, seconds, 7, 1.9);
            const double rumble = brown.Low(white[i], 90) * 6;
            const double flicker = 1 + 0.3 * LoopSine(t, seconds, 11, 0.7) * LoopSine(t, seconds, 17, 2.1);
            const double roar = (roarLow.Run(white[i]) * 1.3 + roarBody.Run(white[i]) * 0.3 * flicker + rumble) * breathe;
            // Wind: a whistling band that wanders up and down, in gusts.
            const double gust = 0.55 + 0.45 * LoopSine(t, seconds, 1, 2.5) * LoopSine(t, seconds, 2, 0.3);
            const double windHz = 520 + 180 * LoopSine(t, seconds, 2, 1.1) + 60 * LoopSine(t, seconds, 5, 0.2);
            windBand.BandPass(windHz, 4.0);
            windBand2.BandPass(windHz * 1.52, 6.0);
            const double wind = (windBand.Run(white2[i]) + 0.5 * windBand2.Run(white2[i])) * gust * 2.2;
            if (pass == 1) out[i] = static_cast<float>(roar + wind);
        }
    }

    // Crackle: short bright snaps, some in little bursts.
    const int crackles = static_cast<int>(kCracklesPerSecond * seconds);
    for (int c = 0; c < crackles; ++c) {
        const long at = static_cast<long>(rng.Uniform() * samples);
        const int burst = rng.Uniform() < 0.3 ? 3 : 1;
        for (int b = 0; b < burst; ++b) {
            Signal snap(dsp::Samples(0.03), 0.0f);
            dsp::Biquad band;
            band.BandPass(rng.Range(1500, 5000), 1.5);
            const double decay = rng.Range(0.004, 0.018);
            const double level = rng.Range(0.2, 1.0) * rng.Range(0.2, 1.0) * 4.0;
            for (size_t i = 0; i < snap.size(); ++i)
                snap[i] = static_cast<float>(level * band.Run(rng.Bipolar()) * dsp::Strike(dsp::TimeOf(i), 0.0005, decay));
            dsp::MixIntoLoop(out, snap, at + static_cast<long>(b * dsp::Samples(rng.Range(0.015, 0.05))));
        }
    }

    // The distant smith: two pairs of strikes per loop.
    for (double strikeAt : {0.9, 1.35, 3.9, 4.35})
        dsp::MixIntoLoop(out, AnvilStrike(strikeAt == 0.9 || strikeAt == 3.9 ? 0.5 : 0.35, rng),
                         static_cast<long>(dsp::Samples(strikeAt)));
    return out;
}
