/*
 * Converts float samples to 16-bit integers and writes such integers as a mono PCM WAV file. The
 * header and samples are assembled in memory in file order, then written at once, with false
 * returned if opening, writing or closing fails.
 */
#include "common/wav_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static void PutLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);  // always even
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, 16, 4);             // fmt chunk size
    PutLe(out, 1, 2);              // PCM
    PutLe(out, 1, 2);              // mono
    PutLe(out, kSampleRate, 4);
    // Bytes per second: 22050 samples of 2 bytes make 44100.
    PutLe(out, kSampleRate * 2, 4);
    PutLe(out, 2, 2);              // block alignment
    PutLe(out, 16, 2);             // bits per sample
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes first because a louder sample would not fit 16 bits after scaling. Full
        // scale maps to 32767 and -32767, so silence stays at 0 and both sides scale alike.
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}
