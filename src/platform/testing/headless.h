// Hooks for tests and tools: run the whole program without a display, replace
// the clock, inject messages, replace resources and read back what was shown.
// Never used by the game itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win.h"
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

// GetMessageW without waiting: takes the next message (queued, WM_QUIT, WM_PAINT,
// due WM_TIMER by the current clock) and returns TRUE, or FALSE when there is none.
// Pending SDL events (e.g. pushed by a test) are translated first.
BOOL PlatformPeekMessage(MSG* msg);

// Delivers only every nth WM_PAINT (the others validate the window unpainted), so
// that a fuzz target spends its time on message handling rather than on
// painting under instrumentation. 1 (the default) paints every request.
void PlatformPaintEveryNth(int n);

// What the layer did with the cursor: the clip the game asked for, whether the
// pointer is grabbed in relative mode (it waits for the buttons to be up and
// pauses while a menu or box is open), and whether the cursor is hidden.
struct PlatformCursorState {
    bool clipped = false;
    RECT clip = {};
    bool relativeMode = false;
    bool hidden = false;
};
PlatformCursorState PlatformGetCursorState();

// The drawn menu: open or not, the highlighted bar item, whether its drop-down
// shows, and the highlighted drop-down item (-1: none).
struct PlatformMenuState {
    bool open = false;
    int barIndex = -1;
    bool dropped = false;
    int popupIndex = -1;
};
PlatformMenuState PlatformGetMenuState();
// The SDL id of a window, for tests that push SDL events at it (0 if none).
uint32_t PlatformSdlWindowId(HWND window);
// Whether a MessageBoxW is open (for a window procedure under test).
bool PlatformMessageBoxOpen();

// With the environment variable KZ_TRACE_DIALOGS=1 the layer writes one line to
// stderr for each menu enter, exit and command and each message box (its caption
// and its text, line feeds written as \n), so end-to-end tests can check them.

// Makes a WM_INPUT handle that GetRawInputData reads back as `packet`
// (`size` bytes, possibly short or malformed). Valid until the next call.
HRAWINPUT PlatformMakeRawInput(const void* packet, UINT size);

// Replaces (or, with data null, removes) an embedded resource for this process.
void PlatformOverrideResource(LPCWSTR type, int id, const void* data, DWORD size);
void PlatformClearResourceOverrides();

// The client-area pixels of the main window as last presented (0xFFRRGGBB,
// row-major), with its size; an open drop-down menu shows in them.
struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
PresentedFrame PlatformLastPresentedFrame();

// Pixels of the bitmap currently selected into a memory DC (for tests and tools).
bool PlatformReadDcPixels(HDC dc, PresentedFrame* out);
// Puts everything drawn into the DC so far on its pixels without reading them
// (for benchmarks: drawing may be recorded and replayed later).
void PlatformFinishDrawing(HDC dc);
// Returns once every image made so far has its pixels decoded (they are decoded
// behind the title on background threads, or when first drawn) and no
// background decoding is under way.
void PlatformFinishImageDecoding();
