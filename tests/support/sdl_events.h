// SDL input events as a real mouse makes them, pushed onto SDL's queue for the
// window layer to read.
#pragma once

#include <SDL.h>

namespace kztest {

// A button pressed or released at window position (x, y) of the SDL window `windowId`.
inline void PushSdlButton(Uint32 windowId, Uint8 button, bool down, int x, int y) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace kztest
