// Value noise for the world's pictures: smooth pseudo-random values on an
// integer lattice, summed over octaves. Every function is a pure function of
// its seed and coordinates, so pictures come out identical on every run.
//
// A period (in lattice cells of the first octave) makes the noise wrap around,
// which is how tiling strips and seamless animation loops are built: a loop
// that scrolls the noise by exactly one period ends where it began.
#pragma once

#include <cstdint>

// Hash of a lattice point to [0, 1).
float LatticeValue(uint32_t seed, int x, int y);

// Smooth value noise in [0, 1). periodX / periodY > 0 wrap the lattice.
float ValueNoise(uint32_t seed, float x, float y, int periodX = 0, int periodY = 0);

struct FbmSettings {
    int octaves = 4;
    float gain = 0.5f;    // amplitude factor per octave
    int periodX = 0;      // lattice period of the first octave (0: none); doubles per octave
    int periodY = 0;
};

// Fractal sum of value noise (frequency doubles per octave), normalised to [0, 1).
float Fbm(uint32_t seed, float x, float y, const FbmSettings& settings);

// Sharp-crested variant: 1 - |2n - 1| per octave, for rock ridges and creases.
float RidgedFbm(uint32_t seed, float x, float y, const FbmSettings& settings);

// A small deterministic generator for scattering things (stars, sparks, seeds).
struct Scatter {
    uint32_t state;
    explicit Scatter(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    float Uniform();                       // [0, 1)
    float Range(float lo, float hi);       // [lo, hi)
};
