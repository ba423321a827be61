// The one WAV layout the sound channels accept: the canonical 44-byte header
// in front of mono 16-bit 22050 Hz PCM. The samples are played straight from
// the resource, so anything else must be refused rather than converted.
#include <cstring>

#include "audio/sound.h"

namespace {

constexpr DWORD kCanonicalHeaderBytes = 44;
constexpr int kRiffTagAt = 0;
constexpr int kWaveFmtTagAt = 8;
constexpr int kFormatTagAt = 20;
constexpr int kChannelsAt = 22;
constexpr int kSampleRateAt = 24;
constexpr int kBitsPerSampleAt = 34;
constexpr int kDataTagAt = 36;
constexpr int kDataLengthAt = 40;

constexpr WORD kPcmFormatTag = 1;
constexpr WORD kMono = 1;
constexpr DWORD kCueSampleRate = 22050;
constexpr WORD kCueBitsPerSample = 16;
constexpr DWORD kBytesPerSample = 2;

bool TagAt(const BYTE* bytes, int at, const char* tag) { return std::memcmp(bytes + at, tag, std::strlen(tag)) == 0; }

WORD Le16(const BYTE* bytes, int at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

DWORD Le32(const BYTE* bytes, int at) {
    return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
           static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

}  // namespace

bool CheckWaveHeader(const BYTE* bytes, DWORD size, DWORD* dataLength) {
    if (!bytes || size < kCanonicalHeaderBytes) return false;
    if (!TagAt(bytes, kRiffTagAt, "RIFF") || !TagAt(bytes, kWaveFmtTagAt, "WAVEfmt ") ||
        !TagAt(bytes, kDataTagAt, "data"))
        return false;
    const DWORD length = Le32(bytes, kDataLengthAt);
    if (length == 0 || length > size - kCanonicalHeaderBytes || length % kBytesPerSample != 0) return false;
    if (Le16(bytes, kFormatTagAt) != kPcmFormatTag || Le16(bytes, kChannelsAt) != kMono ||
        Le32(bytes, kSampleRateAt) != kCueSampleRate || Le16(bytes, kBitsPerSampleAt) != kCueBitsPerSample)
        return false;
    if (dataLength) *dataLength = length;
    return true;
}
