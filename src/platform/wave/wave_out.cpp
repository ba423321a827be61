// waveOut over SDL2 audio: one SDL device, opened by the first waveOutOpen and
// closed with the last waveOutClose, whose callback mixes every open wave
// device (wave_mixer). All changes to the voices happen under SDL's device
// lock, so the audio thread always sees a consistent queue.
#include <SDL.h>

#include <algorithm>
#include <atomic>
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

struct WaveLayer {
    SDL_AudioDeviceID sdlDevice = 0;
    std::vector<WaveOutDevice*> devices;  // changed only under the device lock
    std::vector<WaveVoice*> voices;       // the same, as the mixer sees them
    std::atomic<bool> held{false};
};

// Never destroyed: SDL's audio thread may still be mixing while the process
// exits with a device open, and must not find the voices freed under it.
WaveLayer& Layer() {
    static WaveLayer* layer = new WaveLayer;
    return *layer;
}

void MixCallback(void*, Uint8* stream, int bytes) {
    WaveLayer& layer = Layer();
    if (layer.held.load()) {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    MixWaveVoices(layer.voices.data(), static_cast<int>(layer.voices.size()), reinterpret_cast<int16_t*>(stream),
                  bytes / kWaveBytesPerSample);
}

// Holds SDL's device lock for one scope (no-op while no device is open).
struct DeviceLock {
    SDL_AudioDeviceID id;
    explicit DeviceLock(SDL_AudioDeviceID device) : id(device) {
        if (id) SDL_LockAudioDevice(id);
    }
    ~DeviceLock() {
        if (id) SDL_UnlockAudioDevice(id);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

bool IsKnown(HWAVEOUT device) {
    const auto& devices = Layer().devices;
    return device && std::find(devices.begin(), devices.end(), device) != devices.end();
}

bool IsGameFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && f.nChannels == kWaveChannels &&
           f.nSamplesPerSec == static_cast<DWORD>(kWaveSampleRate) && f.wBitsPerSample == kWaveBitsPerSample &&
           f.nBlockAlign == kWaveBytesPerSample;
}

// Opens the one SDL device on first use. SDL converts our format to the
// system's; a missing device or driver leaves the layer closed.
bool EnsureSdlDevice() {
    WaveLayer& layer = Layer();
    if (layer.sdlDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kWaveSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kWaveChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = MixCallback;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    layer.sdlDevice = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void CloseSdlDevice() {
    WaveLayer& layer = Layer();
    if (!layer.sdlDevice) return;
    SDL_CloseAudioDevice(layer.sdlDevice);
    layer.sdlDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    if (!EnsureSdlDevice()) return MMSYSERR_NODRIVER;
    WaveLayer& layer = Layer();
    auto* opened = new WaveOutDevice;
    {
        DeviceLock lock(layer.sdlDevice);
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
    DeviceLock lock(Layer().sdlDevice);
    QueueWaveBuffer(device->voice, header);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    DeviceLock lock(Layer().sdlDevice);
    DropWaveBuffers(device->voice);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    DeviceLock lock(Layer().sdlDevice);
    device->voice.paused = true;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    DeviceLock lock(Layer().sdlDevice);
    device->voice.paused = false;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    if (!IsKnown(device)) return MMSYSERR_INVALHANDLE;
    WaveLayer& layer = Layer();
    {
        DeviceLock lock(layer.sdlDevice);
        if (WaveVoiceBusy(device->voice)) return WAVERR_STILLPLAYING;
        layer.devices.erase(std::find(layer.devices.begin(), layer.devices.end(), device));
        layer.voices.erase(std::find(layer.voices.begin(), layer.voices.end(), &device->voice));
    }
    delete device;
    if (layer.devices.empty()) CloseSdlDevice();
    return MMSYSERR_NOERROR;
}

// ---- Seams for the testing library (platform/testing/wave_hooks.cpp) --------------

void HoldWaveMixer(bool hold) { Layer().held.store(hold); }

bool MixOpenWaveDevices(int16_t* out, int frames) {
    WaveLayer& layer = Layer();
    if (!layer.sdlDevice) return false;
    DeviceLock lock(layer.sdlDevice);
    MixWaveVoices(layer.voices.data(), static_cast<int>(layer.voices.size()), out, frames);
    return true;
}

int OpenWaveDeviceCount() { return static_cast<int>(Layer().devices.size()); }
