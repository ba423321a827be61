#include "platform/wave/wave_mixer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMixChunkFrames = 1024;  // the sum buffer lives on the audio thread's stack
constexpr int32_t kSampleMax = 32767;

// Where the sum has gone past the knee, the overshoot is folded into the room
// left under full scale: u / (1 + u) keeps the slope at the knee at one (no
// corner to hear) and approaches the top without reaching it, so loud
// coincidences are squeezed, never cut flat.
int16_t SoftLimit(int32_t sum) {
    const int32_t magnitude = sum < 0 ? -sum : sum;
    if (magnitude <= kWaveLimiterKnee) return static_cast<int16_t>(sum);
    constexpr double kRoom = kSampleMax - 1 - kWaveLimiterKnee;  // the top stays one step under full scale
    const double over = (magnitude - kWaveLimiterKnee) / kRoom;
    const int32_t limited = kWaveLimiterKnee + static_cast<int32_t>(kRoom * over / (1 + over));
    return static_cast<int16_t>(sum < 0 ? -limited : limited);
}

void MarkDone(WAVEHDR* header) {
    header->dwFlags.fetch_and(~WHDR_INQUEUE);
    header->dwFlags.fetch_or(WHDR_DONE);
}

// Playable bytes of a buffer: whole samples only.
DWORD PlayableBytes(const WAVEHDR* header) {
    return header->dwBufferLength - header->dwBufferLength % kWaveBytesPerSample;
}

// Makes `header` the buffer being played from its start; a loop starts here
// when it carries WHDR_BEGINLOOP.
void EnterBuffer(WaveVoice& voice, WAVEHDR* header) {
    voice.current = header;
    voice.offset = 0;
    if (header && (header->dwFlags.load() & WHDR_BEGINLOOP) && !voice.loopStart) {
        voice.loopStart = header;
        voice.loopsLeft = std::max<DWORD>(header->dwLoops, 1);
        voice.loopPassBytes = 0;
    }
}

// Retires every buffer from the head of the queue up to and including `last`.
void RetireThrough(WaveVoice& voice, WAVEHDR* last) {
    WAVEHDR* next = last->lpNext;
    for (WAVEHDR* h = voice.head; h;) {
        WAVEHDR* following = h->lpNext;
        MarkDone(h);
        if (h == last) break;
        h = following;
    }
    voice.head = next;
    if (!next) voice.tail = nullptr;
}

// The current buffer has been played to its end: go on to the next buffer,
// back to the loop's start, or run dry.
void FinishCurrentBuffer(WaveVoice& voice) {
    WAVEHDR* finished = voice.current;
    const bool endsLoop = voice.loopStart && (finished->dwFlags.load() & WHDR_ENDLOOP);
    if (endsLoop) {
        const bool forever = voice.loopsLeft == kWaveLoopForever;
        const bool passWasEmpty = voice.loopPassBytes == 0;
        if (!passWasEmpty && (forever || voice.loopsLeft > 1)) {
            if (!forever) --voice.loopsLeft;
            voice.current = voice.loopStart;
            voice.offset = 0;
            voice.loopPassBytes = 0;
            return;
        }
        voice.loopStart = nullptr;
    }
    if (voice.loopStart) {
        // Inside a loop the buffers stay queued until the loop ends.
        EnterBuffer(voice, finished->lpNext);
        return;
    }
    RetireThrough(voice, finished);
    EnterBuffer(voice, voice.head);
}

// Adds up to `frames` samples of one voice to `sum`.
void AccumulateVoice(WaveVoice& voice, int32_t* sum, int frames) {
    int done = 0;
    while (done < frames && voice.current) {
        const DWORD end = PlayableBytes(voice.current);
        if (voice.offset >= end) {
            FinishCurrentBuffer(voice);
            continue;
        }
        const int available = static_cast<int>((end - voice.offset) / kWaveBytesPerSample);
        const int take = std::min(available, frames - done);
        const char* bytes = voice.current->lpData + voice.offset;
        for (int i = 0; i < take; ++i) {
            int16_t sample;
            std::memcpy(&sample, bytes + i * kWaveBytesPerSample, sizeof sample);  // data may be unaligned
            sum[done + i] += sample;
        }
        done += take;
        const DWORD taken = static_cast<DWORD>(take * kWaveBytesPerSample);
        voice.offset += taken;
        voice.loopPassBytes += taken;
        if (voice.offset >= end) FinishCurrentBuffer(voice);
    }
}

}  // namespace

void QueueWaveBuffer(WaveVoice& voice, WAVEHDR* header) {
    header->lpNext = nullptr;
    header->dwFlags.fetch_and(~WHDR_DONE);
    header->dwFlags.fetch_or(WHDR_INQUEUE);
    if (voice.tail) voice.tail->lpNext = header;
    else voice.head = header;
    voice.tail = header;
    if (!voice.current) EnterBuffer(voice, header);
}

void DropWaveBuffers(WaveVoice& voice) {
    for (WAVEHDR* h = voice.head; h;) {
        WAVEHDR* following = h->lpNext;
        MarkDone(h);
        h = following;
    }
    const bool paused = voice.paused;
    voice = WaveVoice{};
    voice.paused = paused;
}

bool WaveVoiceBusy(const WaveVoice& voice) { return voice.head != nullptr; }

void MixWaveVoices(WaveVoice* const* voices, int voiceCount, int16_t* out, int frames) {
    int32_t sum[kMixChunkFrames];
    for (int start = 0; start < frames; start += kMixChunkFrames) {
        const int chunk = std::min(kMixChunkFrames, frames - start);
        std::fill(sum, sum + chunk, 0);
        for (int v = 0; v < voiceCount; ++v)
            if (!voices[v]->paused) AccumulateVoice(*voices[v], sum, chunk);
        for (int i = 0; i < chunk; ++i)
            out[start + i] = SoftLimit(sum[i]);
    }
}
