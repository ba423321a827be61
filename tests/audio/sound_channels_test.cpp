// The twelve sound channels on the real wave layer (dummy audio driver, mixer
// held so each test advances the sound itself), fed with small recordings
// whose samples count up from 1: the mix shows which sounds play and where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "audio/sound.h"
#include "audio/test_wav.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/testing/wave_hooks.h"
#include "shared/resource_ids.h"

namespace {

constexpr int kOneShotSamples = 4000;
constexpr int kLoopSamples = 3000;
constexpr int kMusicScale = 2;  // the music counts up in twos, so ambience and music tell apart

constexpr int kAllRecordings[] = {
    kResAmbience,
    kResSwingA,       kResSwingB,       kResSwingC,
    kResParryA,       kResParryB,       kResParryC,
    kResHit,          kResDuelStart,    kResMusic,
    kResPlayerCryA,   kResPlayerCryB,   kResPlayerCryC,
    kResCpuCryA,      kResCpuCryB,      kResCpuCryC,
    kResPlayerHurtA,  kResPlayerHurtB,  kResPlayerHurtC,
    kResCpuHurtA,     kResCpuHurtB,     kResCpuHurtC,
    kResPlayerDeathA, kResPlayerDeathB, kResPlayerDeathC,
    kResCpuDeathA,    kResCpuDeathB,    kResCpuDeathC,
};

std::vector<int16_t> Ramp(int n, int step = 1) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>(step * (i + 1));
    return s;
}

void Install(int id, const std::vector<BYTE>& bytes) {
    PlatformOverrideResource(RT_RCDATA(), id, bytes.data(), static_cast<DWORD>(bytes.size()));
}

class SoundChannels : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WaveOutHoldMixer(true);
        for (int id : kAllRecordings) {
            if (id == kResAmbience) Install(id, CanonicalWav(Ramp(kLoopSamples)));
            else if (id == kResMusic) Install(id, CanonicalWav(Ramp(kLoopSamples, kMusicScale)));
            else Install(id, CanonicalWav(Ramp(kOneShotSamples)));
        }
    }
    void TearDown() override {
        CloseSoundChannels(g);
        PlatformClearResourceOverrides();
        WaveOutHoldMixer(false);
        EXPECT_EQ(WaveOutOpenDeviceCount(), 0);
    }

    // Opens the channels and makes the program active, as window creation does.
    void OpenActive() {
        OpenSoundChannels(g);
        SetAudioPaused(g, false);
    }
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(frames);
        EXPECT_TRUE(WaveOutMixNow(out.data(), frames));
        return out;
    }
    int16_t Next() { return Mix(1)[0]; }
    bool Sounding(int channel) const { return ChannelSounding(g.sound[channel]); }
    // The one queued recording of a channel, or -1.
    int Playing(int channel) const {
        int playing = -1;
        for (int v = 0; v < g.sound[channel].count; ++v)
            if (g.sound[channel].headers[v].dwFlags.load() & WHDR_INQUEUE) {
                EXPECT_EQ(playing, -1) << "channel " << channel << " plays two recordings at once";
                playing = v;
            }
        return playing;
    }
    // The window procedure's M and B keys followed by its tail.
    void PressM() {
        g.muteAll = !g.muteAll;
        if (g.muteAll) StopOneShots(g);
        SetAudioPaused(g, false);
    }
    void PressB() {
        g.musicOn = !g.musicOn;
        SetAudioPaused(g, false);
    }

    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    GameState& g = *state;
};

}  // namespace

TEST_F(SoundChannels, OpenPreparesEveryRecordingOfTheCueTable) {
    OpenSoundChannels(g);
    const int expectedCount[kSoundChannelCount] = {1, 3, 3, 1, 1, 1, 3, 3, 3, 3, 3, 3};
    for (int i = 0; i < kSoundChannelCount; ++i) {
        const SoundChannel& c = g.sound[i];
        ASSERT_NE(c.device, nullptr) << i;
        EXPECT_EQ(c.count, expectedCount[i]) << i;
        EXPECT_EQ(c.next, 0) << i;
        const bool loop = i == CueAmbience || i == CueMusic;
        const DWORD flags = c.headers[0].dwFlags.load();
        EXPECT_EQ((flags & (WHDR_BEGINLOOP | WHDR_ENDLOOP)) != 0, loop) << i;
        EXPECT_EQ(c.headers[0].dwLoops, loop ? 0xFFFFFFFFu : 0u) << i;
        EXPECT_EQ(c.headers[0].dwBufferLength, static_cast<DWORD>(2 * (loop ? kLoopSamples : kOneShotSamples))) << i;
        EXPECT_FALSE(Sounding(i)) << "nothing plays before the program is active";
    }
    // The buffer is the resource itself, just past its header.
    const HRSRC found = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kResSwingA), RT_RCDATA());
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(GetModuleHandleW(nullptr), found)));
    EXPECT_EQ(g.sound[CueSwing].headers[0].lpData, bytes + 44);
}

TEST_F(SoundChannels, ABadRecordingSilencesOnlyItsOwnPlace) {
    auto wrongRate = CanonicalWav(Ramp(100));
    PutLe32(wrongRate, 24, 44100);
    auto stereo = CanonicalWav(Ramp(100));
    PutLe16(stereo, 22, 2);
    Install(kResSwingB, wrongRate);                                // a further swing recording
    Install(kResHit, stereo);                                 // the only hit recording
    PlatformOverrideResource(RT_RCDATA(), kResDuelStart, nullptr, 0);  // the duel start is missing
    OpenActive();

    EXPECT_EQ(g.sound[CueSwing].count, 2);
    EXPECT_EQ(g.sound[CueHit].count, 0);
    EXPECT_EQ(g.sound[CueHit].device, nullptr);
    EXPECT_EQ(g.sound[CueDuelStart].device, nullptr);

    // The swing's two good recordings (202, 402) take turns.
    PlayChannel(g, CueSwing);
    PlayChannel(g, CueSwing);
    PlayChannel(g, CueSwing);
    EXPECT_EQ(Playing(CueSwing), 0);
    EXPECT_EQ(g.sound[CueSwing].next, 1);

    PlayChannel(g, CueHit);
    PlayChannel(g, CueDuelStart);
    EXPECT_FALSE(Sounding(CueHit));
    EXPECT_FALSE(Sounding(CueDuelStart));
}

TEST_F(SoundChannels, VariantsTakeTurnsAndACueRestartsItself) {
    OpenSoundChannels(g);  // the loops stay unstarted: only the cues under test sound
    PlayChannel(g, CueParry);
    EXPECT_EQ(Playing(CueParry), 0);
    for (int expected : {1, 2, 0, 1}) {
        Mix(300);
        PlayChannel(g, CueParry);  // cuts off the one still sounding
        EXPECT_EQ(Playing(CueParry), expected);
    }
    // A cue with one recording starts it over.
    PlayChannel(g, CueHit);
    Mix(500);
    PlayChannel(g, CueHit);
    EXPECT_EQ(Playing(CueHit), 0);
    EXPECT_EQ(g.sound[CueHit].next, 0);

    // The parry has played 500 samples since its last start, the hit none.
    EXPECT_EQ(Next(), 501 + 1);
}

TEST_F(SoundChannels, AFighterCueCutsOnlyThatFightersOtherVoices) {
    OpenActive();
    PlayChannel(g, CueSwing);
    PlayFighterCue(g, CuePlayerHurt, kPlayerIndex);
    PlayFighterCue(g, CuePlayerHurt, kCpuIndex);
    EXPECT_TRUE(Sounding(CuePlayerHurt));
    EXPECT_TRUE(Sounding(CueCpuHurt));

    PlayFighterCue(g, CuePlayerDeath, kPlayerIndex);
    EXPECT_FALSE(Sounding(CuePlayerHurt));
    EXPECT_TRUE(Sounding(CuePlayerDeath));
    EXPECT_TRUE(Sounding(CueCpuHurt));

    PlayFighterCue(g, CuePlayerStrike, kCpuIndex);
    EXPECT_TRUE(Sounding(CueCpuStrike));
    EXPECT_FALSE(Sounding(CueCpuHurt));
    EXPECT_TRUE(Sounding(CuePlayerDeath));
    EXPECT_FALSE(Sounding(CuePlayerStrike));
    EXPECT_TRUE(Sounding(CueSwing)) << "the shared cues are no fighter's voice";

    // A fighter's own cue again restarts with its next recording.
    PlayFighterCue(g, CuePlayerDeath, kPlayerIndex);
    EXPECT_EQ(Playing(CuePlayerDeath), 1);
}

TEST_F(SoundChannels, MuteStopsOneShotsAndPausesLoopsThenResumesThemWhereTheyStopped) {
    OpenActive();
    EXPECT_TRUE(Sounding(CueAmbience));
    EXPECT_TRUE(Sounding(CueMusic));
    EXPECT_EQ(Mix(100)[99], 100 + kMusicScale * 100);
    PlayChannel(g, CueSwing);
    PlayFighterCue(g, CuePlayerStrike, kPlayerIndex);

    PressM();
    EXPECT_FALSE(Sounding(CueSwing));
    EXPECT_FALSE(Sounding(CuePlayerStrike));
    EXPECT_TRUE(Sounding(CueAmbience)) << "paused, not reset";
    PlayChannel(g, CueParry);
    PlayFighterCue(g, CuePlayerHurt, kPlayerIndex);
    EXPECT_FALSE(Sounding(CueParry));
    EXPECT_FALSE(Sounding(CuePlayerHurt));
    EXPECT_EQ(Mix(200), std::vector<int16_t>(200, 0));

    PressM();
    EXPECT_EQ(Next(), 101 + kMusicScale * 101);
}

TEST_F(SoundChannels, MusicSwitchActsOnTheMusicAlone) {
    g.musicOn = false;
    OpenActive();
    EXPECT_TRUE(Sounding(CueAmbience));
    EXPECT_FALSE(Sounding(CueMusic)) << "the music never started";
    EXPECT_EQ(Mix(10)[9], 10);

    PressB();  // music on: it starts from its beginning
    EXPECT_EQ(Next(), 11 + kMusicScale * 1);
    PressB();  // off: paused
    EXPECT_EQ(Next(), 12);
    EXPECT_TRUE(Sounding(CueMusic));

    PressM();
    PressB();  // on again, but muted: nothing sounds
    EXPECT_EQ(Mix(10), std::vector<int16_t>(10, 0));
    PressM();  // unmuted: the music resumes where B paused it
    EXPECT_EQ(Next(), 13 + kMusicScale * 2);

    PressM();
    PressB();  // off while muted...
    PressM();  // ...so unmuting brings back the ambience only
    EXPECT_EQ(Next(), 14);
}

TEST_F(SoundChannels, InactivityPausesEverythingAndActivityResumesWhereItStopped) {
    OpenActive();
    PlayChannel(g, CueHit);
    Mix(100);
    SetAudioPaused(g, true);
    EXPECT_EQ(Mix(300), std::vector<int16_t>(300, 0));
    for (int i : {CueAmbience, CueMusic, CueHit}) EXPECT_TRUE(Sounding(i)) << i;
    SetAudioPaused(g, false);
    EXPECT_EQ(Next(), 101 + kMusicScale * 101 + 101);
}

TEST_F(SoundChannels, StoppingOneShotsForANewDuelKeepsTheLoops) {
    OpenActive();
    for (int i : {CueSwing, CueParry, CueHit, CueDuelStart}) PlayChannel(g, i);
    PlayFighterCue(g, CuePlayerDeath, kPlayerIndex);
    PlayFighterCue(g, CuePlayerStrike, kCpuIndex);
    Mix(50);
    StopOneShots(g);
    for (int i = 0; i < kSoundChannelCount; ++i)
        EXPECT_EQ(Sounding(i), i == CueAmbience || i == CueMusic) << i;
    EXPECT_EQ(Next(), 51 + kMusicScale * 51);
}

TEST_F(SoundChannels, WithoutAudioEverythingStaysSilentAndHarmless) {
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "kz-no-such-driver", 1);
    OpenActive();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    for (const SoundChannel& c : g.sound) {
        EXPECT_EQ(c.device, nullptr);
        EXPECT_EQ(c.count, 0);
    }
    for (int i = 0; i < kSoundChannelCount; ++i) PlayChannel(g, i);
    PlayFighterCue(g, CuePlayerDeath, kCpuIndex);
    StopOneShots(g);
    SetAudioPaused(g, true);
    for (int i = 0; i < kSoundChannelCount; ++i) EXPECT_FALSE(Sounding(i));
}

// The recordings the build embeds pass the same check and fill every place.
TEST(EmbeddedRecordings, FillEveryChannel) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto g = std::make_unique<GameState>();
    OpenSoundChannels(*g);
    const int expectedCount[kSoundChannelCount] = {1, 3, 3, 1, 1, 1, 3, 3, 3, 3, 3, 3};
    for (int i = 0; i < kSoundChannelCount; ++i) EXPECT_EQ(g->sound[i].count, expectedCount[i]) << i;
    CloseSoundChannels(*g);
}
