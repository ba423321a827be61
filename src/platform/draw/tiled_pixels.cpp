/*
 * Turns flat 32-bit pixels into a sparse grid of tiles and reads rectangles back out of it. A tile
 * is stored when at least one of its pixels is non-zero, and the grid holds for each tile either 0
 * or one plus its place in a single packed block. That block is filled in one go from a whole
 * image, or band by band through a start, add and finish sequence that must run in that order.
 * Both readers walk the tiles a box touches and clip the box to each, treating an absent tile as
 * zeros.
 */
#include "platform/draw/tiled_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/draw/pixel_memory.h"

namespace {
// Computed as size_t so that byte counts and offsets built from it are not worked out in int. With
// a side of 16 a tile is 256 pixels, or 1024 bytes.
constexpr size_t kTilePixels = size_t{kTileSide} * kTileSide;

const uint32_t* Tile(const TiledPixels& image, int tx, int ty) {
    const uint32_t slot = image.stored[static_cast<size_t>(ty) * image.across + tx];
    // Slots count from 1 so that 0 can mean transparent: slot 3 starts at pixel 2 * 256 = 512 of
    // the block.
    return slot == 0 ? nullptr : image.tiles.get() + (slot - 1) * kTilePixels;
}

// The image's size and an empty grid of tile slots; false when out of memory.
bool StartGrid(int width, int height, TiledPixels* kept) {
    kept->width = width;
    kept->height = height;
    // Rounded up so a partial tile at the right or bottom edge gets a slot: a width of 33 gives
    // (33 + 15) / 16 = 3 tiles.
    kept->across = (width + kTileSide - 1) / kTileSide;
    kept->down = (height + kTileSide - 1) / kTileSide;
    try {
        kept->stored.assign(static_cast<size_t>(kept->across) * kept->down, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// ORs a whole row together before testing it, so the inner loop has no branch, and stops at the
// first row with anything in it. Visible means a non-zero pixel value, not just non-zero alpha.
bool AnyVisible(const uint32_t* pixels, size_t stride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        uint32_t any = 0;
        for (int x = 0; x < width; ++x) any |= row[x];
        if (any) return true;
    }
    return false;
}
}  // namespace

// Works in two passes: the first numbers the visible tiles, which gives the exact size to
// allocate, and the second copies them. Everything is built in a local, so a failed allocation
// leaves `out` as it was.
bool KeepTiles(const uint32_t* pixels, int width, int height, size_t stride, TiledPixels* out) {
    TiledPixels kept;
    if (!StartGrid(width, height, &kept)) return false;
    for (int ty = 0; ty < kept.down; ++ty)
        for (int tx = 0; tx < kept.across; ++tx) {
            const int x = tx * kTileSide, y = ty * kTileSide;
            if (AnyVisible(pixels + static_cast<size_t>(y) * stride + x, stride, std::min(kTileSide, width - x),
                           std::min(kTileSide, height - y)))
                kept.stored[static_cast<size_t>(ty) * kept.across + tx] = static_cast<uint32_t>(++kept.storedCount);
        }
    // A fully transparent image keeps a null block; its slots are all 0, so the block is never
    // read.
    if (kept.storedCount > 0) {
        kept.tiles.reset(static_cast<uint32_t*>(AllocatePixels(kept.storedCount * kTilePixels * sizeof(uint32_t), false)));
        if (!kept.tiles) return false;
    }
    for (int ty = 0; ty < kept.down; ++ty)
        for (int tx = 0; tx < kept.across; ++tx) {
            const uint32_t slot = kept.stored[static_cast<size_t>(ty) * kept.across + tx];
            if (slot == 0) continue;
            uint32_t* tile = kept.tiles.get() + (slot - 1) * kTilePixels;
            const int x = tx * kTileSide, y = ty * kTileSide;
            const int w = std::min(kTileSide, width - x), h = std::min(kTileSide, height - y);
            // The block comes unzeroed. A full tile is overwritten entirely below, but an edge
            // tile needs its part beyond the image cleared first.
            if (w < kTileSide || h < kTileSide) std::memset(tile, 0, kTilePixels * sizeof(uint32_t));
            for (int row = 0; row < h; ++row)
                std::memcpy(tile + static_cast<size_t>(row) * kTileSide,
                            pixels + static_cast<size_t>(y + row) * stride + x, w * sizeof(uint32_t));
        }
    *out = std::move(kept);
    return true;
}

bool StartTileBands(int width, int height, size_t expectedTiles, TileBands* bands) {
    TileBands started;
    TiledPixels& kept = started.kept;
    if (!StartGrid(width, height, &kept)) return false;
    // With no expected count the block stays null and the capacity 0, and the first visible tile
    // makes AddTileBand allocate it.
    if (expectedTiles > 0) {
        kept.tiles.reset(static_cast<uint32_t*>(AllocatePixels(expectedTiles * kTilePixels * sizeof(uint32_t), false)));
        if (!kept.tiles) return false;
        started.capacity = expectedTiles;
    }
    *bands = std::move(started);
    return true;
}

// `rows` points at the first row of this band, not of the image; `y` serves only to find how many
// rows are left. The band number advances on every call, so transparent bands must be passed too,
// and no more than `down` bands fit the grid.
bool AddTileBand(TileBands& bands, const uint32_t* rows, size_t stride) {
    TiledPixels& kept = bands.kept;
    const int ty = bands.nextBand++;
    const int y = ty * kTileSide, h = std::min(kTileSide, kept.height - y);
    for (int tx = 0; tx < kept.across; ++tx) {
        const int x = tx * kTileSide, w = std::min(kTileSide, kept.width - x);
        if (!AnyVisible(rows + x, stride, w, h)) continue;
        // Grows by half, but by at least 64 tiles: from 0 the capacity goes 64, 128, 192, 288.
        if (kept.storedCount == bands.capacity) {  // a big store grows by moving its pages, not its bytes
            const size_t more = std::max<size_t>(64, bands.capacity / 2);
            void* grown = std::realloc(kept.tiles.get(), (bands.capacity + more) * kTilePixels * sizeof(uint32_t));
            // A failed realloc leaves the old block valid and still owned by `kept`.
            if (!grown) return false;
            // realloc has already disposed of the old pointer, so it is released first; reset
            // alone would free it a second time.
            kept.tiles.release();
            kept.tiles.reset(static_cast<uint32_t*>(grown));
            bands.capacity += more;
        }
        // Taken only after any growth, since that may have moved the block.
        uint32_t* tile = kept.tiles.get() + kept.storedCount * kTilePixels;
        kept.stored[static_cast<size_t>(ty) * kept.across + tx] = static_cast<uint32_t>(++kept.storedCount);
        if (w < kTileSide || h < kTileSide) std::memset(tile, 0, kTilePixels * sizeof(uint32_t));
        for (int row = 0; row < h; ++row)
            std::memcpy(tile + static_cast<size_t>(row) * kTileSide, rows + static_cast<size_t>(row) * stride + x,
                        w * sizeof(uint32_t));
    }
    return true;
}

void FinishTileBands(TileBands& bands, TiledPixels* out) {
    TiledPixels& kept = bands.kept;
    // Handled apart so that realloc is never asked for zero bytes.
    if (kept.storedCount == 0) {
        kept.tiles.reset();
    } else if (kept.storedCount < bands.capacity) {
        // If the cut fails, the larger block is simply kept; the tiles in it are intact.
        if (void* cut = std::realloc(kept.tiles.get(), kept.storedCount * kTilePixels * sizeof(uint32_t))) {
            kept.tiles.release();
            kept.tiles.reset(static_cast<uint32_t*>(cut));
        }
    }
    bands.capacity = kept.storedCount;
    *out = std::move(kept);
}

void CopyPixels(const TiledPixels& image, const PixelBox& box, uint32_t* out, size_t outStride) {
    for (int ty = box.y0 / kTileSide; ty * kTileSide < box.y1; ++ty)
        for (int tx = box.x0 / kTileSide; tx * kTileSide < box.x1; ++tx) {
            // Clips the box to this tile. A box from x = 10 to 40 takes columns 10 to 15 from tile
            // 0, 16 to 31 from tile 1 and 32 to 39 from tile 2.
            const int x0 = std::max(box.x0, tx * kTileSide), x1 = std::min(box.x1, (tx + 1) * kTileSide);
            const int y0 = std::max(box.y0, ty * kTileSide), y1 = std::min(box.y1, (ty + 1) * kTileSide);
            const uint32_t* tile = Tile(image, tx, ty);
            for (int y = y0; y < y1; ++y) {
                uint32_t* to = out + static_cast<size_t>(y - box.y0) * outStride + (x0 - box.x0);
                // Absent tiles are written as zeros, so the caller need not clear `out`
                // beforehand.
                if (tile)
                    std::memcpy(to, tile + static_cast<size_t>(y - ty * kTileSide) * kTileSide + (x0 - tx * kTileSide),
                                (x1 - x0) * sizeof(uint32_t));
                else
                    std::memset(to, 0, (x1 - x0) * sizeof(uint32_t));
            }
        }
}

PixelBox VisibleBounds(const TiledPixels& image, const PixelBox& box) {
    // Starts inside out, so the first visible pixel sets all four edges through min and max; if
    // none turns up it still counts as empty.
    PixelBox found{box.x1, box.y1, box.x0, box.y0};
    for (int ty = box.y0 / kTileSide; ty * kTileSide < box.y1; ++ty)
        for (int tx = box.x0 / kTileSide; tx * kTileSide < box.x1; ++tx) {
            const uint32_t* tile = Tile(image, tx, ty);
            if (!tile) continue;
            const int x0 = std::max(box.x0, tx * kTileSide), x1 = std::min(box.x1, (tx + 1) * kTileSide);
            const int y0 = std::max(box.y0, ty * kTileSide), y1 = std::min(box.y1, (ty + 1) * kTileSide);
            for (int y = y0; y < y1; ++y) {
                const uint32_t* row = tile + static_cast<size_t>(y - ty * kTileSide) * kTileSide;
                const int left = tx * kTileSide;  // row[x - left] is pixel x
                int first = x0;
                while (first < x1 && row[first - left] == 0) ++first;
                if (first == x1) continue;
                // Needs no lower bound: the pixel at `first` is non-zero and stops the scan.
                int last = x1 - 1;
                while (row[last - left] == 0) --last;
                found.x0 = std::min(found.x0, first);
                found.x1 = std::max(found.x1, last + 1);
                found.y0 = std::min(found.y0, y);
                found.y1 = std::max(found.y1, y + 1);
            }
        }
    // Gives an all-zero box rather than the inside-out one when nothing was found.
    return found.Empty() ? PixelBox{} : found;
}

// Counts the slot grid as well as the tiles: a 33 by 20 image with 2 stored tiles takes 2 * 1024 +
// 6 * 4 = 2072 bytes.
size_t TiledBytes(const TiledPixels& image) {
    return image.storedCount * kTilePixels * sizeof(uint32_t) + image.stored.size() * sizeof(uint32_t);
}
