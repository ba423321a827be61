// Inside the platform layer only: decoded pixels kept sparsely. An image is cut
// into square tiles and only tiles with at least one visible pixel are stored:
// most of a sprite sheet is fully transparent (nearly four fifths of the game's
// pixels), and drawing reads an image only through cell copies taken from it
// (gdiplus_cells.h), so nothing ever needs the image as one flat buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// 16: the game's 443 MiB of pixels keep 141 MiB (32: 179 MiB, 64: 247 MiB).
constexpr int kTileSide = 16;

// Premultiplied ARGB pixels of a `width` by `height` image, tile by tile.
struct TiledPixels {
    int width = 0, height = 0;
    int across = 0, down = 0;      // tiles in a row, tile rows
    std::vector<uint32_t> stored;  // per tile, row by row: 1 + its place in `tiles`; 0 when fully transparent
    // The stored tiles one after another, kTileSide by kTileSide pixels each
    // (edge tiles are zero beyond the image).
    std::unique_ptr<uint32_t, void (*)(void*)> tiles{nullptr, std::free};
    size_t storedCount = 0;
};

// A rectangle of pixels, [x0, x1) by [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Keeps the tiles of `pixels` (`stride` pixels a row) that have a visible
// pixel; false (and `out` unchanged) when out of memory.
bool KeepTiles(const uint32_t* pixels, int width, int height, size_t stride, TiledPixels* out);

// The same tiles built band by band, for a decoder that never holds the whole
// image: each band is kTileSide rows (fewer at the bottom), top to bottom.
// The tile store grows as needed; `expectedTiles` (0 when unknown) sizes it at once.
struct TileBands {
    TiledPixels kept;
    size_t capacity = 0;  // tiles the store has room for
    int nextBand = 0;
};
bool StartTileBands(int width, int height, size_t expectedTiles, TileBands* bands);
// Adds the next band (`stride` pixels a row); false when out of memory.
bool AddTileBand(TileBands& bands, const uint32_t* rows, size_t stride);
// Once every band is added: the tiles, the store cut to what they take.
void FinishTileBands(TileBands& bands, TiledPixels* out);

// Copies `box` (inside the image) to `out` (`outStride` pixels a row).
void CopyPixels(const TiledPixels& image, const PixelBox& box, uint32_t* out, size_t outStride);

// The smallest box holding every visible (non-zero) pixel of `box`; empty when there is none.
PixelBox VisibleBounds(const TiledPixels& image, const PixelBox& box);

// The bytes the tiles take.
size_t TiledBytes(const TiledPixels& image);
