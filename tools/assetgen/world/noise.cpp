/*
 * Hashes lattice points to fixed pseudo-random values and blends them into smooth, optionally
 * tiling noise. A noise sample wraps the four corners of its cell, hashes each and interpolates
 * between them; the octave sum repeats this at doubled frequencies, shaping each sample before
 * adding it. The scatter generator shares only the bit mixer and is the one part with state, so
 * its results depend on the order of its calls.
 */
#include "world/noise.h"

#include <cmath>

static uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float LatticeValue(uint32_t seed, int x, int y) {
    const uint32_t h = Mix(seed * 0x9E3779B1u ^ Mix(static_cast<uint32_t>(x) * 0x85EBCA77u ^
                                                     Mix(static_cast<uint32_t>(y) * 0xC2B2AE3Du)));
    // Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215/16777216,
    // so rounding never reaches 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

static int Wrap(int v, int period) {
    if (period <= 0) return v;
    const int m = v % period;
    // C++ remainders take the sign of the dividend: -1 with period 4 gives -1 here and becomes 3.
    return m < 0 ? m + period : m;
}

// Slope is zero at 0 and 1, so neighbouring cells join without a crease.
static float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float ValueNoise(uint32_t seed, float x, float y, int periodX, int periodY) {
    // Floor, not a plain cast: -0.25 must fall in cell -1 with fraction 0.75, while a cast would
    // pick cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float u = Fade(x - fx), v = Fade(y - fy);
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = LatticeValue(seed, x0, y0), b = LatticeValue(seed, x1, y0);
    const float c = LatticeValue(seed, x0, y1), d = LatticeValue(seed, x1, y1);
    const float top = a + (b - a) * u, bottom = c + (d - c) * u;
    return top + (bottom - top) * v;
}

template <typename Shape>
static float SumOctaves(uint32_t seed, float x, float y, const FbmSettings& s, Shape shape) {
    float sum = 0, norm = 0, amplitude = 1, frequency = 1;
    int px = s.periodX, py = s.periodY;
    for (int o = 0; o < s.octaves; ++o) {
        sum += amplitude * shape(ValueNoise(seed + 101u * static_cast<uint32_t>(o), x * frequency, y * frequency, px, py));
        norm += amplitude;
        amplitude *= s.gain;
        frequency *= 2.0f;
        // Periods grow with the frequency, so each octave still repeats over the same input
        // distance; 0 stays 0, meaning no wrap.
        px *= 2;
        py *= 2;
    }
    // Dividing by the summed amplitudes keeps the shape's range whatever the gain; it needs at
    // least one octave.
    return sum / norm;
}

float Fbm(uint32_t seed, float x, float y, const FbmSettings& settings) {
    return SumOctaves(seed, x, y, settings, [](float n) { return n; });
}

float RidgedFbm(uint32_t seed, float x, float y, const FbmSettings& settings) {
    return SumOctaves(seed, x, y, settings, [](float n) {
        // Peaks at n = 0.5 and drops to 0 at both ends; squaring narrows the crest.
        const float r = 1.0f - std::fabs(2.0f * n - 1.0f);
        return r * r;
    });
}

uint32_t Scatter::Next() {
    state = state * 1664525u + 1013904223u;
    return Mix(state);
}

float Scatter::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Scatter::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
