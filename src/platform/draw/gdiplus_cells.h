// Inside the platform layer only: sprite cells ready for fast, clean drawing.
//
// Drawing a rectangle of a sprite sheet straight from the sheet would let the
// bilinear filter reach into the neighbouring cell. Each cell drawn is instead
// copied once into its own buffer with a gutter of its own edge pixels, so every
// sample stays inside the cell and inside the buffer (pixman's fast bilinear
// path, mirrored or not). Only the box around the cell's visible pixels is
// copied, with one transparent pixel around it, so the copy samples exactly as
// the whole cell would (most of a cell is transparent). A cell shrunk below 0.75 is drawn from a 2x-smaller
// box-filtered level, which looks like Cairo's GOOD filter at bilinear cost.
// Levels are built on first use and kept within a memory budget, least
// recently used first out. Thread-safe.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/gdiplus/gdiplus_objects.h"

// The level of the cell {x, y, width, height} (whole source pixels inside the
// image) fit for drawing at `scale` device pixels per source pixel; level 0
// (full size) when `allowSmaller` is false. `mirrored` gives it flipped left to
// right: pixman's fastest bilinear path walks its source left to right only, so
// a cell drawn mirrored is drawn unmirrored from a mirrored copy. Null when out
// of memory.
std::shared_ptr<const CellLevel> CellLevelFor(const ImagePixels& image, int x, int y, int width, int height,
                                              double scale, bool allowSmaller, bool mirrored);

// Drops the cells of a disposed image.
void ForgetImageCells(uint64_t imageId);

// The bytes the cache may keep, and holds now (levels still waiting to be
// drawn live on until they are).
void SetCellCacheBudget(size_t bytes);
size_t CellCacheBytes();
