// Writing recordings in the game's one format: the canonical 44-byte header,
// PCM, mono, 22050 Hz, 16-bit, even data length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 22050;

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);
// Converts floats in [-1, 1] with clipping.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
