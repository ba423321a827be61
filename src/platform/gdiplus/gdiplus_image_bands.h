// Inside the platform layer only: decoding a checked PNG straight to its tiles
// a band of rows at a time, for pictures too big to inflate whole. The quick
// decoder (gdiplus_png.h) inflates the whole image into one buffer first: four
// bytes a pixel, 56 MiB for the biggest sheet, on top of everything kept while
// it runs. This one holds a band of kTileSide rows and the tiles kept so far,
// at about half the quick decoder's speed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/tiled_pixels.h"

// true with `out` set for an 8-bit RGBA PNG without interlacing that decodes
// cleanly (the same pixels DecodePng gives); false, `out` unchanged, for
// anything else (then DecodePng decides). `expectedTiles` (0 when unknown)
// sizes the tile store at once.
bool DecodePngInBands(const uint8_t* bytes, size_t size, size_t expectedTiles, TiledPixels* out);
