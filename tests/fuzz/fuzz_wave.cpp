// Arbitrary bytes as a sound resource: the WAV header check, then AddVariant
// preparing the recording on an open wave device, then the mixer playing every
// accepted sample (once, or looped) straight from the resource bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/sound.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "shared/resource_ids.h"
#include "platform/wave/wave_mixer.h"

namespace {

constexpr int kResourceId = kResAmbience;
constexpr DWORD kHeaderBytes = 44;
constexpr int kMixFrames = 1 << 15;  // at most: enough to pass the end of a short recording and wrap a loop
constexpr DWORD kPastTheEnd = 64;    // frames mixed beyond the recording's end (into the loop's next pass)

HWAVEOUT OpenDevice() {
    PlatformUseHeadless();
    const WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) std::abort();
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HWAVEOUT device = OpenDevice();

    // The check on its own: what it accepts lies inside the bytes.
    DWORD length = 0;
    const bool accepted = CheckWaveHeader(data, static_cast<DWORD>(size), &length);
    if (accepted && (length == 0 || length % 2 != 0 || length > size - kHeaderBytes)) std::abort();
    if (CheckWaveHeader(data, static_cast<DWORD>(size), nullptr) != accepted) std::abort();

    // Through the resource, as the sound channels load it.
    PlatformOverrideResource(RT_RCDATA(), kResourceId, data, static_cast<DWORD>(size));
    SoundChannel channel;
    channel.device = device;
    const bool loop = size > 0 && (data[size - 1] & 1);
    const bool added = AddVariant(channel, kResourceId, loop);
    if (added != accepted || channel.count != (added ? 1 : 0)) std::abort();
    if (added) {
        WAVEHDR& header = channel.headers[0];
        if (header.dwBufferLength != length) std::abort();
        WaveVoice voice;
        QueueWaveBuffer(voice, &header);
        WaveVoice* voices[] = {&voice};
        // Mixing is most of the cost under instrumentation: only as far as just past the end.
        const int frames = static_cast<int>(std::min<DWORD>(length / 2 + kPastTheEnd, kMixFrames));
        std::vector<int16_t> out(static_cast<size_t>(frames));
        MixWaveVoices(voices, 1, out.data(), frames);
        DropWaveBuffers(voice);
        if (waveOutUnprepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR) std::abort();
    }
    PlatformClearResourceOverrides();
    return 0;
}
