// The back buffer: frames are composed off screen at exactly the presented size
// and copied to the window in one blit, centred in the client area with black
// bars around a 16:9 picture.
#pragma once

#include "app/game_state.h"
#include "platform/gdi.h"

// The largest centred 16:9 rectangle of a client area, in client coordinates.
RECT PresentationRect(int clientWidth, int clientHeight);
// Makes the back buffer width by height pixels (rebuilt only when the size
// changes; the backdrop is stretched once per size). On failure the old buffer stays.
bool ResizeBackBuffer(GameState& g, HDC referenceDc, int width, int height);
// WM_PAINT: composes a frame into the back buffer and shows it with black bars.
LRESULT PaintWindow(GameState& g, HWND window);
