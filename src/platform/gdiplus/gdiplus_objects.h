// Inside the platform layer only: what the GDI+ handles point at.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/draw/draw_canvas.h"
#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus.h"

// Decoded pixels of an image: premultiplied ARGB, its visible tiles only.
struct ImagePixels : TiledPixels {
    uint64_t id = 0;  // its key in the cell cache (gdiplus_cells.h)
};

struct GpImage {
    std::shared_ptr<const ImagePixels> pixels;
};

struct GpPath {
    GpFillMode fillMode = FillModeAlternate;
    PathData data;
    bool figureOpen = false;  // the last figure takes more points (started, not closed)
    GpPointF last{};          // its last point
};

struct GpBrush {
    BrushValue value;
};

struct GpPen {
    PenValue value;
};

// What GdipSaveGraphics keeps and GdipRestoreGraphics brings back.
struct GraphicsSettings {
    Matrix32 world;
    std::shared_ptr<const ClipNode> clip;  // null: only the DC's clip
    SmoothingMode smoothing = SmoothingModeNone;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    GpUnit pageUnit = UnitDisplay;
};

struct GpGraphics {
    std::shared_ptr<Canvas> canvas;
    cairo_matrix_t page{};  // the DC's mapping when the graphics was made
    std::shared_ptr<const ClipNode> dcClip;  // the DC's clip region then, or null
    GraphicsSettings now;
    std::vector<std::pair<GraphicsState, GraphicsSettings>> saved;
    GraphicsState nextState = 1;
};

// World units to canvas pixels under the graphics' current settings.
cairo_matrix_t DeviceMatrix(const GpGraphics& g);
// The clip now in force (the graphics' own on top of the DC's), or null.
std::shared_ptr<const ClipNode> CurrentClip(const GpGraphics& g);
// Appends `op` to the graphics' canvas unless nothing of it can show.
void Record(GpGraphics& g, DrawOp op);
