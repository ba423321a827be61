// Inside the platform layer only: the pixels a device context draws into (a
// compatible bitmap's own memory or the window's client pixels) and the GDI+
// drawing recorded for them but not yet replayed.
//
// Who calls what: GDI (gdi_*.cpp) flushes a canvas before it reads or writes its
// pixels; GDI+ appends operations and flushes when a graphics is deleted.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/draw_ops.h"

struct Canvas {
    uint32_t* pixels = nullptr;  // rows of 0x00RRGGBB (the top byte is ignored); null draws nothing
    int width = 0, height = 0;
    int stride = 0;              // bytes from one row to the next
    std::vector<DrawOp> pending;  // GDI+ drawing not yet on the pixels
    bool touched = false;         // drawn into since it was made (window DCs present only then)
    std::unique_ptr<uint32_t, void (*)(void*)> owned{nullptr, nullptr};
};

// A canvas with its own zeroed (black) pixels; null when out of memory or for a
// size that is not positive.
std::shared_ptr<Canvas> CreateCanvas(int width, int height);
// A canvas over pixels someone else owns (the window's client area).
std::shared_ptr<Canvas> WrapCanvas(uint32_t* pixels, int width, int height, int stride);

// Replays the pending GDI+ drawing onto the pixels (in parallel strips).
void FlushCanvas(Canvas& canvas);

// A new Cairo surface over the canvas pixels (RGB24); the caller destroys it.
// Flush the canvas first.
cairo_surface_t* CanvasSurface(Canvas& canvas);
