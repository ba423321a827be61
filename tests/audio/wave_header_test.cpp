// The header check that guards every recording: only the canonical 44-byte
// mono 16-bit 22050 Hz PCM layout with a usable data length gets through.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/sound.h"
#include "audio/test_wav.h"

// Runs CheckWaveHeader on in-memory WAV images, first a good one with harmless deviations, then a
// table of copies that each carry one fault. Both the verdict and the reported length are checked,
// since a caller relies on the length only after success.
TEST(WaveHeader, AcceptsTheCanonicalLayoutAndReportsItsDataLength) {
    const auto wav = CanonicalWav(std::vector<int16_t>(10, 1));
    DWORD length = 0;
    EXPECT_TRUE(CheckWaveHeader(wav.data(), static_cast<DWORD>(wav.size()), &length));
    EXPECT_EQ(length, 20u);

    // Trailing bytes after the data are allowed; RIFF length, byte rate and
    // block alignment are not looked at.
    auto loose = wav;
    loose.push_back(0);
    PutLe32(loose, 4, 12345);
    PutLe32(loose, 28, 1);
    PutLe16(loose, 32, 7);
    EXPECT_TRUE(CheckWaveHeader(loose.data(), static_cast<DWORD>(loose.size()), &length));
    EXPECT_EQ(length, 20u);
}

TEST(WaveHeader, RejectsEachFault) {
    using Bytes = std::vector<BYTE>;
    struct Case {
        const char* fault;
        // Edits the image in place and may also resize it; the size passed to the check is read
        // afterwards.
        std::function<void(Bytes&)> spoil;
    } const cases[] = {
        {"44100 Hz", [](Bytes& b) { PutLe32(b, 24, 44100); }},
        {"stereo", [](Bytes& b) { PutLe16(b, 22, 2); }},
        {"8-bit", [](Bytes& b) { PutLe16(b, 34, 8); }},
        {"not PCM", [](Bytes& b) { PutLe16(b, 20, 3); }},
        {"odd data length", [](Bytes& b) { PutLe32(b, 40, 19); }},
        {"zero data length", [](Bytes& b) { PutLe32(b, 40, 0); }},
        {"data length beyond the size", [](Bytes& b) { PutLe32(b, 40, 22); }},
        {"huge data length", [](Bytes& b) { PutLe32(b, 40, 0xFFFFFFFE); }},
        {"a chunk before data",
         [](Bytes& b) {
             // This complete 12-byte chunk moves the data tag from offset 36 to 48.
             const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
             b.insert(b.begin() + 36, list.begin(), list.end());
         }},
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
        {"not WAVEfmt", [](Bytes& b) { b[12] = 'F'; }},
        {"under 44 bytes", [](Bytes& b) { b.resize(43); }},
        {"empty", [](Bytes& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // A fresh image per case keeps faults from piling up. It holds 20 data bytes, so a claimed
        // 22 overruns by one sample, while 19 fits and fails only for being odd.
        Bytes wav = CanonicalWav(std::vector<int16_t>(10, 1));
        c.spoil(wav);
        // A marker no case would report, proving that a rejected header leaves the caller's length
        // untouched.
        DWORD length = 777;
        EXPECT_FALSE(CheckWaveHeader(wav.data(), static_cast<DWORD>(wav.size()), &length)) << c.fault;
        EXPECT_EQ(length, 777u) << c.fault;
    }
    EXPECT_FALSE(CheckWaveHeader(nullptr, 100, nullptr));
}
