// Inside the platform layer only: sprite cells ready for fast, clean drawing.
//
// Drawing a rectangle of a sprite sheet straight from the sheet would let the
// bilinear filter reach into the neighbouring cell. Each cell drawn is instead
// copied into its own buffer with a gutter of its own edge pixels, so every
// sample stays inside the cell and inside the buffer (pixman's fast bilinear
// path, mirrored or not). Only the box around the cell's visible pixels is
// copied, with one transparent pixel around it, so the copy samples exactly as
// the whole cell would (most of a cell is transparent). A cell shrunk below
// 0.75 is drawn from a 2x-smaller box-filtered level, which looks like Cairo's
// GOOD filter at bilinear cost.
//
// Smaller levels and mirrored copies are prepared on low-priority threads
// (cell_preparation.h): when first asked for, and ahead of use for the next
// cells of the same sheet when a cell is first drawn. Until a level is ready
// the caller gets the best one there is (a bigger level, or the unmirrored
// copy to be drawn flipped). Only a cell never seen before is copied on the
// calling thread (its full-size copy: a plain copy of its visible box).
// Levels are kept within a memory budget, least recently used first out.
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdiplus/gdiplus_objects.h"

struct CellChoice {
    std::shared_ptr<const CellLevel> level;  // null when out of memory
    bool mirrored = false;                   // `level` is the copy flipped left to right
};

// The level of the cell {x, y, width, height} (whole source pixels inside the
// image) fit for drawing at `scale` device pixels per source pixel; level 0
// (full size) when `allowSmaller` is false. `mirrored` asks for it flipped left
// to right: pixman's fastest bilinear path walks its source left to right only,
// so a cell drawn mirrored is best drawn unmirrored from a mirrored copy. What
// is not prepared yet is asked for, and the best level there is comes back.
CellChoice CellLevelFor(const ImagePixels& image, int x, int y, int width, int height, double scale,
                        bool allowSmaller, bool mirrored);

// Tools that need the same pixels on every run (frame renders, tests) have
// every level prepared on the calling thread when asked for.
void SetCellPreparationInline(bool inlineOnly);

// Returns once no cell is being or waiting to be prepared.
void WaitForCellPreparation();

// How the preparation kept up, since the start.
struct CellPreparationStats {
    uint64_t firstSight = 0;       // cells copied on the calling thread, never seen before
    double firstSightMaxMs = 0;    // the longest such copy
    double firstSightTotalMs = 0;
    uint64_t substitutes = 0;      // draws that got a bigger or unmirrored level instead
    uint64_t prepared = 0;         // levels and copies prepared on the preparation threads
    size_t peakBytes = 0;          // the most the cache held (for a moment over budget)
};
CellPreparationStats CellStats();

// Drops the cells of a disposed image.
void ForgetImageCells(uint64_t imageId);

// The bytes the cache may keep, and holds now (levels still waiting to be
// drawn live on until they are).
void SetCellCacheBudget(size_t bytes);
size_t CellCacheBytes();
