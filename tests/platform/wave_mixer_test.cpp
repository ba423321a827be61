// The wave layer's mixer, called directly: queues, loops, pause, reset and
// the sum of many voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "platform/wave/wave_mixer.h"

namespace {

// A written buffer over its own samples.
struct Buffer {
    std::vector<int16_t> samples;
    WAVEHDR header;

    explicit Buffer(std::vector<int16_t> s, DWORD loopFlags = 0, DWORD loops = 0) : samples(std::move(s)) {
        header.lpData = reinterpret_cast<const char*>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size() * 2);
        header.dwFlags = WHDR_PREPARED | loopFlags;
        header.dwLoops = loops;
    }
    bool Queued() const { return header.dwFlags.load() & WHDR_INQUEUE; }
    bool Done() const { return header.dwFlags.load() & WHDR_DONE; }
};

std::vector<int16_t> Ramp(int n, int start = 1) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>(start + i);
    return s;
}

std::vector<int16_t> Mix(WaveVoice& voice, int frames) {
    std::vector<int16_t> out(frames, 0x7777);  // anything the mixer fails to write shows
    WaveVoice* voices[] = {&voice};
    MixWaveVoices(voices, 1, out.data(), frames);
    return out;
}

constexpr DWORD kLoopBoth = WHDR_BEGINLOOP | WHDR_ENDLOOP;

}  // namespace

TEST(WaveMixer, WrittenBufferPlaysOnceAndIsMarkedDone) {
    WaveVoice voice;
    Buffer b(Ramp(300));
    QueueWaveBuffer(voice, &b.header);
    EXPECT_TRUE(b.Queued());
    EXPECT_FALSE(b.Done());

    const auto out = Mix(voice, 500);  // spans a mixer chunk boundary too
    for (int i = 0; i < 300; ++i) ASSERT_EQ(out[i], i + 1) << i;
    for (int i = 300; i < 500; ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_FALSE(b.Queued());
    EXPECT_TRUE(b.Done());
    EXPECT_FALSE(WaveVoiceBusy(voice));
}

TEST(WaveMixer, QueuedBuffersPlayInOrderAndAnOddTrailingByteIsSkipped) {
    WaveVoice voice;
    Buffer first(Ramp(4, 10));
    Buffer second(Ramp(2, 100));
    first.header.dwBufferLength = 7;  // three samples and half of a fourth, which never plays
    QueueWaveBuffer(voice, &first.header);
    QueueWaveBuffer(voice, &second.header);

    const auto out = Mix(voice, 2);
    EXPECT_EQ(out, (std::vector<int16_t>{10, 11}));
    EXPECT_TRUE(first.Queued());
    const auto rest = Mix(voice, 4);
    EXPECT_EQ(rest, (std::vector<int16_t>{12, 100, 101, 0}));
    EXPECT_TRUE(first.Done());
    EXPECT_TRUE(second.Done());
}

TEST(WaveMixer, EndlessLoopRepeatsUntilReset) {
    WaveVoice voice;
    Buffer loop(Ramp(70), kLoopBoth, kWaveLoopForever);
    QueueWaveBuffer(voice, &loop.header);

    const auto out = Mix(voice, 70 * 40 + 13);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<int16_t>(i % 70 + 1)) << i;
    EXPECT_TRUE(loop.Queued());

    DropWaveBuffers(voice);
    EXPECT_TRUE(loop.Done());
    EXPECT_FALSE(loop.Queued());
    EXPECT_EQ(Mix(voice, 5), std::vector<int16_t>(5, 0));
}

TEST(WaveMixer, CountedLoopPlaysItsPassesThenTheNextBuffer) {
    WaveVoice voice;
    Buffer loop(Ramp(4), kLoopBoth, 3);
    Buffer after(Ramp(2, 50));
    QueueWaveBuffer(voice, &loop.header);
    QueueWaveBuffer(voice, &after.header);

    const auto out = Mix(voice, 15);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 50, 51, 0}));
    EXPECT_TRUE(loop.Done());
    EXPECT_TRUE(after.Done());
}

TEST(WaveMixer, EmptyEndlessLoopDoesNotHangTheMixer) {
    WaveVoice voice;
    Buffer empty(std::vector<int16_t>{}, kLoopBoth, kWaveLoopForever);
    empty.header.lpData = "";
    QueueWaveBuffer(voice, &empty.header);
    EXPECT_EQ(Mix(voice, 8), std::vector<int16_t>(8, 0));
    EXPECT_TRUE(empty.Done());
}

TEST(WaveMixer, PauseKeepsThePositionAndRestartContinuesFromIt) {
    WaveVoice voice;
    Buffer b(Ramp(100));
    QueueWaveBuffer(voice, &b.header);
    EXPECT_EQ(Mix(voice, 30).back(), 30);

    voice.paused = true;
    EXPECT_EQ(Mix(voice, 50), std::vector<int16_t>(50, 0));
    EXPECT_TRUE(b.Queued());

    voice.paused = false;
    const auto out = Mix(voice, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{31, 32, 33}));
}

TEST(WaveMixer, ResetStopsAtOnceAndKeepsThePause) {
    WaveVoice voice;
    Buffer a(Ramp(100));
    Buffer b(Ramp(100));
    QueueWaveBuffer(voice, &a.header);
    QueueWaveBuffer(voice, &b.header);
    Mix(voice, 10);
    voice.paused = true;

    DropWaveBuffers(voice);
    EXPECT_TRUE(a.Done() && b.Done());
    EXPECT_FALSE(a.Queued() || b.Queued());
    EXPECT_FALSE(WaveVoiceBusy(voice));
    EXPECT_TRUE(voice.paused);

    // Written again after the reset, the buffer starts from its beginning.
    voice.paused = false;
    QueueWaveBuffer(voice, &a.header);
    EXPECT_EQ(Mix(voice, 2), (std::vector<int16_t>{1, 2}));
}

// Twelve voices at full scale, as when every channel sounds at once: tones
// that together go far past 16 bits, and a stretch where all of them sit at
// the top and then at the bottom of the range.
TEST(WaveMixer, TwelveFullScaleVoicesAreLimitedNeverClipped) {
    constexpr int kVoices = 12;
    constexpr int kFrames = 4000;
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::vector<std::unique_ptr<WaveVoice>> voices;
    std::vector<WaveVoice*> pointers;
    for (int v = 0; v < kVoices; ++v) {
        std::vector<int16_t> s(kFrames);
        for (int i = 0; i < kFrames; ++i)
            s[i] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * M_PI * (110 + 37 * v) * i / 22050.0)));
        for (int i = 3000; i < 3100; ++i) s[i] = 32767;
        for (int i = 3100; i < 3200; ++i) s[i] = -32768;
        buffers.push_back(std::make_unique<Buffer>(std::move(s)));
        voices.push_back(std::make_unique<WaveVoice>());
        QueueWaveBuffer(*voices.back(), &buffers.back()->header);
        pointers.push_back(voices.back().get());
    }
    std::vector<int16_t> out(kFrames);
    MixWaveVoices(pointers.data(), kVoices, out.data(), kFrames);

    std::vector<std::pair<int32_t, int16_t>> sumAndOut;
    int overKnee = 0;
    for (int i = 0; i < kFrames; ++i) {
        int32_t sum = 0;
        for (const auto& b : buffers) sum += b->samples[i];
        ASSERT_NE(out[i], 32767) << "clipped at frame " << i;
        ASSERT_NE(out[i], -32768) << "clipped at frame " << i;
        ASSERT_EQ(out[i] < 0, sum < 0) << "frame " << i;
        if (std::abs(sum) <= kWaveLimiterKnee) ASSERT_EQ(out[i], sum) << "frame " << i;
        else ++overKnee;
        sumAndOut.emplace_back(sum, out[i]);
    }
    EXPECT_GT(overKnee, kFrames / 4) << "the case must go far past the knee for the test to mean anything";
    // The curve keeps the order of the sums: louder in, never quieter out.
    std::sort(sumAndOut.begin(), sumAndOut.end());
    for (size_t k = 1; k < sumAndOut.size(); ++k)
        ASSERT_LE(sumAndOut[k - 1].second, sumAndOut[k].second) << "sum " << sumAndOut[k].first;
    for (const auto& b : buffers) EXPECT_TRUE(b->Done());
}

// Sums on either side of the knee: exact up to it, then bent smoothly (no
// step larger than the step in, and a slope that starts at one).
TEST(WaveMixer, TheLimiterIsExactUpToItsKneeAndContinuousPastIt) {
    std::vector<int16_t> a, b;
    for (int32_t sum = kWaveLimiterKnee - 200; sum <= 65000; sum += 50) {
        a.push_back(static_cast<int16_t>(sum / 2));
        b.push_back(static_cast<int16_t>(sum - sum / 2));
        a.push_back(static_cast<int16_t>(-(sum / 2)));
        b.push_back(static_cast<int16_t>(-(sum - sum / 2)));
    }
    Buffer first(a), second(b);
    WaveVoice v1, v2;
    QueueWaveBuffer(v1, &first.header);
    QueueWaveBuffer(v2, &second.header);
    WaveVoice* voices[] = {&v1, &v2};
    std::vector<int16_t> out(a.size());
    MixWaveVoices(voices, 2, out.data(), static_cast<int>(out.size()));
    for (size_t i = 0; i < out.size(); i += 2) {
        const int32_t sum = a[i] + b[i];
        ASSERT_EQ(out[i + 1], -out[i]) << "the curve is the same for both signs, sum " << sum;
        if (sum <= kWaveLimiterKnee) ASSERT_EQ(out[i], sum);
        else ASSERT_LT(out[i], sum);
        if (i >= 2) {
            ASSERT_GE(out[i], out[i - 2]);
            ASSERT_LE(out[i] - out[i - 2], 50) << "sum " << sum;
        }
    }
    EXPECT_LT(out[out.size() - 2], 32767);
}

// The game's two loops, the ambience and the music, sound together all
// through a duel: their sum stays under the knee, so the mixer hands it on
// exactly as added, over the whole common period of the two.
TEST(WaveMixer, TheTwoLoopsAlonePassUnchanged) {
    auto read = [](const char* name) {
        std::ifstream in(std::string(KZ_ASSET_DIR) + "/" + name, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<int16_t> s(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
        if (!s.empty()) std::memcpy(s.data(), bytes.data() + 44, s.size() * 2);
        return s;
    };
    Buffer ambience(read("201_ambience.wav"), kLoopBoth, kWaveLoopForever);
    Buffer music(read("206_music.wav"), kLoopBoth, kWaveLoopForever);
    ASSERT_FALSE(ambience.samples.empty());
    ASSERT_FALSE(music.samples.empty());
    WaveVoice a, m;
    QueueWaveBuffer(a, &ambience.header);
    QueueWaveBuffer(m, &music.header);
    WaveVoice* voices[] = {&a, &m};
    const size_t frames = std::max(ambience.samples.size(), music.samples.size()) + 1000;  // past one wrap of each
    std::vector<int16_t> out(frames);
    MixWaveVoices(voices, 2, out.data(), static_cast<int>(frames));
    for (size_t i = 0; i < frames; ++i) {
        const int32_t sum = ambience.samples[i % ambience.samples.size()] + music.samples[i % music.samples.size()];
        ASSERT_EQ(out[i], sum) << "frame " << i;
    }
}
