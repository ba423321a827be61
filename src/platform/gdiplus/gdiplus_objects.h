// Inside the platform layer only: what the GDI+ handles point at.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/draw/draw_canvas.h"
#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus.h"

// The pixels of an image: premultiplied ARGB, its visible tiles only. Width and
// height are always known (from the header). An image made from a PNG stream
// is checked in full at once but decoded later, on a background thread or when
// first drawn (gdiplus_image_tiles.cpp): read its tiles through ReadyTiles. An
// image whose tiles were filled in place (the inherited fields) is ready as it is.
struct TileSource;

struct ImagePixels : TiledPixels {
    uint64_t id = 0;  // its key in the cell cache (gdiplus_cells.h)
    std::shared_ptr<TileSource> source;  // where the tiles come from; null when filled in place
};

// The tiles of `image`, decoded first if they are not yet (waiting for this image
// only, never for others queued before it); null when they cannot be had (out of memory).
std::shared_ptr<const TiledPixels> ReadyTiles(const ImagePixels& image);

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
