#include "sound/voice.h"

#include <algorithm>

using dsp::Signal;

namespace {

constexpr int kOversample = 4;
constexpr double kInnerRate = dsp::kRate * kOversample;
constexpr double kDecimationCutoffHz = 9000;
constexpr double kButterworthQ1 = 0.5411961;  // fourth-order Butterworth as two sections
constexpr double kButterworthQ2 = 1.3065630;

// F1..F4 follow the vowel; the higher formants stay put. Without them the
// cascade would drop every high: a real vocal tract has resonances all the
// way up.
constexpr int kMovingFormants = 4;
constexpr double kFixedFormantsHz[] = {4200, 5000, 6000, 7000, 8000};
constexpr int kFixedFormants = static_cast<int>(sizeof kFixedFormantsHz / sizeof kFixedFormantsHz[0]);
constexpr double kBandwidths[kMovingFormants + kFixedFormants] = {130, 140, 180, 250, 300, 400, 500, 600, 700};
constexpr double kAspirationHighPassHz = 600;
constexpr double kRaspCentresHz[] = {1700, 2900};
constexpr double kRaspQ = 2.5;
constexpr double kGrowlDepth = 0.55;        // strength lost by every other pulse at full growl
constexpr double kGrowlPeriodSwing = 0.07;  // and the periods alternate this much longer/shorter
constexpr double kOutputHighPassHz = 75;
constexpr double kPresenceHz = 1800;
constexpr double kPresenceDb = 9;

Vowel VowelAt(const std::vector<std::pair<double, Vowel>>& path, double t) {
    if (path.empty()) return vowels::kSchwa;
    if (t <= path.front().first) return path.front().second;
    for (size_t i = 1; i < path.size(); ++i) {
        if (t < path[i].first) {
            const auto& [t0, a] = path[i - 1];
            const auto& [t1, b] = path[i];
            const double u = (t - t0) / (t1 - t0);
            return {a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u,
                    a.f4 + (b.f4 - a.f4) * u};
        }
    }
    return path.back().second;
}

// Glottal flow over one period (phase 0..1): a smooth opening, a quicker
// closing, and rest while closed. A pressed voice opens for less of the period.
double GlottalFlow(double phase, double openQuotient, double effort) {
    const double rise = (0.62 + 0.22 * effort) * openQuotient;  // pressed: a sudden closure
    const double fall = openQuotient - rise;
    if (phase < rise) return 0.5 - 0.5 * std::cos(M_PI * phase / rise);
    if (phase < openQuotient) return std::cos(0.5 * M_PI * (phase - rise) / fall);
    return 0;
}

}  // namespace

Signal Speak(const Speaker& speaker, const Utterance& u, size_t samples) {
    dsp::Rng rng(speaker.seed);
    dsp::Rng noise(speaker.seed * 7919 + 17);
    dsp::Wander drift(speaker.seed * 31 + 5, 0.12 * kOversample);  // slow pitch wander (counted in inner samples)

    const size_t inner = samples * kOversample;
    double phase = 0;
    double periodFactor = 1, pulseGain = 1;
    bool oddPeriod = false;
    double lastFlow = 0;
    dsp::Resonator formants[kMovingFormants + kFixedFormants];
    for (int f = 0; f < kFixedFormants; ++f)
        formants[kMovingFormants + f].Tune(kFixedFormantsHz[f] * speaker.formantScale,
                                           kBandwidths[kMovingFormants + f] * speaker.bandwidthScale, kInnerRate);
    dsp::Biquad raspBands[2];
    dsp::OnePole aspirationHp, tilt;
    dsp::Biquad down1, down2, presence;
    down1.LowPass(kDecimationCutoffHz, kButterworthQ1, kInnerRate);
    down2.LowPass(kDecimationCutoffHz, kButterworthQ2, kInnerRate);
    for (int b = 0; b < 2; ++b) raspBands[b].BandPass(kRaspCentresHz[b] * speaker.formantScale, kRaspQ, kInnerRate);

    Signal out(samples, 0.0f);
    for (size_t n = 0; n < inner; ++n) {
        const double t = n / kInnerRate;
        const double wobble = 1 + u.vibrato.At(t) * std::sin(dsp::kTwoPi * u.vibratoHz * t) + 0.006 * drift.Next();
        const double f0 = std::max(30.0, u.pitch.At(t) * speaker.pitchScale * wobble * periodFactor);
        phase += f0 / kInnerRate;
        if (phase >= 1) {
            phase -= 1;
            oddPeriod = !oddPeriod;
            const double growlSwing = oddPeriod ? 1 : -1;
            periodFactor = 1 + speaker.jitter * rng.Bipolar() + speaker.growl * kGrowlPeriodSwing * growlSwing;
            pulseGain = (1 + speaker.shimmer * rng.Bipolar()) * (oddPeriod ? 1 - speaker.growl * kGrowlDepth : 1);
        }
        const double effort = std::clamp(u.effort.At(t), 0.0, 1.0);
        const double openQuotient = 0.72 - 0.32 * effort;
        const double flow = GlottalFlow(phase, openQuotient, effort);
        // The radiated pulse is the change of the flow; its size grows with pitch,
        // which a shouting voice does too, but only by half as much here.
        const double derivative = (flow - lastFlow) * kInnerRate / std::sqrt(f0 * 150.0) * 0.05;
        lastFlow = flow;
        const double brightness = 1800 + 5200 * effort;  // a tired voice loses its highs
        const double voiced = tilt.Low(derivative * pulseGain * u.voicing.At(t), brightness, kInnerRate);

        const double white = noise.Bipolar();
        const double aspiration = aspirationHp.High(white, kAspirationHighPassHz, kInnerRate) *
                                  (speaker.breath * (0.4 + flow) + u.breath.At(t)) * 0.5;

        const Vowel v = VowelAt(u.vowels, t);
        const double s = speaker.formantScale;
        const double centres[kMovingFormants] = {v.f1 * s, v.f2 * s, v.f3 * s, v.f4 * s};
        double x = voiced + aspiration;
        for (int f = 0; f < kMovingFormants; ++f)
            x = formants[f].Run(x, centres[f], kBandwidths[f] * speaker.bandwidthScale, kInnerRate);
        for (int f = kMovingFormants; f < kMovingFormants + kFixedFormants; ++f) x = formants[f].Step(x);

        const double raspAmount = u.rasp.At(t);
        if (raspAmount > 0) {
            x += raspAmount * 0.25 * (raspBands[0].Run(white) + 0.6 * raspBands[1].Run(white)) * (0.5 + flow);
        }
        const double filtered = down2.Run(down1.Run(x));
        if (n % kOversample == 0) {
            // A shouting voice carries its upper formants: presence grows with effort.
            presence.HighShelf(kPresenceHz, 0.7, kPresenceDb * effort);
            out[n / kOversample] = static_cast<float>(presence.Run(filtered));
        }
    }
    dsp::OnePole hp;
    for (float& v : out) v = static_cast<float>(hp.High(v, kOutputHighPassHz));
    return out;
}
