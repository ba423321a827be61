// Inside the platform layer only: how the GDI part reaches the window's pixels.
// The SDL window holds the drawn menu bar in a strip at its top and the client
// area below it; a window DC draws into the client part only.
//
// Who calls what: BeginPaint/GetDC (gdi) lock the client pixels; EndPaint (gdi)
// presents the window once (win updates SDL's window surface, menu bar included).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ClientPixels {
    uint32_t* pixels = nullptr;  // top-left pixel of the client area, 0x00RRGGBB (alpha ignored)
    int width = 0;               // client width in pixels
    int height = 0;              // client height in pixels
    int stride = 0;              // bytes from one row to the next
};

// The client area's pixels in SDL's window surface; false when there are none
// (no window, minimised, zero-sized client area).
bool LockClientPixels(HWND window, ClientPixels* out);
// Shows the window surface on screen (one present per paint).
void PresentWindow(HWND window);
