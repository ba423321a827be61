#include "sound/master.h"

#include <algorithm>

using dsp::Signal;

namespace {

constexpr double kBlockSeconds = 0.100;
constexpr double kHopSeconds = 0.025;
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr double kLoudnessOffset = -0.691;

constexpr double kFadeInSeconds = 0.003;
constexpr double kFadeOutSeconds = 0.020;
constexpr double kLimiterHalfWindowSeconds = 0.004;
constexpr double kDcCutoffHz = 18.0;

// The two K-weighting stages, derived for our rate from their analogue
// description (shelf: 1681.97 Hz, +4.0 dB, Q 0.7072; high-pass: 38.14 Hz, Q 0.5003).
Signal KWeighted(const Signal& s) {
    const double rate = dsp::kRate;
    dsp::Biquad shelf, highPass;
    {
        const double k = std::tan(M_PI * 1681.974450955533 / rate);
        const double q = 0.7071752369554196;
        const double vh = std::pow(10.0, 3.999843853973347 / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2 * (k * k - 1) / a0;
        shelf.a2 = (1 - k / q + k * k) / a0;
    }
    {
        const double k = std::tan(M_PI * 38.13547087602444 / rate);
        const double q = 0.5003270373238773;
        const double a0 = 1 + k / q + k * k;
        highPass.b0 = 1, highPass.b1 = -2, highPass.b2 = 1;
        highPass.a1 = 2 * (k * k - 1) / a0;
        highPass.a2 = (1 - k / q + k * k) / a0;
    }
    Signal out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(highPass.Run(shelf.Run(s[i])));
    return out;
}

double ToDb(double meanSquare) { return meanSquare > 0 ? kLoudnessOffset + 10 * std::log10(meanSquare) : -200; }

}  // namespace

double GatedLoudness(const Signal& s, bool loop) {
    if (s.empty()) return -200;
    // For a loop, weight two passes and keep the second: the filters then start
    // from the state the loop's end leaves them in.
    Signal weighted;
    if (loop) {
        Signal twice(s);
        twice.insert(twice.end(), s.begin(), s.end());
        weighted = KWeighted(twice);
        weighted.erase(weighted.begin(), weighted.begin() + static_cast<long>(s.size()));
    } else {
        weighted = KWeighted(s);
    }
    const size_t n = weighted.size();
    const size_t block = std::min(n, dsp::Samples(kBlockSeconds));
    const size_t hop = dsp::Samples(kHopSeconds);
    std::vector<double> blocks;
    const size_t lastStart = loop ? n : n - block + 1;
    for (size_t start = 0; start < lastStart; start += hop) {
        double sum = 0;
        for (size_t i = 0; i < block; ++i) {
            const double v = weighted[(start + i) % n];
            sum += v * v;
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double z : blocks)
            if (ToDb(z) > gate) sum += z, ++count;
        return count ? sum / count : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0) return -200;
    return ToDb(gatedMean(ToDb(ungated) + kRelativeGate));
}

Levels MeasureLevels(const Signal& s, bool loop) {
    Levels levels;
    levels.seconds = static_cast<double>(s.size()) / dsp::kRate;
    double peak = 0, sum = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        sum += static_cast<double>(v) * v;
    }
    if (peak > 0) levels.peakDb = 20 * std::log10(peak);
    if (sum > 0) levels.rmsDb = 10 * std::log10(sum / static_cast<double>(s.size()));
    levels.loudness = GatedLoudness(s, loop);
    return levels;
}

Signal FoldIntoLoop(const Signal& longer, size_t samples) {
    Signal loop(longer.begin(), longer.begin() + static_cast<long>(samples));
    const size_t overlap = std::min(longer.size() - samples, samples);
    for (size_t i = 0; i < overlap; ++i) {
        // Equal-power cross-fade: the parts are unrelated noise and tones.
        const double t = (i + 0.5) / static_cast<double>(overlap);
        const double in = std::sin(0.5 * M_PI * t), out = std::cos(0.5 * M_PI * t);
        loop[i] = static_cast<float>(in * longer[i] + out * longer[samples + i]);
    }
    return loop;
}

Signal Master(Signal s, size_t samples, double loudness, bool loop) {
    s.resize(samples, 0.0f);
    const size_t n = s.size();
    if (n == 0) return s;

    // No offset: a gentle high-pass; a loop runs through it twice and keeps the
    // second pass, so the filter starts where the loop's end leaves it.
    {
        dsp::OnePole dc;
        if (loop)
            for (float v : s) dc.High(v, kDcCutoffHz);
        for (float& v : s) v = static_cast<float>(dc.High(v, kDcCutoffHz));
    }

    const double measured = GatedLoudness(s, loop);
    if (measured > -150) {
        const double gain = std::pow(10.0, (loudness - measured) / 20);
        for (float& v : s) v = static_cast<float>(v * gain);
    }

    // Peak limiting: the gain each sample may have, taken as the minimum over a
    // window and then averaged over the same window, never exceeds what any
    // sample needs and moves smoothly.
    const long half = static_cast<long>(dsp::Samples(kLimiterHalfWindowSeconds));
    const long count = static_cast<long>(n);
    auto wrap = [&](long i) -> size_t {
        return static_cast<size_t>(loop ? (i % count + count) % count : std::clamp(i, 0L, count - 1));
    };
    std::vector<double> need(n);
    bool limits = false;
    for (size_t i = 0; i < n; ++i) {
        const double a = std::fabs(s[i]);
        need[i] = a > kPeakCeiling ? kPeakCeiling / a : 1.0;
        limits |= need[i] < 1.0;
    }
    if (limits) {
        // Sliding minimum over [i - half, i + half] for i in [-half, n + half).
        const long span = 2 * half + 1;
        std::vector<double> lowest;
        std::vector<long> window;  // indices with increasing needs
        size_t front = 0;
        for (long j = -2 * half; j < count + 2 * half; ++j) {
            const double v = need[wrap(j)];
            while (window.size() > front && need[wrap(window.back())] >= v) window.pop_back();
            window.push_back(j);
            if (window[front] <= j - span) ++front;
            if (j >= 0) lowest.push_back(need[wrap(window[front])]);
        }
        // lowest[k] is the minimum centred on sample k - half; average it.
        std::vector<double> prefix(lowest.size() + 1, 0.0);
        for (size_t k = 0; k < lowest.size(); ++k) prefix[k + 1] = prefix[k] + lowest[k];
        for (long i = 0; i < count; ++i) {
            const double sum = prefix[static_cast<size_t>(i + span)] - prefix[static_cast<size_t>(i)];
            s[static_cast<size_t>(i)] = static_cast<float>(s[static_cast<size_t>(i)] * sum / span);
        }
    }

    if (!loop) {
        const size_t fadeIn = std::min(n / 4, dsp::Samples(kFadeInSeconds));
        const size_t fadeOut = std::min(n / 4, dsp::Samples(kFadeOutSeconds));
        for (size_t i = 0; i < fadeIn; ++i) s[i] = static_cast<float>(s[i] * dsp::SmoothStep(i, 0, fadeIn));
        for (size_t i = 0; i < fadeOut; ++i)
            s[n - 1 - i] = static_cast<float>(s[n - 1 - i] * dsp::SmoothStep(i, 0, fadeOut));
    }
    // Rounding safety: nothing may reach past the ceiling.
    for (float& v : s) v = std::clamp(v, static_cast<float>(-kPeakCeiling), static_cast<float>(kPeakCeiling));
    return s;
}
