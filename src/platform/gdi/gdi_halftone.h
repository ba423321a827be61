// Inside the platform layer only: the resampling behind StretchBlt. HALFTONE
// averages the source area under each destination pixel where the picture
// shrinks and interpolates bilinearly where it grows (each axis on its own);
// the other modes take the nearest source pixel.
#pragma once

#include <cstdint>

// A block of 0x00RRGGBB pixels; `stride` in bytes.
struct PixelBlock {
    uint32_t* pixels;
    int width, height;
    int stride;
};
struct ConstPixelBlock {
    const uint32_t* pixels;
    int width, height;
    int stride;
};

// Resamples all of `from` into all of `to` (both sizes positive). The results
// are opaque (top byte 0xFF).
void HalftoneStretch(const ConstPixelBlock& from, const PixelBlock& to);
void NearestStretch(const ConstPixelBlock& from, const PixelBlock& to);
