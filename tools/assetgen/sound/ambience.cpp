// The ambience: the foundry and the terrace at evening. The roar of the fire
// bowls and their crackle, and wind along the mountainside in two currents.
// It is a loop of a few seconds heard for minutes, so nothing in it may stand
// out to be recognised on its return: no single event louder than its kind,
// every movement (the fire's breath, the gusts, the wind's pitch) an
// irregular contour drawn from many slow components, each current with its
// own. It is a loop: every slow movement repeats exactly with the loop, the
// noise is periodic and the filters run through the loop twice (keeping the
// second pass), and every event that runs over the end continues at the start.
#include <algorithm>

#include "sound/recordings.h"

using dsp::Signal;

namespace {

constexpr uint64_t kAmbienceSeed = 61;
constexpr double kCracklesPerSecond = 22;
constexpr int kContourComponents = 14;   // slow sines per contour: 1..14 cycles per loop

// An irregular slow movement in about [-1, 1] that still repeats exactly with
// the loop: sines of whole cycles per loop with random phases, the slower
// ones stronger (so it wanders rather than trembles).
struct LoopContour {
    double amplitude[kContourComponents], phase[kContourComponents];
    double loopSeconds;
    LoopContour(dsp::Rng& rng, double loop, double slope) : loopSeconds(loop) {
        double total = 0;
        for (int k = 0; k < kContourComponents; ++k) {
            amplitude[k] = std::pow(k + 1.0, -slope) * rng.Range(0.5, 1.0);
            phase[k] = rng.Range(0, dsp::kTwoPi);
            total += amplitude[k];
        }
        for (double& a : amplitude) a /= total / 1.8;  // peaks near 1 in practice
    }
    double At(double t) const {
        double v = 0;
        for (int k = 0; k < kContourComponents; ++k)
            v += amplitude[k] * std::sin(dsp::kTwoPi * (k + 1) * t / loopSeconds + phase[k]);
        return v;
    }
};

}  // namespace

Signal MakeAmbience(size_t samples) {
    const double seconds = static_cast<double>(samples) / dsp::kRate;
    dsp::Rng rng(kAmbienceSeed);

    // Periodic noise, run through the beds twice.
    Signal white(samples), white2(samples), white3(samples);
    for (size_t i = 0; i < samples; ++i) white[i] = static_cast<float>(rng.Bipolar());
    for (size_t i = 0; i < samples; ++i) white2[i] = static_cast<float>(rng.Bipolar());
    for (size_t i = 0; i < samples; ++i) white3[i] = static_cast<float>(rng.Bipolar());

    const LoopContour breath(rng, seconds, 1.0), flicker(rng, seconds, 0.4);
    const LoopContour gust(rng, seconds, 1.2), pitch(rng, seconds, 1.1);
    const LoopContour gust2(rng, seconds, 0.9), pitch2(rng, seconds, 0.8);

    Signal out(samples, 0.0f);
    dsp::Biquad roarLow, roarBody, windBand, windBand2, highBand;
    dsp::OnePole brown;
    roarLow.LowPass(180, 0.7);
    roarBody.LowPass(650, 0.7);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < samples; ++i) {
            const double t = dsp::TimeOf(i);
            // Fire: a deep roar that breathes unevenly and flickers.
            const double swell = 1 + 0.3 * breath.At(t);
            const double rumble = brown.Low(white[i], 90) * 6;
            const double flame = 1 + 0.35 * flicker.At(t);
            const double roar = (roarLow.Run(white[i]) * 1.3 + roarBody.Run(white[i]) * 0.3 * flame + rumble) * swell;
            // Wind: a low current whistling in a wandering band, and a thinner,
            // higher one over the balustrade, each gusting in its own time.
            const double g1 = std::max(0.08, 0.55 + 0.45 * gust.At(t));
            const double g2 = std::max(0.0, 0.35 + 0.5 * gust2.At(t));
            windBand.BandPass(520 + 170 * pitch.At(t), 4.0);
            windBand2.BandPass(1100 + 260 * pitch2.At(t), 7.0);
            highBand.BandPass(2600 + 400 * pitch2.At(t), 2.0);
            const double wind = windBand.Run(white2[i]) * g1 * 2.2 +
                                (windBand2.Run(white3[i]) * 1.3 + highBand.Run(white3[i]) * 0.25) * g2;
            if (pass == 1) out[i] = static_cast<float>(roar + wind);
        }
    }

    // Crackle: short bright snaps, many and alike, some in little bursts;
    // none so much louder than the rest that it would be remembered.
    const int crackles = static_cast<int>(kCracklesPerSecond * seconds);
    for (int c = 0; c < crackles; ++c) {
        const long at = static_cast<long>(rng.Uniform() * samples);
        const int burst = rng.Uniform() < 0.25 ? 2 + static_cast<int>(rng.Uniform() * 3) : 1;
        for (int b = 0; b < burst; ++b) {
            Signal snap(dsp::Samples(0.03), 0.0f);
            dsp::Biquad band;
            band.BandPass(rng.Range(1500, 5500), 1.5);
            const double decay = rng.Range(0.004, 0.016);
            const double level = rng.Range(0.5, 1.0) * 1.6;
            for (size_t i = 0; i < snap.size(); ++i)
                snap[i] = static_cast<float>(level * band.Run(rng.Bipolar()) * dsp::Strike(dsp::TimeOf(i), 0.0005, decay));
            dsp::MixIntoLoop(out, snap, at + static_cast<long>(b * dsp::Samples(rng.Range(0.012, 0.045))));
        }
    }
    return out;
}
