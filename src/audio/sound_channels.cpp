// Opening and closing the twelve sound channels, and preparing their
// recordings straight from the WAV resources (no sample is copied).
#include "audio/cue_table.h"
#include "audio/sound.h"
#include "platform/res.h"

namespace {

constexpr DWORD kWavHeaderBytes = 44;
constexpr DWORD kLoopUntilReset = 0xFFFFFFFF;

// Every channel plays mono 16-bit PCM at 22050 Hz.
constexpr WORD kCueChannels = 1;
constexpr DWORD kCueSampleRate = 22050;
constexpr WORD kCueBlockAlign = 2;
constexpr WORD kCueBitsPerSample = 16;
// The average byte rate works out as 22050 * 2 = 44100 bytes per second. CheckWaveHeader admits
// only recordings of this same layout, so one format serves every device.
constexpr WAVEFORMATEX kCueFormat = {WAVE_FORMAT_PCM, kCueChannels,   kCueSampleRate, kCueSampleRate * kCueBlockAlign,
                                     kCueBlockAlign,  kCueBitsPerSample, 0};

void ResetHeader(WAVEHDR& header) {
    header.lpData = nullptr;
    header.dwBufferLength = 0;
    header.dwBytesRecorded = 0;
    header.dwUser = 0;
    header.dwFlags.store(0);
    header.dwLoops = 0;
    header.lpNext = nullptr;
    header.reserved = 0;
}

}  // namespace

// Fills the slot at index count and raises count only once everything has succeeded. After a
// failure the slot stays free for the next call: if the second recording is refused, the third
// lands in slot 1 and the channel takes turns between two.
bool AddVariant(SoundChannel& channel, int resourceId, bool loop) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA());
    if (!found) return false;
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size < kWavHeaderBytes) return false;
    if (channel.count >= kMaxSoundVariants) return false;
    DWORD dataLength = 0;
    if (!CheckWaveHeader(bytes, size, &dataLength)) return false;

    WAVEHDR& header = channel.headers[channel.count];
    // Flags must be zero before the header is prepared; the loop flags are added afterwards.
    ResetHeader(header);
    // The buffer points into the module's own resource data, which stays mapped while the module
    // is loaded, so nothing here is freed.
    header.lpData = reinterpret_cast<const char*>(bytes + kWavHeaderBytes);
    header.dwBufferLength = dataLength;
    if (waveOutPrepareHeader(channel.device, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
    if (loop) {
        // Both flags on one header make that single buffer the whole loop.
        header.dwFlags.fetch_or(WHDR_BEGINLOOP | WHDR_ENDLOOP);
        header.dwLoops = kLoopUntilReset;
    }
    ++channel.count;
    return true;
}

void OpenSoundChannels(SoundDesk& g) {
    for (int i = 0; i < kSoundChannelCount; ++i) {
        SoundChannel& channel = g.sound[i];
        channel.count = 0;
        channel.next = 0;
        if (waveOutOpen(&channel.device, WAVE_MAPPER, &kCueFormat, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            channel.device = nullptr;
            continue;
        }
        // The first recording is mandatory. Without it the device is closed again, so after
        // opening, a non-null device means count is at least 1.
        if (!AddVariant(channel, kFirstRecordingBase + i, kCueTable[i].loop)) {
            waveOutClose(channel.device);
            channel.device = nullptr;
            continue;
        }
        if (kCueTable[i].variants) {
            // A missing or malformed further recording only leaves fewer to take turns.
            AddVariant(channel, kSecondRecordingBase + i, false);
            AddVariant(channel, kThirdRecordingBase + i, false);
        }
    }
}

void CloseSoundChannels(SoundDesk& g) {
    for (SoundChannel& channel : g.sound) {
        if (!channel.device) continue;
        // A queued buffer can't be unprepared, nor its device closed, so playback is reset first.
        if (ChannelSounding(channel)) waveOutReset(channel.device);
        for (int v = 0; v < channel.count; ++v) waveOutUnprepareHeader(channel.device, &channel.headers[v], sizeof(WAVEHDR));
        waveOutClose(channel.device);
        channel.device = nullptr;
        channel.count = 0;
        channel.next = 0;
    }
}

// Looks only at the first count headers, the ones that were prepared; an unopened channel
// therefore reports false.
bool ChannelSounding(const SoundChannel& channel) {
    for (int v = 0; v < channel.count; ++v)
        if (channel.headers[v].dwFlags.load() & WHDR_INQUEUE) return true;
    return false;
}
