// waveOut over SDL2 audio: one SDL device whose callback mixes every open wave
// device (wave_mixer). The game thread never waits for the sound system:
// - SDL's audio is started once per run, by a device thread of its own. The
//   first waveOutOpen waits for it only briefly; a sound server that accepts a
//   connection and never answers leaves the game running silently, and sound
//   joins when (if ever) the start completes. A failed start is remembered:
//   every later open fails at once instead of trying again.
// - The SDL device is open only while some voice is playing: after a short
//   grace without any (nothing sounding, or everything paused because the game
//   is paused or inactive) the device thread closes it, so sound at rest wakes
//   no thread at all, and it opens it again when a voice plays.
// The voices are changed under the layer's own lock, which the audio callback
// takes too, so the audio thread always sees a consistent queue.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/wave.h"
#include "platform/wave/wave_layer_seams.h"
#include "platform/wave/wave_mixer.h"

struct WaveOutDevice {
    WaveVoice voice;
};

namespace {

constexpr int kDeviceBufferFrames = 512;  // about 23 ms at 22050 Hz: keeps latency low
constexpr WORD kWaveChannels = 1;
constexpr WORD kWaveBitsPerSample = 16;
// How long the first open waits for the audio start: a working sound server, or a
// machine without one, answers within milliseconds even on a busy machine; only
// a server that never answers costs the whole wait once.
constexpr auto kStartWait = std::chrono::milliseconds(1000);
// Nothing playing for this long closes the SDL device (a duel's cues come closer together).
constexpr auto kIdleGrace = std::chrono::milliseconds(1500);
// The last wave device closed: how long its closing waits for the SDL device to go.
constexpr auto kCloseWait = std::chrono::milliseconds(500);

enum class AudioStart { NotTried, Pending, Ready, Failed };

struct WaveLayer {
    std::mutex mix;                       // the voices, against the audio callback
    std::vector<WaveOutDevice*> devices;  // changed only under `mix`
    std::vector<WaveVoice*> voices;       // the same, as the mixer sees them
    std::atomic<bool> held{false};

    std::mutex control;  // the rest, shared with the device thread
    std::condition_variable changed;
    AudioStart start = AudioStart::NotTried;
    bool wantDevice = false;          // some voice is playing
    bool closeNow = false;            // no wave device is left: close without the grace
    SDL_AudioDeviceID sdlDevice = 0;  // opened and closed by the device thread only
    int startAttempts = 0;
};

// Never destroyed: SDL's audio thread may still be mixing while the process
// exits with a device open, and the device thread may still be waiting for a
// sound server; neither must find the layer freed under it.
WaveLayer& Layer() {
    static WaveLayer* layer = new WaveLayer;
    return *layer;
}

// Under `mix`: whether any voice has something to play.
bool AnyVoicePlaying(const WaveLayer& layer) {
    return std::any_of(layer.voices.begin(), layer.voices.end(),
                       [](const WaveVoice* v) { return !v->paused && WaveVoiceBusy(*v); });
}

// Tells the device thread whether the SDL device is needed.
void WantDevice(bool want, bool closeNow = false) {
    WaveLayer& layer = Layer();
    {
        std::lock_guard<std::mutex> lock(layer.control);
        if (layer.wantDevice == want && !closeNow) return;
        layer.wantDevice = want;
        layer.closeNow = closeNow;
    }
    layer.changed.notify_all();
}

// After any change of the voices on the game thread.
// (Both this and the callback decide under `mix`, so the last decision sees the latest voices.)
void VoicesChanged() {
    WaveLayer& layer = Layer();
    std::lock_guard<std::mutex> lock(layer.mix);
    WantDevice(AnyVoicePlaying(layer));
}

void MixCallback(void*, Uint8* stream, int bytes) {
    WaveLayer& layer = Layer();
    if (layer.held.load()) {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    std::lock_guard<std::mutex> lock(layer.mix);
    MixWaveVoices(layer.voices.data(), static_cast<int>(layer.voices.size()), reinterpret_cast<int16_t*>(stream),
                  bytes / kWaveBytesPerSample);
    if (!AnyVoicePlaying(layer)) WantDevice(false);  // the last sound ended: closed after the grace
}

SDL_AudioDeviceID OpenSdlDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kWaveSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kWaveChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = MixCallback;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id) SDL_PauseAudioDevice(id, 0);
    return id;
}

// The device thread: starts SDL's audio (which may block on a sound server),
// then opens the SDL device while a voice plays and closes it when none has for
// the grace. SDL calls are made without holding `control`, so the audio
// callback can always take it.
void RunDevice() {
    WaveLayer& layer = Layer();
    // SDL opens the device with the game's format and converts to the system's.
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The disk driver records the output to a file whose position is time: it
    // stays open until the game closes its sound, or the silences would be cut out.
    const char* driver = started ? SDL_GetCurrentAudioDriver() : nullptr;
    const bool recording = driver && std::strcmp(driver, "disk") == 0;
    std::unique_lock<std::mutex> lock(layer.control);
    layer.start = started ? AudioStart::Ready : AudioStart::Failed;
    layer.changed.notify_all();
    while (started) {
        layer.changed.wait(lock, [&] {
            if (layer.wantDevice) return layer.sdlDevice == 0;
            return layer.sdlDevice != 0 && (layer.closeNow || !recording);
        });
        if (layer.wantDevice) {
            lock.unlock();
            const SDL_AudioDeviceID id = OpenSdlDevice();
            lock.lock();
            if (!id) {
                layer.start = AudioStart::Failed;  // no device after all: silent from now on, without retrying
                layer.changed.notify_all();
                return;
            }
            layer.sdlDevice = id;
        } else {
            const bool resumed = !layer.closeNow && layer.changed.wait_for(lock, kIdleGrace, [&] {
                return layer.wantDevice || layer.closeNow;
            }) && layer.wantDevice;
            if (resumed) continue;
            const SDL_AudioDeviceID id = layer.sdlDevice;
            lock.unlock();
            SDL_CloseAudioDevice(id);
            lock.lock();
            layer.sdlDevice = 0;
            layer.closeNow = false;
        }
        layer.changed.notify_all();
    }
}

// SDL keeps an error message per thread; a thread SDL did not make must free it itself.
void RunDeviceThread() {
    RunDevice();
    SDL_TLSCleanup();
}

// The first open starts the audio and waits for it briefly; every later one
// only reads the outcome. True unless the start has failed.
bool AudioAvailableOrPending() {
    WaveLayer& layer = Layer();
    std::unique_lock<std::mutex> lock(layer.control);
    if (layer.start == AudioStart::NotTried) {
        layer.start = AudioStart::Pending;
        ++layer.startAttempts;
        try {
            std::thread(RunDeviceThread).detach();
        } catch (const std::system_error&) {
            layer.start = AudioStart::Failed;
        }
        layer.changed.wait_for(lock, kStartWait, [&] { return layer.start != AudioStart::Pending; });
    }
    return layer.start != AudioStart::Failed;
}

bool AudioReady() {
    WaveLayer& layer = Layer();
    std::lock_guard<std::mutex> lock(layer.control);
    return layer.start == AudioStart::Ready;
}

bool IsKnown(HWAVEOUT device) {
    const auto& devices = Layer().devices;
    return device && std::find(devices.begin(), devices.end(), device) != devices.end();
}

bool IsGameFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && f.nChannels == kWaveChannels &&
           f.nSamplesPerSec == static_cast<DWORD>(kWaveSampleRate) && f.wBitsPerSample == kWaveBitsPerSample &&
           f.nBlockAlign == kWaveBytesPerSample;
}

bool HeaderArgumentsValid(WAVEHDR* header, UINT size) { return header && size >= sizeof(WAVEHDR); }

}  // namespace

MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR, DWORD_PTR,
                     DWORD flags) {
    if (!device) return MMSYSERR_INVALPARAM;
    *device = nullptr;
    if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALPARAM;  // the game never asks for callbacks
    if (!format || !IsGameFormat(*format)) return WAVERR_BADFORMAT;
    if (!AudioAvailableOrPending()) return MMSYSERR_NODRIVER;
    WaveLayer& layer = Layer();
    auto* opened = new WaveOutDevice;
    {
        std::lock_guard<std::mutex> lock(layer.mix);
        layer.devices.push_back(opened);
        layer.voices.push_back(&opened->voice);
    }
    *device = opened;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    if (!HeaderArgumentsValid(header, size) || !header->lpData) return MMSYSERR_INVALPARAM;
    header->dwFlags.fetch_or(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    if (!HeaderArgumentsValid(header, size)) return MMSYSERR_INVALPARAM;
    if (header->dwFlags.load() & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags.fetch_and(~WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    if (!HeaderArgumentsValid(header, size)) return MMSYSERR_INVALPARAM;
    const DWORD flags = header->dwFlags.load();
    if (!(flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    if (!AudioReady() && !(flags & WHDR_BEGINLOOP)) {
        // No sound (yet): a single sound is over at once; a loop waits for sound to join.
        header->dwFlags.fetch_or(WHDR_DONE);
        return MMSYSERR_NOERROR;
    }
    {
        std::lock_guard<std::mutex> lock(Layer().mix);
        QueueWaveBuffer(device->voice, header);
    }
    VoicesChanged();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(Layer().mix);
        DropWaveBuffers(device->voice);
    }
    VoicesChanged();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(Layer().mix);
        device->voice.paused = true;
    }
    VoicesChanged();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(Layer().mix);
        device->voice.paused = false;
    }
    VoicesChanged();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    WaveLayer& layer = Layer();
    bool last;
    {
        std::lock_guard<std::mutex> lock(layer.mix);
        if (WaveVoiceBusy(device->voice)) return WAVERR_STILLPLAYING;
        layer.devices.erase(std::find(layer.devices.begin(), layer.devices.end(), device));
        layer.voices.erase(std::find(layer.voices.begin(), layer.voices.end(), &device->voice));
        last = layer.devices.empty();
        if (last) WantDevice(false, true);
    }
    delete device;
    if (last) {
        // The game is closing its sound: let the SDL device go now rather than after the grace.
        std::unique_lock<std::mutex> lock(layer.control);
        layer.changed.wait_for(lock, kCloseWait, [&] { return layer.sdlDevice == 0; });
    }
    return MMSYSERR_NOERROR;
}

// ---- Seams for the testing library (platform/testing/wave_hooks.cpp) --------------

void HoldWaveMixer(bool hold) { Layer().held.store(hold); }

bool MixOpenWaveDevices(int16_t* out, int frames) {
    WaveLayer& layer = Layer();
    if (!AudioReady()) return false;
    std::lock_guard<std::mutex> lock(layer.mix);
    if (layer.devices.empty()) return false;
    MixWaveVoices(layer.voices.data(), static_cast<int>(layer.voices.size()), out, frames);
    return true;
}

int OpenWaveDeviceCount() {
    WaveLayer& layer = Layer();
    std::lock_guard<std::mutex> lock(layer.mix);
    return static_cast<int>(layer.devices.size());
}

bool SdlWaveDeviceOpen() {
    WaveLayer& layer = Layer();
    std::lock_guard<std::mutex> lock(layer.control);
    return layer.sdlDevice != 0;
}

int WaveStartAttempts() {
    WaveLayer& layer = Layer();
    std::lock_guard<std::mutex> lock(layer.control);
    return layer.startAttempts;
}
