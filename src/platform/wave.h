// waveOut: PCM output devices fed with caller-owned buffers. Implemented over
// SDL2 audio: the first waveOutOpen opens one SDL device (22050 Hz, mono,
// 16-bit, 512-sample buffer; SDL converts to what the system needs) and every
// open wave device becomes one voice of the layer's mixer. The mixer runs on
// SDL's audio thread under the device lock; it sums the voices in a wider
// integer with headroom, clips, and updates the headers' flags there. The game
// thread never waits for audio: it only reads WHDR_INQUEUE.
//
// Who calls what, and when (all from the window thread):
// - Window creation (audio) opens twelve devices and prepares their buffers.
// - Playing a cue: waveOutReset if still sounding, then waveOutWrite.
// - Activity changes: waveOutPause / waveOutRestart.
// - Exit: waveOutReset, waveOutUnprepareHeader, waveOutClose.
//
// No audio device, or a failing SDL audio start: every open fails with an
// error and the game stays silent.
#pragma once

#include <atomic>

#include "platform/win_types.h"

using MMRESULT = UINT;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);
constexpr DWORD CALLBACK_NULL = 0;
constexpr WORD WAVE_FORMAT_PCM = 1;

constexpr DWORD WHDR_DONE = 0x01;       // the layer is done with the buffer
constexpr DWORD WHDR_PREPARED = 0x02;   // prepared by waveOutPrepareHeader
constexpr DWORD WHDR_BEGINLOOP = 0x04;  // first buffer of a loop
constexpr DWORD WHDR_ENDLOOP = 0x08;    // last buffer of a loop
constexpr DWORD WHDR_INQUEUE = 0x10;    // written and not yet done

struct WaveOutDevice;
using HWAVEOUT = WaveOutDevice*;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    const char* lpData = nullptr;   // the samples; owned by the caller, must outlive the header
    DWORD dwBufferLength = 0;       // bytes
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    std::atomic<DWORD> dwFlags{0};  // written by the mixer thread, read by the game without waiting
    DWORD dwLoops = 0;              // with BEGINLOOP|ENDLOOP: repeats; 0xFFFFFFFF repeats until reset
    WAVEHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
};

MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutReset(HWAVEOUT device);    // drops every queued buffer at once and marks it done
MMRESULT waveOutPause(HWAVEOUT device);    // keeps the position
MMRESULT waveOutRestart(HWAVEOUT device);  // continues from the kept position
MMRESULT waveOutClose(HWAVEOUT device);    // fails with WAVERR_STILLPLAYING while buffers are queued
