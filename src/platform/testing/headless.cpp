// Running without a display: SDL's offscreen video and dummy audio drivers, and
// reading back what the window shows. (The clock, timer, raw-input, menu and
// cursor hooks live beside what they replace.)
#include "platform/testing/headless.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/win_internal.h"
#include "platform/draw/window_surface.h"

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;
}

void PlatformUseHeadless(const char* audioDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", audioDriver && *audioDriver ? audioDriver : "dummy", 1);
}

PresentedFrame PlatformLastPresentedFrame() {
    PresentedFrame frame;
    WindowObject* w = FirstWindow();
    ClientPixels client;
    if (!w || !LockClientPixels(w, &client)) return frame;
    frame.width = client.width;
    frame.height = client.height;
    frame.pixels.resize(static_cast<size_t>(client.width) * client.height);
    for (int y = 0; y < client.height; ++y) {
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
