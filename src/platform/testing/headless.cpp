// Running without a display: SDL's offscreen video and dummy audio drivers, and
// reading back what the window and a memory DC show.
#include "platform/testing/headless.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/draw/window_surface.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_internal.h"

namespace {
// Sets the alpha byte and keeps the colour: 0x00123456 becomes 0xFF123456. Frames can then be
// compared without regard to the alpha left in the source.
constexpr uint32_t kOpaque = 0xFF000000u;
}

// SDL reads these variables when its video and audio start, so this must run before then. Existing
// values are overwritten, and a null or empty audioDriver falls back to "dummy".
void PlatformUseHeadless(const char* audioDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", audioDriver && *audioDriver ? audioDriver : "dummy", 1);
}

// Without a window, or when its pixels cannot be locked, the result is an empty 0 by 0 frame.
PresentedFrame PlatformLastPresentedFrame() {
    PresentedFrame frame;
    WindowObject* w = FirstWindow();
    ClientPixels client;
    if (!w || !LockClientPixels(w, &client)) return frame;
    frame.width = client.width;
    frame.height = client.height;
    frame.pixels.resize(static_cast<size_t>(client.width) * client.height);
    for (int y = 0; y < client.height; ++y) {
        // The stride counts bytes, so rows are stepped through a byte pointer: with a stride of
        // 4096, row 2 starts 8192 bytes in. The copy is packed, without row padding.
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(client.pixels) +
                                                            static_cast<ptrdiff_t>(y) * client.stride);
        uint32_t* out = frame.pixels.data() + static_cast<size_t>(y) * client.width;
        for (int x = 0; x < client.width; ++x) out[x] = row[x] | kOpaque;
    }
    return frame;
}

uint32_t PlatformSdlWindowId(HWND window) {
    const WindowObject* w = LiveWindow(window);
    return w ? w->sdlId : 0;
}

void PlatformFinishDrawing(HDC dc) { PrepareCanvas(dc, false); }

bool PlatformReadDcPixels(HDC dc, PresentedFrame* out) {
    // Must come before the read, since drawing may still be recorded and not yet on the pixels.
    Canvas* canvas = PrepareCanvas(dc, false);
    // On failure *out is left unchanged.
    if (!canvas || !out || !canvas->pixels) return false;
    out->width = canvas->width;
    out->height = canvas->height;
    out->pixels.resize(static_cast<size_t>(canvas->width) * canvas->height);
    for (int y = 0; y < canvas->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(canvas->pixels) +
                                                            static_cast<size_t>(y) * canvas->stride);
        uint32_t* to = out->pixels.data() + static_cast<size_t>(y) * canvas->width;
        for (int x = 0; x < canvas->width; ++x) to[x] = row[x] | kOpaque;
    }
    return true;
}
