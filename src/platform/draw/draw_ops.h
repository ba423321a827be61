// Inside the platform layer only: drawing as recorded operations.
//
// Neither GDI+ nor GDI draws at once: each drawing call is validated, resolved
// against the state of that moment (transform, clip, smoothing, pixel offset,
// interpolation; the DC's clip, colours and font) and appended to its canvas as
// a self-contained DrawOp. The canvas replays its operations when its pixels are
// read or handled whole (a stretch, a copy onto itself), split into horizontal
// strips that worker threads draw in parallel (draw_replay.cpp), so a whole
// frame, from the backdrop copy to the last line of text, is drawn strip by
// strip. An operation owns copies of everything it needs, so callers may delete
// their brushes, pens, paths and fonts right after the call.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdiplus.h"

// A 2-D affine transform kept in single precision like the desktop API, in its
// row-vector form: x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
struct Matrix32 {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};
// `first` applied first, then `then` (the desktop API's first * then).
Matrix32 Multiply(const Matrix32& first, const Matrix32& then);
cairo_matrix_t ToCairo(const Matrix32& m);

// A rectangle of device pixels, x1 and y1 exclusive.
struct DeviceBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
DeviceBox Intersect(const DeviceBox& a, const DeviceBox& b);
// Whether Cairo can draw under `m`: finite and invertible. A flat transform (a
// zero scale) shows nothing, and handing it to Cairo would put the whole strip's
// context into an error state.
bool Drawable(const cairo_matrix_t& m);
// The pixels touched by the points' bounding box under `device`, grown by
// `margin` pixels (for pen widths and anti-aliasing).
DeviceBox BoundsOf(const GpPointF* points, size_t count, const cairo_matrix_t& device, double margin);

// Path geometry in world units: figures of lines and cubic Beziers.
enum class PathSegment : uint8_t { Move, Line, Curve, Close };  // points: 1, 1, 3, 0
struct PathData {
    std::vector<PathSegment> segments;
    std::vector<GpPointF> points;
    bool curved = false;
};
void AppendToCairo(cairo_t* cr, const PathData& path);

struct BrushValue {
    bool gradient = false;
    ARGB colour = 0;         // solid colour, or the gradient's start colour
    ARGB colour2 = 0;        // the gradient's end colour
    double x0 = 0, y0 = 0;   // the gradient line in world units: colour at (x0, y0),
    double x1 = 0, y1 = 0;   // colour2 at (x1, y1), repeated along it by `wrap`
    GpWrapMode wrap = WrapModeTile;
};

struct PenValue {
    ARGB colour = 0;
    float width = 1;  // world units; 0 draws one device pixel wide
};

// One level of a sprite cell: premultiplied ARGB pixels with a gutter of the
// cell's own edge pixels around them (gdiplus_cells.h builds them).
struct CellLevel {
    std::unique_ptr<uint32_t[]> pixels;
    int width = 0, height = 0;  // including the gutter
    // Level pixel of a source pixel position: level = (source - origin) * scale + gutter.
    double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
    int gutter = 0;
};

// One step of a clip: intersect with `path` (under `device`) in `rule`; the
// chain from the root to this node is the whole clip. `box` bounds the result.
struct ClipNode {
    std::shared_ptr<const ClipNode> parent;
    std::shared_ptr<const PathData> path;
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_EVEN_ODD;
    cairo_matrix_t device{};
    DeviceBox box;
};

// GDI's part of a frame (draw_canvas.h records it): a same-size copy from
// another canvas, a solid rectangle, a line of text; each within `clip`.
struct GdiStep {
    std::vector<cairo_rectangle_int_t> clip;  // device rectangles inside the canvas
    // Copy: the source pixel at device (x, y) is at from + (y - y0) * stride + (x - x0).
    const uint32_t* from = nullptr;
    int fromStride = 0, x0 = 0, y0 = 0;
    uint64_t fromVersion = 0;               // the source's Canvas::version when recorded
    // Keeps the source pixels alive until the copy is on the pixels (then let go:
    // two canvases copying each other would otherwise never be freed).
    mutable std::shared_ptr<const void> fromOwner;
    std::weak_ptr<const void> fromIdentity;  // which source, for comparing frames; keeps nothing alive
    // Solid: the pixel value.
    uint32_t pixel = 0;
    // Text: the glyphs in device pixels, in `font` (one reference held), drawn
    // in `colour` over an optional background box.
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
    double red = 0, green = 0, blue = 0;
    bool background = false;
    double backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
    double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;

    GdiStep() = default;
    GdiStep(const GdiStep&) = delete;
    GdiStep& operator=(const GdiStep&) = delete;
    ~GdiStep() {
        if (font) cairo_scaled_font_destroy(font);
    }
};

// A run of clipped images drawn once into pixels of its own (drifting_layer.h
// builds it): premultiplied ARGB over device columns [x, x + width) and rows
// [y, y + height), and the clip as an 8-bit mask over canvas columns
// [0, maskWidth) of the same rows.
struct LayerPixels {
    std::unique_ptr<uint32_t[]> pixels;
    int x = 0, y = 0, width = 0, height = 0;
    std::unique_ptr<unsigned char[]> mask;
    int maskWidth = 0, maskStride = 0;
};

struct DrawOp {
    enum Kind : uint8_t { Fill, Stroke, Image, Copy, Solid, Text, Layer } kind = Fill;
    bool antialias = false;
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_EVEN_ODD;
    cairo_matrix_t device{};  // world units to canvas pixels (pixel offset included)
    std::shared_ptr<const ClipNode> clip;
    DeviceBox box;            // every pixel the operation may touch
    std::shared_ptr<const PathData> path;  // Fill, Stroke
    BrushValue brush;                      // Fill
    PenValue pen;                          // Stroke
    std::shared_ptr<const CellLevel> image;  // Image: drawn into `destination`
    GpRectF destination{};                   // world units, positive size
    cairo_matrix_t imageMatrix{};            // world units to level pixels
    cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
    std::shared_ptr<const GdiStep> gdi;      // Copy, Solid, Text
    std::shared_ptr<const LayerPixels> layer;  // Layer: its pixels moved `layerShift` device pixels right
    int layerShift = 0;
};

// Whether two operations draw exactly the same pixels onto the same pixels
// (images compared by identity: a cell rebuilt counts as changed).
bool SameOp(const DrawOp& a, const DrawOp& b);
// The whole rows [*top, *bottom) an operation paints opaquely from the left
// edge to `width`, whatever was under it; false when it covers no whole row.
bool CoveredRows(const DrawOp& op, int width, int* top, int* bottom);

// Draws one Image operation under the current clip (the surface may have a
// device offset: operations speak canvas pixels).
void DrawImageOp(cairo_t* cr, const DrawOp& op);
// Sets the clip chain ending at `leaf` (none for null) as the only clip.
void ApplyClip(cairo_t* cr, const ClipNode* leaf);

// Draws `ops` into rows [y0, y1) of the pixels (0x00RRGGBB, `stride` bytes a
// row, `width` by `height` in all): a strip of its own Cairo surface.
void ReplayStrip(const std::vector<DrawOp>& ops, uint32_t* pixels, int width, int height, int stride, int y0,
                 int y1);
