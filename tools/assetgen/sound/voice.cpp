#include "sound/voice.h"

#include <samplerate.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using dsp::Signal;

namespace {

constexpr int kOversample = 4;
constexpr double kInnerRate = dsp::kRate * kOversample;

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
constexpr double kNasalMurmurHz = 400;  // what passes the nose; the mouth, closed, radiates little above it
constexpr double kTrillHz = 26;        // taps of the tongue tip in a rolled "r"
constexpr double kBurstSeconds = 0.025;
// The glottal pulse's shape parameter Rd: low is pressed and bright (a shout),
// high lax and breathy.
constexpr double kRdPressed = 0.45;
constexpr double kRdLax = 1.7;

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

// One period of the Liljencrants-Fant glottal flow derivative, from the one
// shape parameter Rd (Fant's 1995 regressions give the timing): a growing
// sinusoid while the folds open, the sharp negative peak of their closure
// (Ee = 1 at te) and an exponential return that sets the spectral tilt. The
// growth alpha is found so the flow returns to zero by the period's end.
struct LfPulse {
    double te, tp, ta, wg, eps, alpha, e0;

    explicit LfPulse(double rd) {
        const double rap = (-1 + 4.8 * rd) / 100, rkp = (22.4 + 11.8 * rd) / 100;
        const double rgp = 0.25 * rkp / ((0.11 * rd / (0.5 + 1.2 * rkp)) - rap);
        ta = rap, tp = 1 / (2 * rgp), te = tp * (1 + rkp), wg = M_PI / tp;
        eps = 1 / ta;
        for (int k = 0; k < 40; ++k) eps = (1 - std::exp(-eps * (1 - te))) / ta;
        const double back = std::exp(-eps * (1 - te));
        const double returned = -(1 / (eps * ta)) * ((1 - back) / eps - (1 - te) * back);
        auto net = [&](double a) {  // the flow left at the period's end
            const double e = -1 / (std::exp(a * te) * std::sin(wg * te));
            return e * (std::exp(a * te) * (a * std::sin(wg * te) - wg * std::cos(wg * te)) + wg) / (a * a + wg * wg) +
                   returned;
        };
        double lo = -20, hi = 200;
        for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            ((net(lo) < 0) == (net(mid) < 0) ? lo : hi) = mid;
        }
        alpha = lo;
        e0 = -1 / (std::exp(alpha * te) * std::sin(wg * te));
    }
    double Derivative(double phase) const {
        if (phase < te) return e0 * std::exp(alpha * phase) * std::sin(wg * phase);
        return -(1 / (eps * ta)) * (std::exp(-eps * (phase - te)) - std::exp(-eps * (1 - te)));
    }
    // How open the folds are (0..1), for the breath that passes through them.
    double Opening(double phase) const { return phase < te ? std::sin(M_PI * phase / te) : 0; }
};

// Brings the inner rendering down to the output rate: libsamplerate's best
// sinc filter keeps everything under 10 kHz and removes what would alias.
Signal Decimate(const std::vector<float>& inner, size_t samples) {
    // Padded so the converter's delay is flushed past the last wanted sample.
    std::vector<float> in(inner);
    in.resize(inner.size() + 4096 * kOversample, 0.0f);
    Signal out(samples + 4096, 0.0f);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = 1.0 / kOversample;
    if (const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1)) {
        std::fprintf(stderr, "assetgen: resampling a voice failed: %s\n", src_strerror(error));
        std::abort();  // a silent voice must not pass for a recording
    }
    out.resize(samples);
    return out;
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
    LfPulse pulse(kRdLax);
    dsp::Resonator formants[kMovingFormants + kFixedFormants];
    for (int f = 0; f < kFixedFormants; ++f)
        formants[kMovingFormants + f].Tune(kFixedFormantsHz[f] * speaker.formantScale,
                                           kBandwidths[kMovingFormants + f] * speaker.bandwidthScale, kInnerRate);
    dsp::Biquad raspBands[2];
    dsp::OnePole aspirationHp;
    dsp::Biquad burstBand;
    dsp::Biquad nose;
    nose.LowPass(kNasalMurmurHz * speaker.formantScale, 0.7, kInnerRate);
    for (int b = 0; b < 2; ++b) raspBands[b].BandPass(kRaspCentresHz[b] * speaker.formantScale, kRaspQ, kInnerRate);

    std::vector<float> rendered(inner, 0.0f);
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
            // Each period takes its shape from the effort at its start.
            pulse = LfPulse(kRdLax + (kRdPressed - kRdLax) * std::clamp(u.effort.At(t), 0.0, 1.0));
        }
        const double effort = std::clamp(u.effort.At(t), 0.0, 1.0);
        const double flow = pulse.Opening(phase);
        // The closure's strength grows with pitch and effort, as a shout's does.
        const double excitation = std::sqrt(f0 / 200) * (0.6 + 0.4 * effort);
        // A rolled "r": the tongue tip taps shut many times a second.
        const double tap = 1 - u.trill.At(t) * (0.5 + 0.5 * std::cos(dsp::kTwoPi * kTrillHz * t));
        const double voiced = 0.5 * pulse.Derivative(phase) * excitation * pulseGain * u.voicing.At(t) * tap;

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

        if (!u.nasal.points.empty()) {
            const double nasal = std::clamp(u.nasal.At(t), 0.0, 1.0);
            x += nasal * (nose.Run(x) - x);
        }

        const double raspAmount = u.rasp.At(t);
        if (raspAmount > 0) {
            x += raspAmount * 0.25 * (raspBands[0].Run(white) + 0.6 * raspBands[1].Run(white)) * (0.5 + flow);
        }
        // Stop consonants: the release's click and puff, in front of the tract
        // (they are made at the lips, teeth or palate, not in the throat).
        for (const Burst& b : u.bursts) {
            const double since = t - b.at;
            if (since < 0 || since > kBurstSeconds) continue;
            burstBand.BandPass(b.hz * speaker.formantScale, 1.8, kInnerRate);
            x += b.level * (0.4 * burstBand.Run(white) * dsp::Strike(since, 0.0004, kBurstSeconds) +
                            (since < 0.0005 ? 0.3 : 0.0));
        }
        rendered[n] = static_cast<float>(x);
    }
    Signal out = Decimate(rendered, samples);
    // A shouting voice carries its upper formants: presence grows with effort.
    dsp::Biquad presence;
    dsp::OnePole hp;
    for (size_t i = 0; i < samples; ++i) {
        presence.HighShelf(kPresenceHz, 0.7, kPresenceDb * std::clamp(u.effort.At(dsp::TimeOf(i)), 0.0, 1.0));
        out[i] = static_cast<float>(hp.High(presence.Run(out[i]), kOutputHighPassHz));
    }
    return out;
}
