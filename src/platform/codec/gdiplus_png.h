// Inside the platform layer only: PNG decoding straight to premultiplied ARGB
// (8-bit RGBA the quick way, everything else with libpng). Safe to call from
// several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus.h"

// Ok and the pixels (their visible tiles), or UnknownImageFormat (not a PNG), InvalidParameter
// (damaged, truncated or too large) or OutOfMemory; `out` is unchanged then.
GpStatus DecodePng(const uint8_t* bytes, size_t size, TiledPixels* out);

// 0xAARRGGBB straight alpha to premultiplied, in place.
void PremultiplyArgb(uint32_t* row, size_t count);

// What checking a PNG found: its size and, for a file the quick way does not
// take (libpng decodes it in full to judge it), its tiles already.
struct PngChecked {
    int width = 0, height = 0;
    bool decoded = false;  // `tiles` holds the pixels
    TiledPixels tiles;
};

// Every check DecodePng makes, keeping no pixels where it can: Ok exactly when
// DecodePng would succeed (only memory may still run out later), else its status.
// The thread's inflate buffer is kept for its next check whatever its size
// (threads that check many images in a row, then end); its next decode trims it.
GpStatus CheckPng(const uint8_t* bytes, size_t size, PngChecked* out);
