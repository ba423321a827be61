#include "sound/steel.h"

#include <algorithm>

using dsp::Signal;

namespace {

constexpr double kTopHz = 10500;          // modes above this are not kept (near the Nyquist limit)
constexpr double kShear = 0.0035;         // the higher modes fall flat of the thin-bar ratios by this per mode squared
constexpr double kPairSplit = 0.0012;     // relative distance of a mode's two frequencies
constexpr double kRingExponent = 0.6;     // ring ~ f^-0.6: constant loss plus radiation growing with frequency
constexpr double kTorsionRatio = 9.3;     // first torsional mode over the first bending one (a flat blade)
constexpr double kTorsionExcite = 0.45;

// Ratio of the n-th bending mode of a free-free thin bar to the first.
double BarRatio(int n) {
    static constexpr double kFirst[] = {1.0, 2.7565, 5.4039, 8.9330, 13.3443};
    if (n < 5) return kFirst[n];
    const double beta = (2 * n + 3) * M_PI / 2;  // the higher roots approach (2n+1) pi / 2
    return beta * beta / (4.7300 * 4.7300);
}

// Mode shape of a free-free bar at position x (0..0.5 from a tip), up to its
// scale: enough to say which modes a strike there excites and which it
// misses. (The exact shape's sigma is 1 to within 2 %, and with it the shape
// is computed without cancelling huge terms.)
double ModeShape(int n, double x) {
    const double beta = n == 0 ? 4.7300 : n == 1 ? 7.8532 : (2 * n + 3) * M_PI / 2;
    return (std::exp(-beta * x) + std::sqrt(2.0) * std::cos(beta * x + M_PI / 4)) / 2;
}

}  // namespace

Blade::Blade(const BladeShape& shape) {
    dsp::Rng rng(shape.seed);
    auto add = [&](double hz, double excite) {
        const double ring = std::min(shape.gripRing * hz / 500, shape.ringAt1kHz * std::pow(1000.0 / hz, kRingExponent));
        // Radiation: a bending plate radiates its higher modes better.
        const double radiate = std::sqrt(hz / shape.firstModeHz);
        for (int pair = 0; pair < 2; ++pair) {
            const double f = hz * (1 + (pair ? kPairSplit : -kPairSplit) * rng.Range(0.5, 1.5));
            const double r = std::exp(-6.907755 / (ring * dsp::kRate));
            const double w = dsp::kTwoPi * f / dsp::kRate;
            // Scaled so a unit impulse starts every mode at the same amplitude;
            // each reaches the ear with its own sign (the blade's parts moving
            // towards or away from it), so the modes do not all peak together.
            const double sign = rng.Uniform() < 0.5 ? -1 : 1;
            modes_.push_back({2 * r * std::cos(w), -r * r, sign * excite * radiate * rng.Range(0.6, 1.0) * std::sin(w)});
        }
    };
    for (int n = 0;; ++n) {
        const double hz = shape.firstModeHz * BarRatio(n) * (1 - kShear * n * n / (1 + 0.02 * n * n));
        if (hz > kTopHz) break;
        add(hz, std::fabs(ModeShape(n, shape.strikePoint)) + 0.05);
    }
    for (int n = 1;; ++n) {
        const double hz = shape.firstModeHz * kTorsionRatio * n;
        if (hz > kTopHz) break;
        add(hz, kTorsionExcite * std::fabs(std::cos(M_PI * n * shape.strikePoint)));
    }
    y1_.assign(modes_.size(), 0.0);
    y2_.assign(modes_.size(), 0.0);
}

double Blade::Run(double force) {
    double sum = 0;
    for (size_t m = 0; m < modes_.size(); ++m) {
        const double y = modes_[m].b1 * y1_[m] + modes_[m].b2 * y2_[m] + modes_[m].gain * force;
        y2_[m] = y1_[m];
        y1_[m] = y;
        sum += y;
    }
    return sum;
}

Signal ContactPulse(size_t samples, double at, double contactSeconds, double level) {
    Signal s(samples, 0.0f);
    // Sampled finely and summed per output sample, so a pulse shorter than a
    // sample still has its true spectrum's shape.
    constexpr int kFine = 16;
    const double step = 1.0 / (dsp::kRate * kFine);
    for (double t = 0; t < contactSeconds; t += step) {
        const size_t i = static_cast<size_t>((at + t) * dsp::kRate);
        if (i < samples) s[i] += static_cast<float>(level * std::sin(M_PI * t / contactSeconds) / kFine);
    }
    return s;
}

Signal StickSlip(size_t samples, double start, double seconds, double rateHz, double level, dsp::Rng& rng) {
    Signal s(samples, 0.0f);
    double t = start;
    while (t < start + seconds) {
        const double u = (t - start) / seconds;
        const double envelope = std::sin(M_PI * std::sqrt(u)) * (1 - 0.6 * u);
        // Each release is a small, sharp slip; some catch harder than others.
        const size_t i = static_cast<size_t>(t * dsp::kRate);
        if (i < samples) s[i] += static_cast<float>(level * envelope * rng.Range(0.2, 1.0) * (rng.Uniform() < 0.5 ? 1 : -1));
        t += rng.Range(0.4, 1.6) / (rateHz * (1 - 0.45 * u));
    }
    return s;
}

Signal BodyThud(size_t samples, double at, double weight, double level, dsp::Rng& rng) {
    Signal s(samples, 0.0f);
    const double startHz = 120 + 60 * (1 - weight), endHz = 45 + 25 * (1 - weight);
    dsp::Biquad slap, muffle;
    slap.BandPass(320 + 200 * (1 - weight), 1.2);
    muffle.LowPass(900, 0.7);
    double phase = 0;
    for (size_t i = static_cast<size_t>(at * dsp::kRate); i < samples; ++i) {
        const double t = dsp::TimeOf(i) - at;
        const double hz = endHz + (startHz - endHz) * std::exp(-t / 0.035);
        phase += hz / dsp::kRate;
        const double thump = std::tanh(1.8 * std::sin(dsp::kTwoPi * phase)) * dsp::Strike(t, 0.0025, 0.09 + 0.12 * weight);
        const double flesh = muffle.Run(slap.Run(rng.Bipolar())) * dsp::Strike(t, 0.001, 0.05 + 0.05 * weight);
        s[i] += static_cast<float>(level * (thump + 2.2 * flesh));
    }
    return s;
}
