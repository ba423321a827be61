// The generated recordings as files: the one WAV layout the game accepts,
// the exact length of each, peaks under -1 dBFS, one-shots that start and end
// at rest, and the two loops wrapping around without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/wave/wave_mixer.h"
#include "support/asset_files.h"

namespace {

struct Expected {
    const char* file;
    double seconds;
    bool loop;
};

constexpr Expected kRecordings[] = {
    {"201_ambience.wav", 6.00, true},         {"202_swing_a.wav", 0.40, false},
    {"302_swing_b.wav", 0.46, false},         {"402_swing_c.wav", 0.33, false},
    {"203_parry_a.wav", 0.76, false},         {"303_parry_b.wav", 0.52, false},
    {"403_parry_c.wav", 0.80, false},         {"204_hit.wav", 0.25, false},
    {"205_duel_start.wav", 1.20, false},      {"206_music.wav", 48.00, true},
    {"207_player_cry_a.wav", 0.52, false},    {"307_player_cry_b.wav", 0.93, false},
    {"407_player_cry_c.wav", 0.62, false},    {"208_cpu_cry_a.wav", 1.62, false},
    {"308_cpu_cry_b.wav", 0.73, false},       {"408_cpu_cry_c.wav", 1.25, false},
    {"209_player_hurt_a.wav", 0.71, false},   {"309_player_hurt_b.wav", 0.57, false},
    {"409_player_hurt_c.wav", 0.49, false},   {"210_cpu_hurt_a.wav", 0.39, false},
    {"310_cpu_hurt_b.wav", 0.25, false},      {"410_cpu_hurt_c.wav", 0.64, false},
    {"211_player_death_a.wav", 0.78, false},  {"311_player_death_b.wav", 0.60, false},
    {"411_player_death_c.wav", 0.47, false},  {"212_cpu_death_a.wav", 1.51, false},
    {"312_cpu_death_b.wav", 3.50, false},     {"412_cpu_death_c.wav", 0.91, false},
};

constexpr int kRate = 22050;
constexpr double kFullScale = 32768.0;

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

std::vector<double> Samples(const std::vector<unsigned char>& bytes) {
    std::vector<double> s;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) s.push_back(static_cast<int16_t>(Le16(bytes, at)));
    return s;
}

double Percentile(std::vector<double> v, double p) {
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// How much a sample's second difference stands out from its neighbourhood's:
// a click (a jump in the wave) makes a spike that its surroundings do not have.
double ClickScore(const std::vector<double>& s, long i) {
    const long n = static_cast<long>(s.size());
    auto at = [&](long k) { return s[static_cast<size_t>((k % n + n) % n)]; };
    auto second = [&](long k) { return at(k + 1) - 2 * at(k) + at(k - 1); };
    constexpr long kNeighbourhood = 64;
    double sum = 0;
    int count = 0;
    for (long k = i - kNeighbourhood; k <= i + kNeighbourhood; ++k) {
        if (std::labs(k - i) <= 2) continue;
        sum += second(k) * second(k);
        ++count;
    }
    return std::fabs(second(i)) / (std::sqrt(sum / count) + 1.0);
}

}  // namespace

TEST(SoundAssets, EveryRecordingHasTheCanonicalLayoutAndItsExactLength) {
    for (const Expected& e : kRecordings) {
        SCOPED_TRACE(e.file);
        const auto b = kztest::ReadAsset(e.file);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(Le32(b, 16), 16u);     // fmt chunk size: "data" follows at 36
        EXPECT_EQ(Le16(b, 20), 1);       // PCM
        EXPECT_EQ(Le16(b, 22), 1);       // mono
        EXPECT_EQ(Le32(b, 24), 22050u);
        EXPECT_EQ(Le32(b, 28), 44100u);  // bytes per second
        EXPECT_EQ(Le16(b, 32), 2);       // block alignment
        EXPECT_EQ(Le16(b, 34), 16);
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
        EXPECT_EQ(Le32(b, 40), b.size() - 44);
        EXPECT_EQ(Le32(b, 40) % 2, 0u);
        EXPECT_EQ(Le32(b, 40) / 2, static_cast<uint32_t>(std::lround(e.seconds * kRate)));
    }
}

TEST(SoundAssets, PeaksStayUnderMinusOneDbfsAndNothingIsSilent) {
    const double ceiling = kFullScale * std::pow(10.0, -1.0 / 20);
    for (const Expected& e : kRecordings) {
        SCOPED_TRACE(e.file);
        const auto s = Samples(kztest::ReadAsset(e.file));
        ASSERT_FALSE(s.empty());
        double peak = 0, sum = 0;
        for (double v : s) peak = std::max(peak, std::fabs(v)), sum += v * v;
        EXPECT_LE(peak, ceiling);
        const double rmsDb = 10 * std::log10(sum / static_cast<double>(s.size()) / (kFullScale * kFullScale));
        EXPECT_GT(rmsDb, -45.0) << "far too quiet to be heard in the game";
    }
}

TEST(SoundAssets, OneShotsStartAndEndAtRest) {
    constexpr size_t kMillisecond = kRate / 1000;
    for (const Expected& e : kRecordings) {
        if (e.loop) continue;
        SCOPED_TRACE(e.file);
        const auto s = Samples(kztest::ReadAsset(e.file));
        ASSERT_GT(s.size(), 4 * kMillisecond);
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(std::fabs(s.front()), 32.0);
        EXPECT_LE(std::fabs(s.back()), 32.0);
        double head = 0, tail = 0;
        for (size_t i = 0; i < kMillisecond; ++i) {
            head = std::max(head, std::fabs(s[i]));
            tail = std::max(tail, std::fabs(s[s.size() - 1 - i]));
        }
        EXPECT_LE(head, 0.3 * peak) << "the first millisecond must rise, not jump";
        EXPECT_LE(tail, 0.05 * peak) << "the last millisecond must have faded";
    }
}

TEST(SoundAssets, LoopsWrapWithoutASeam) {
    for (const Expected& e : kRecordings) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.file);
        const auto s = Samples(kztest::ReadAsset(e.file));
        const long n = static_cast<long>(s.size());
        ASSERT_GT(n, 1000);

        // The step across the wrap is an ordinary step of this recording.
        std::vector<double> steps;
        for (long i = 1; i < n; ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), Percentile(steps, 0.999));

        // No click: the wave's curvature at the wrap does not stand out from its
        // surroundings more than it does almost anywhere inside the recording.
        std::vector<double> scores;
        for (long i = 64; i < n - 64; i += 7) scores.push_back(ClickScore(s, i));
        const double usual = Percentile(scores, 0.999);
        for (long i : {n - 2, n - 1, 0L, 1L}) EXPECT_LE(ClickScore(s, i), usual) << "at sample " << i;

        // No change of sound: the level in each of three bands just before the
        // wrap and just after it are as alike as anywhere else.
        auto bandLevels = [&](long from, long length) {
            double low = 0, mid = 0, high = 0, smooth = 0;
            for (long k = from; k < from + length; ++k) {
                const double x = s[static_cast<size_t>((k % n + n) % n)];
                const double prev = s[static_cast<size_t>(((k - 1) % n + n) % n)];
                smooth += 0.05 * (x - smooth);
                low += smooth * smooth;
                mid += (x - smooth) * (x - smooth);
                high += (x - prev) * (x - prev);
            }
            return std::vector<double>{10 * std::log10(low + 1), 10 * std::log10(mid + 1), 10 * std::log10(high + 1)};
        };
        constexpr long kWindow = 2048;
        auto jump = [&](long at) {
            const auto before = bandLevels(at - kWindow, kWindow), after = bandLevels(at, kWindow);
            double worst = 0;
            for (size_t b = 0; b < before.size(); ++b) worst = std::max(worst, std::fabs(before[b] - after[b]));
            return worst;
        };
        std::vector<double> jumps;
        for (long at = kWindow; at < n - kWindow; at += kWindow / 4) jumps.push_back(jump(at));
        EXPECT_LE(jump(0), Percentile(jumps, 0.99));
    }
}

// The ambience and the music sound together through every duel, started at
// any offset from each other: even their two peaks coinciding stay under the
// mixer's limiter knee, so the mixer passes the loops alone unchanged.
TEST(SoundAssets, TheTwoLoopsTogetherStayUnderTheMixersKnee) {
    double peaks = 0;
    for (const char* loop : {"201_ambience.wav", "206_music.wav"}) {
        double peak = 0;
        for (double v : Samples(kztest::ReadAsset(loop))) peak = std::max(peak, std::fabs(v));
        peaks += peak;
    }
    EXPECT_LE(peaks, kWaveLimiterKnee);
}
