// Inside the platform layer only: the pixels a device context draws into (a
// compatible bitmap's own memory or the window's client pixels) and the drawing
// recorded for them but not yet replayed.
//
// Who calls what: GDI+ (gdiplus_*.cpp) and GDI (gdi_*.cpp) append operations;
// whoever must see or handle the pixels whole (a read-back, a stretch, a copy
// onto the canvas itself, a DC being freed) flushes the canvas first. Before
// anything is recorded into a canvas, BeforeWriting puts pending copies out of
// it onto their destinations.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/draw_ops.h"
#include "platform/draw/drifting_layer.h"

struct Canvas {
    uint32_t* pixels = nullptr;  // rows of 0x00RRGGBB (the top byte is ignored); null draws nothing
    int width = 0, height = 0;
    int stride = 0;              // bytes from one row to the next
    std::vector<DrawOp> pending;  // drawing not yet on the pixels
    bool touched = false;         // drawn into since it was made (window DCs present only then)
    std::unique_ptr<uint32_t, void (*)(void*)> owned{nullptr, nullptr};
    uint64_t version = 0;         // counts the writes to the pixels (recorded or direct)
    // How long each strip took when last replayed (nanoseconds): the costliest
    // strips are handed out first.
    std::vector<int64_t> stripCost;
    // The drawing last replayed, kept to find the strips whose drawing has not
    // changed since: those keep their pixels (the bottom panel, the top bar).
    // Emptied when the pixels are written by other means.
    std::vector<DrawOp> replayed;
    int replayedStrips = 0;
    // A clipped run of images kept drawn while it only drifts sideways (the clouds).
    std::unique_ptr<DriftingLayer> drifting;
};

// A canvas with its own zeroed (black) pixels; null when out of memory or for a
// size that is not positive.
std::shared_ptr<Canvas> CreateCanvas(int width, int height);
// A canvas over pixels someone else owns (the window's client area).
std::shared_ptr<Canvas> WrapCanvas(uint32_t* pixels, int width, int height, int stride);

// Where each strip goes once replayed, while it is still in the cache: the
// canvas rectangle {x, y, width, height} (inside the canvas) copied to `pixels`
// (its top-left pixel; `stride` bytes a row).
struct StripCopy {
    cairo_rectangle_int_t from{};
    uint32_t* pixels = nullptr;
    int stride = 0;
};

// Replays the pending drawing onto the pixels (in parallel strips), then, when
// `copy` is given, copies each strip's part of copy->from out as it finishes.
void FlushCanvas(Canvas& canvas, const StripCopy* copy = nullptr);

// Appends a GDI step to the canvas; a Copy names the canvas it reads from,
// which must have nothing pending.
void RecordGdiStep(const std::shared_ptr<Canvas>& canvas, DrawOp op, const Canvas* source = nullptr);
// Called before anything is recorded into `target`: canvases with copies from
// it still pending are flushed, so that they copy what was there when asked.
void BeforeWriting(Canvas& target);
// The same before writing its pixels directly (after flushing it).
void BeforeWritingDirectly(Canvas& target);

// A new Cairo surface over the canvas pixels (RGB24); the caller destroys it.
// Flush the canvas first.
cairo_surface_t* CanvasSurface(Canvas& canvas);
