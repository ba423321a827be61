// Hooks for tests and tools: run the whole program without a display, replace
// the clock, inject messages, replace resources and read back what was shown.
// Never used by the game itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"

// Before the first window: use SDL's offscreen video driver and the dummy audio
// driver (or `audioDriver`, e.g. "disk"), so nothing needs a display or a sound card.
void PlatformUseHeadless(const char* audioDriver = "dummy");

// Replaces the monotonic clock (nanoseconds) behind MonotonicNanoseconds and
// GetTickCount64. Null restores the real clock.
using ClockSource = int64_t (*)();
void PlatformSetClock(ClockSource source);

// The next `count` SetTimer calls fail (to test the failure paths).
void PlatformFailSetTimer(int count);

// Makes a WM_INPUT handle that GetRawInputData reads back as `packet`
// (`size` bytes, possibly short or malformed). Valid until the next call.
HRAWINPUT PlatformMakeRawInput(const void* packet, UINT size);

// Replaces (or, with data null, removes) an embedded resource for this process.
void PlatformOverrideResource(LPCWSTR type, int id, const void* data, DWORD size);
void PlatformClearResourceOverrides();

// The pixels last presented to the window (0xAARRGGBB, row-major), with its size.
struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
PresentedFrame PlatformLastPresentedFrame();

// Pixels of the bitmap currently selected into a memory DC (for tests and tools).
bool PlatformReadDcPixels(HDC dc, PresentedFrame* out);
