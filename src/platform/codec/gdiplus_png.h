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
