// The waveOut layer over SDL audio: argument and state checks, devices mixed
// through their handles, the audio thread marking buffers done, the disk
// driver's output of a known tone, a machine without any audio driver, the SDL
// device open only while a voice plays, and a sound server that never answers.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/wave.h"
#include "platform/testing/wave_hooks.h"

namespace {

constexpr WAVEFORMATEX kGameFormat = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
constexpr int kRate = 22050;

// Sets an environment variable for one scope (SDL reads the audio driver from it).
struct ScopedEnv {
    std::string name;
    bool had = false;
    std::string old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) had = true, old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

struct Buffer {
    std::vector<int16_t> samples;
    WAVEHDR header;
    explicit Buffer(std::vector<int16_t> s) : samples(std::move(s)) {
        header.lpData = reinterpret_cast<const char*>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size() * 2);
    }
    DWORD Flags() const { return header.dwFlags.load(); }
};

std::vector<int16_t> Constant(int n, int16_t value) { return std::vector<int16_t>(n, value); }

std::vector<int16_t> Tone(double hz, int n, double amplitude) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>(std::lround(amplitude * std::cos(2 * M_PI * hz * i / kRate)));
    return s;
}

HWAVEOUT OpenGameDevice() {
    HWAVEOUT device = nullptr;
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &kGameFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    return device;
}

bool WaitUntilDone(const Buffer& b, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (b.Flags() & WHDR_DONE) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Frequency from the zero crossings over the samples' span.
double ZeroCrossingHz(const std::vector<float>& s, double rate) {
    int crossings = 0, first = -1, last = -1;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    if (crossings < 2) return 0;
    return (crossings - 1) / 2.0 / ((last - first) / rate);
}

class WaveOut : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void TearDown() override { EXPECT_EQ(WaveOutOpenDeviceCount(), 0) << "a test left a device open"; }
};

}  // namespace

TEST_F(WaveOut, OpenAcceptsOnlyTheGameFormatOnTheDefaultDevice) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
    } const cases[] = {
        {"44100 Hz", {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0}},
        {"stereo", {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0}},
        {"8-bit", {WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0}},
        {"not PCM", {3, 1, 22050, 44100, 2, 16, 0}},
    };
    for (const Case& c : cases) {
        HWAVEOUT device = reinterpret_cast<HWAVEOUT>(1);
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &c.format, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT) << c.what;
        EXPECT_EQ(device, nullptr) << c.what;
    }
    HWAVEOUT device = nullptr;
    EXPECT_EQ(waveOutOpen(&device, 7, &kGameFormat, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &kGameFormat, 0, 0, 0x30000), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &kGameFormat, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(WaveOutOpenDeviceCount(), 0);

    device = OpenGameDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(WaveOutOpenDeviceCount(), 1);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

TEST_F(WaveOut, BuffersFollowPrepareWriteResetUnprepareAndClose) {
    WaveOutHoldMixer(true);
    HWAVEOUT device = OpenGameDevice();
    Buffer b(Constant(1000, 5));

    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(b.Flags(), WHDR_PREPARED);
    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(b.Flags(), WHDR_PREPARED | WHDR_INQUEUE);
    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);

    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    EXPECT_EQ(b.Flags(), WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(b.Flags(), WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);

    // The handle is gone: every call refuses it rather than touching freed memory.
    EXPECT_EQ(waveOutReset(device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutPause(device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutPrepareHeader(nullptr, &b.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    WaveOutHoldMixer(false);
}

TEST_F(WaveOut, OpenDevicesAreMixedAndPausedThroughTheirHandles) {
    WaveOutHoldMixer(true);
    HWAVEOUT a = OpenGameDevice();
    HWAVEOUT b = OpenGameDevice();
    Buffer ba(Constant(100, 1000));
    Buffer bb(Constant(100, 20));
    for (auto [device, buffer] : {std::pair{a, &ba}, std::pair{b, &bb}}) {
        waveOutPrepareHeader(device, &buffer->header, sizeof(WAVEHDR));
        waveOutWrite(device, &buffer->header, sizeof(WAVEHDR));
    }
    std::vector<int16_t> out(10);
    ASSERT_TRUE(WaveOutMixNow(out.data(), 10));
    EXPECT_EQ(out, Constant(10, 1020));

    waveOutPause(b);
    WaveOutMixNow(out.data(), 10);
    EXPECT_EQ(out, Constant(10, 1000));
    waveOutRestart(b);
    std::vector<int16_t> rest(100);
    WaveOutMixNow(rest.data(), 100);
    EXPECT_EQ(rest[79], 1020);  // a played 80 more, b 80 after its pause...
    EXPECT_EQ(rest[80], 20);    // ...so a ends first, b plays on for the 10 it missed
    EXPECT_EQ(rest[90], 0);

    for (HWAVEOUT d : {a, b}) EXPECT_EQ(waveOutClose(d), MMSYSERR_NOERROR);
    WaveOutHoldMixer(false);
}

TEST_F(WaveOut, AWrittenBufferIsMarkedDoneAfterItsLength) {
    WaveOutHoldMixer(true);  // the test mixes in the audio thread's place, sample by sample
    HWAVEOUT device = OpenGameDevice();
    Buffer b(Constant(kRate / 10, 100));  // 0.1 s
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    std::vector<int16_t> out(kRate / 10);
    ASSERT_TRUE(WaveOutMixNow(out.data(), kRate / 10 - 1));
    EXPECT_EQ(b.Flags(), WHDR_PREPARED | WHDR_INQUEUE) << "one sample short of its length";
    WaveOutMixNow(out.data(), 1);
    EXPECT_TRUE(b.Flags() & WHDR_DONE);
    EXPECT_FALSE(b.Flags() & WHDR_INQUEUE);
    waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutClose(device);
    WaveOutHoldMixer(false);
}

TEST_F(WaveOut, DiskDriverOutputHoldsAKnownToneAtItsPitchAndLength) {
    char path[] = "/tmp/kz_wave_disk_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        constexpr int kToneSamples = kRate * 3 / 10;  // 0.3 s of 441 Hz
        Buffer tone(Tone(441, kToneSamples, 10000));
        // Silence after the tone, longer than two of the device's buffers: once it is done, the audio
        // thread has mixed a later buffer than the tone's last, and so has written that one to the file.
        Buffer after(Constant(kRate / 10, 0));
        HWAVEOUT device = OpenGameDevice();
        ASSERT_NE(device, nullptr);
        for (Buffer* b : {&tone, &after}) {
            waveOutPrepareHeader(device, &b->header, sizeof(WAVEHDR));
            waveOutWrite(device, &b->header, sizeof(WAVEHDR));
        }
        ASSERT_TRUE(WaitUntilDone(after, 5.0));  // the disk driver plays in real time
        for (Buffer* b : {&tone, &after}) waveOutUnprepareHeader(device, &b->header, sizeof(WAVEHDR));
        waveOutClose(device);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    std::vector<int16_t> written(raw.size() / 2);
    std::memcpy(written.data(), raw.data(), written.size() * 2);

    size_t first = 0, last = 0;
    bool seen = false;
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] != 0) {
            if (!seen) first = i, seen = true;
            last = i;
        }
    ASSERT_TRUE(seen) << "the disk driver wrote only silence";
    EXPECT_EQ(last - first + 1, static_cast<size_t>(kRate * 3 / 10));
    EXPECT_EQ(written[first], 10000);
    std::vector<float> toneOut(written.begin() + first, written.begin() + last + 1);
    EXPECT_NEAR(ZeroCrossingHz(toneOut, kRate), 441.0, 1.0);

    // On a system running at 48 kHz stereo SDL converts the same stream (the
    // tone and the silence after it): the tone keeps its pitch and duration.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, kRate, AUDIO_F32SYS, 2, 48000);
    ASSERT_NE(stream, nullptr);
    SDL_AudioStreamPut(stream, written.data(), static_cast<int>(written.size() * 2));
    std::vector<float> converted(SDL_AudioStreamAvailable(stream) / sizeof(float));
    SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size() * sizeof(float)));
    SDL_FreeAudioStream(stream);
    std::vector<float> left;
    for (size_t i = 0; i < converted.size(); i += 2) left.push_back(converted[i]);
    const float kAudible = 0.05f;  // well under the tone (0.3 of full scale), above the resampler's ringing
    size_t from = left.size(), to = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (std::fabs(left[i]) > kAudible) from = std::min(from, i), to = i;
    ASSERT_LT(from, to);
    EXPECT_NEAR(static_cast<double>(to - from + 1), 0.3 * 48000, 48);  // within 1 ms
    std::vector<float> toneAt48(left.begin() + from, left.begin() + to + 1);
    EXPECT_NEAR(ZeroCrossingHz(toneAt48, 48000), 441.0, 1.0);
}

TEST_F(WaveOut, WithoutAnyAudioDriverEveryOpenFailsQuietly) {
    ScopedEnv driver("SDL_AUDIODRIVER", "kz-no-such-driver");
    for (int i = 0; i < 12; ++i) {  // as many as the game's channels
        HWAVEOUT device = reinterpret_cast<HWAVEOUT>(1);
        EXPECT_NE(waveOutOpen(&device, WAVE_MAPPER, &kGameFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        EXPECT_EQ(device, nullptr);
    }
    int16_t out[4];
    EXPECT_FALSE(WaveOutMixNow(out, 4));
    EXPECT_EQ(WaveOutStartAttempts(), 1) << "a failed audio start is remembered, not tried for every open";
}

// SDL's device runs (and wakes its thread) only while something plays: it opens
// for a written sound, closes a while after the last one ends, and closes too
// while every voice is paused, as they are while the game is paused or inactive.
TEST_F(WaveOut, TheSdlDeviceIsOpenOnlyWhileAVoicePlays) {
    const auto waitFor = [](bool open, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (WaveOutSdlDeviceOpen() != open && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return WaveOutSdlDeviceOpen() == open;
    };
    HWAVEOUT device = OpenGameDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(WaveOutSdlDeviceOpen()) << "nothing plays yet";

    Buffer once(Constant(kRate / 20, 100));
    waveOutPrepareHeader(device, &once.header, sizeof(WAVEHDR));
    waveOutWrite(device, &once.header, sizeof(WAVEHDR));
    EXPECT_TRUE(waitFor(true, 3.0)) << "a written sound opens the device";
    ASSERT_TRUE(WaitUntilDone(once, 3.0));
    EXPECT_TRUE(waitFor(false, 5.0)) << "the device stays open after the last sound ended";

    Buffer loop(Constant(kRate / 20, 100));
    waveOutPrepareHeader(device, &loop.header, sizeof(WAVEHDR));
    loop.header.dwFlags.fetch_or(WHDR_BEGINLOOP | WHDR_ENDLOOP);
    loop.header.dwLoops = 0xFFFFFFFF;
    waveOutWrite(device, &loop.header, sizeof(WAVEHDR));
    EXPECT_TRUE(waitFor(true, 3.0));
    waveOutPause(device);
    EXPECT_TRUE(waitFor(false, 5.0)) << "the device stays open while every voice is paused";
    waveOutRestart(device);
    EXPECT_TRUE(waitFor(true, 3.0)) << "restarting a paused loop did not open the device again";

    waveOutReset(device);
    for (Buffer* b : {&once, &loop}) waveOutUnprepareHeader(device, &b->header, sizeof(WAVEHDR));
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    EXPECT_FALSE(WaveOutSdlDeviceOpen()) << "closing the last wave device closes SDL's at once";
}

// A sound server that accepts the connection and never answers: SDL's audio
// start blocks in it for good. The game's opens return at once and it plays on
// silently: a single sound is over at once, a loop waits for sound to join.
TEST_F(WaveOut, ASoundServerThatNeverAnswersDoesNotHoldUpTheGame) {
    char folder[] = "/tmp/kz_silent_server_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/native";
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 8), 0);  // connections complete in the backlog; nobody ever reads them
    ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    ScopedEnv pulse("PULSE_SERVER", ("unix:" + path).c_str());

    const auto start = std::chrono::steady_clock::now();
    HWAVEOUT devices[12] = {};
    for (HWAVEOUT& d : devices) d = OpenGameDevice();
    Buffer once(Constant(1000, 100));
    Buffer loop(Constant(1000, 100));
    waveOutPrepareHeader(devices[0], &once.header, sizeof(WAVEHDR));
    waveOutPrepareHeader(devices[1], &loop.header, sizeof(WAVEHDR));
    loop.header.dwFlags.fetch_or(WHDR_BEGINLOOP | WHDR_ENDLOOP);
    EXPECT_EQ(waveOutWrite(devices[0], &once.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(devices[1], &loop.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(once.Flags(), WHDR_PREPARED | WHDR_DONE) << "a single sound is over at once without sound";
    EXPECT_TRUE(loop.Flags() & WHDR_INQUEUE) << "a loop waits for sound to join";
    waveOutReset(devices[1]);
    for (HWAVEOUT d : devices) EXPECT_EQ(waveOutClose(d), MMSYSERR_NOERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the opens waited for the server";
    EXPECT_EQ(WaveOutStartAttempts(), 1);
    close(server);
    unlink(path.c_str());
    rmdir(folder);
}
