/*
 * Shapes, generates and places sound one sample at a time for the tool's recipes. The Biquad
 * setters turn a frequency and a width into filter coefficients, Breakpoints and Wander supply
 * slow control values, the two oscillators give band-limited edges, and Room smears its input
 * through delay lines that feed one another. Wander and Room carry state from call to call, so
 * they must be run once per sample, in order. The mixing functions add a finished sound to a
 * longer one, cut off at the ends or wrapped round.
 */
#include "sound/dsp.h"

#include <algorithm>

namespace dsp {

namespace {
struct Coefficients {
    double w, cosw, alpha;
};
// The clamp keeps the frequency under half the rate, where the sine, and with it alpha, would
// reach zero and then turn negative, making the filter unstable. At a rate of 48000, a request for
// 30000 becomes 23520. q must not be zero.
Coefficients Prewarp(double hz, double q, double rate) {
    const double w = kTwoPi * std::clamp(hz, 1.0, rate * 0.49) / rate;
    return {w, std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

// Only coefficients are written, divided by a0 so that the recursion needs no further scaling.
// That lets a caller retune a running filter at every sample.
void Biquad::LowPass(double hz, double q, double rate) {
    const auto c = Prewarp(hz, q, rate);
    const double a0 = 1 + c.alpha;
    b0 = (1 - c.cosw) / 2 / a0, b1 = (1 - c.cosw) / a0, b2 = b0;
    a1 = -2 * c.cosw / a0, a2 = (1 - c.alpha) / a0;
}

void Biquad::HighPass(double hz, double q, double rate) {
    const auto c = Prewarp(hz, q, rate);
    const double a0 = 1 + c.alpha;
    b0 = (1 + c.cosw) / 2 / a0, b1 = -(1 + c.cosw) / a0, b2 = b0;
    a1 = -2 * c.cosw / a0, a2 = (1 - c.alpha) / a0;
}

void Biquad::BandPass(double hz, double q, double rate) {
    const auto c = Prewarp(hz, q, rate);
    const double a0 = 1 + c.alpha;
    b0 = c.alpha / a0, b1 = 0, b2 = -c.alpha / a0;
    a1 = -2 * c.cosw / a0, a2 = (1 - c.alpha) / a0;
}

void Biquad::Peak(double hz, double q, double gainDb, double rate) {
    const auto c = Prewarp(hz, q, rate);
    // A is the square root of the linear gain, since boost and cut each supply half: 6 dB gives A
    // of about 1.41 and a gain of about 2 at the centre. 0 dB leaves the signal unchanged.
    const double A = std::pow(10.0, gainDb / 40);
    const double a0 = 1 + c.alpha / A;
    b0 = (1 + c.alpha * A) / a0, b1 = -2 * c.cosw / a0, b2 = (1 - c.alpha * A) / a0;
    a1 = -2 * c.cosw / a0, a2 = (1 - c.alpha / A) / a0;
}

void Biquad::HighShelf(double hz, double q, double gainDb, double rate) {
    const auto c = Prewarp(hz, q, rate);
    const double A = std::pow(10.0, gainDb / 40);
    const double s = 2 * std::sqrt(A) * c.alpha;
    const double a0 = (A + 1) - (A - 1) * c.cosw + s;
    b0 = A * ((A + 1) + (A - 1) * c.cosw + s) / a0;
    b1 = -2 * A * ((A - 1) + (A + 1) * c.cosw) / a0;
    b2 = A * ((A + 1) + (A - 1) * c.cosw - s) / a0;
    a1 = 2 * ((A - 1) - (A + 1) * c.cosw) / a0;
    a2 = ((A + 1) - (A - 1) * c.cosw - s) / a0;
}

// For points in ascending time. Two points at the same time make a jump and never a division by
// zero, because the loop has moved past the first before it could divide.
double Breakpoints::At(double t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (t < points[i].first) {
            const auto& [t0, v0] = points[i - 1];
            const auto& [t1, v1] = points[i];
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    }
    return points.back().second;
}

namespace {
// The polyBLEP correction around a discontinuity at phase 0.
double Blep(double phase, double increment) {
    // Phase runs from 0 to 1 and increment is the phase step per sample. With 0.01, phase 0.995
    // gives 0.25 and phase 0.005 gives -0.25, so the step is rounded over one sample on either
    // side.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1;
    }
    if (phase > 1 - increment) {
        const double t = (phase - 1) / increment;
        return t * t + t + t + 1;
    }
    return 0;
}
}  // namespace

double SawBlep(double phase, double increment) { return 2 * phase - 1 - Blep(phase, increment); }

double PulseBlep(double phase, double increment, double duty) {
    // Moves the falling edge to phase 0 for Blep: with duty 0.3, phase 0.3 becomes 1.0 and wraps
    // to 0.
    double shifted = phase + (1 - duty);
    shifted -= std::floor(shifted);
    return (phase < duty ? 1.0 : -1.0) + Blep(phase, increment) - Blep(shifted, increment);
}

double Wander::Next() {
    if (left == 0) {
        // At least one step, or the slope would divide by zero and the unsigned count would wrap
        // below zero.
        left = std::max<size_t>(1, static_cast<size_t>(seconds * kRate * rng.Range(0.6, 1.4)));
        target = rng.Bipolar();
        slope = (target - value) / static_cast<double>(left);
    }
    --left;
    value += slope;
    return value;
}

namespace {
constexpr int kLineDelays[Room::kLines] = {661, 773, 887, 1009, 1163, 1277, 1471, 1657};  // samples at size 1, primes
constexpr int kDiffuserDelays[] = {142, 107};
constexpr double kDiffuserGain = 0.6;
}  // namespace

Room::Room(double size, double fb, double damp) : feedback(fb), damping(damp) {
    // The extra slot keeps the buffer from being empty at tiny sizes, where the modulo in Run
    // would divide by zero.
    for (int i = 0; i < kLines; ++i) lines[i].buffer.assign(static_cast<size_t>(kLineDelays[i] * size) + 1, 0.0f);
    for (int i = 0; i < 2; ++i) diffusers[i].buffer.assign(static_cast<size_t>(kDiffuserDelays[i] * size) + 1, 0.0f);
}

double Room::Run(double x) {
    for (Line& a : diffusers) {
        const double delayed = a.buffer[a.at];
        a.buffer[a.at] = static_cast<float>(x + delayed * kDiffuserGain);
        a.at = (a.at + 1) % a.buffer.size();
        x = delayed - x * kDiffuserGain;
    }
    double out[kLines], sum = 0, wet = 0;
    for (int i = 0; i < kLines; ++i) {
        Line& l = lines[i];
        l.low = l.buffer[l.at] * (1 - damping) + l.low * damping;  // the air and walls take the highs
        out[i] = l.low;
        sum += out[i];
        wet += (i % 2 ? -1 : 1) * out[i];
    }
    // Householder feedback: each line gets its own output minus 2/N of all.
    const double spread = 2.0 / kLines * sum;
    // A second loop, because the feedback needs the sum of all eight outputs. A lone output of 1
    // returns 0.75 to its own line and -0.25 to the others, the same energy, so the decay is left
    // to feedback and damping.
    for (int i = 0; i < kLines; ++i) {
        Line& l = lines[i];
        l.buffer[l.at] = static_cast<float>(x + feedback * (out[i] - spread));
        l.at = (l.at + 1) % l.buffer.size();
    }
    return wet / std::sqrt(static_cast<double>(kLines));
}

void MixInto(Signal& into, const Signal& source, long at, double gain) {
    for (size_t i = 0; i < source.size(); ++i) {
        const long k = at + static_cast<long>(i);
        if (k >= 0 && k < static_cast<long>(into.size())) into[k] += static_cast<float>(gain * source[i]);
    }
}

void MixIntoLoop(Signal& into, const Signal& source, long at, double gain) {
    const long n = static_cast<long>(into.size());
    if (n == 0) return;
    for (size_t i = 0; i < source.size(); ++i) {
        // The remainder of a negative number is negative, hence the second step: with n = 10,
        // position -3 becomes 7.
        const long k = ((at + static_cast<long>(i)) % n + n) % n;
        into[k] += static_cast<float>(gain * source[i]);
    }
}

}  // namespace dsp
