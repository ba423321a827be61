// Small WAV files built in memory for the sound tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"

// Builds a whole WAV image in memory from samples, using two little-endian writers that tests also
// call later to alter single header fields. The writers overwrite in place and never grow the
// vector, so the field must already lie inside it.
inline void PutLe16(std::vector<BYTE>& b, size_t at, uint32_t v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
inline void PutLe32(std::vector<BYTE>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// The canonical 44-byte layout: RIFF, "WAVEfmt ", PCM, mono, 22050 Hz, 16-bit, "data" at 36.
inline std::vector<BYTE> CanonicalWav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<BYTE> b(44 + dataBytes);
    const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
    const size_t tagAt[] = {0, 8, 12, 36};
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 4; ++i) b[tagAt[t] + i] = static_cast<BYTE>(tags[t][i]);
    // The RIFF length leaves out its own first 8 bytes: ten samples give 36 + 20 = 56.
    PutLe32(b, 4, 36 + dataBytes);
    PutLe32(b, 16, 16);
    PutLe16(b, 20, 1);
    PutLe16(b, 22, 1);
    PutLe32(b, 24, 22050);
    PutLe32(b, 28, 44100);
    PutLe16(b, 32, 2);
    PutLe16(b, 34, 16);
    PutLe32(b, 40, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) PutLe16(b, 44 + 2 * i, static_cast<uint16_t>(samples[i]));
    return b;
}
