// Drawing calls: each is checked, resolved against the graphics' current state
// and recorded for the canvas (replayed when its pixels are next needed).
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/draw/gdiplus_cells.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {
// How far past its points a stroke may reach, in pen widths: half the width,
// times the mitre limit at the sharpest joins.
constexpr double kStrokeReach = 5.0;
constexpr double kEdgeMargin = 1.0;    // anti-aliased edges reach into the next pixel
constexpr float kCurveTension = 0.5f;  // DrawCurve's cardinal spline

// Rejects NaN as well as infinities. GdipDrawImageRectRect needs this before it divides the sizes
// and casts the source bounds to int.
bool Finite(std::initializer_list<REAL> values) {
    for (REAL v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The other smoothing modes, the default among them, draw hard edges. The answer is stored in the
// op, so a later mode change leaves recorded drawing as it was.
bool AntiAliased(const GpGraphics& g) {
    return g.now.smoothing == SmoothingModeAntiAlias || g.now.smoothing == SmoothingModeHighQuality;
}

// The largest factor by which `m` can stretch a length.
double Stretch(const cairo_matrix_t& m) {
    // Each row sum bounds how far a unit length can reach along one device axis. A 45 degree turn
    // gives 0.71 + 0.71 = 1.41 although lengths stay the same, so a box grown by this errs on the
    // large side.
    return std::max(std::fabs(m.xx) + std::fabs(m.xy), std::fabs(m.yx) + std::fabs(m.yy));
}

// Takes over `path` and copies the brush's value and the current matrix into the op, because
// replay comes later and the caller may have changed or deleted the originals by then. An empty
// path is a success that records nothing.
GpStatus FillShape(GpGraphics* g, GpBrush* brush, PathData&& path, cairo_fill_rule_t rule) {
    if (!g || !brush) return InvalidParameter;
    if (path.segments.empty()) return Ok;
    DrawOp op;
    op.kind = DrawOp::Fill;
    op.antialias = AntiAliased(*g);
    op.rule = rule;
    op.device = DeviceMatrix(*g);
    // The bounds must be taken before the next statement moves the points away.
    op.box = BoundsOf(path.points.data(), path.points.size(), op.device, kEdgeMargin);
    op.path = std::make_shared<PathData>(std::move(path));
    op.brush = brush->value;
    Record(*g, std::move(op));
    return Ok;
}

GpStatus StrokeShape(GpGraphics* g, GpPen* pen, PathData&& path) {
    if (!g || !pen) return InvalidParameter;
    if (path.segments.empty()) return Ok;
    DrawOp op;
    op.kind = DrawOp::Stroke;
    op.antialias = AntiAliased(*g);
    op.device = DeviceMatrix(*g);
    // A pen 3 wide under a scale of 4/3 reaches 5 * 3 * 4/3 = 20 device pixels, and with the edge
    // margin the box grows by 21. A pen of width zero has nothing to scale, so its reach is one
    // device pixel.
    const double reach = pen->value.width > 0 ? kStrokeReach * pen->value.width * Stretch(op.device) : 1.0;
    op.box = BoundsOf(path.points.data(), path.points.size(), op.device, reach + kEdgeMargin);
    op.path = std::make_shared<PathData>(std::move(path));
    op.pen = pen->value;
    Record(*g, std::move(op));
    return Ok;
}

// Any value but winding gives even-odd, so a caller that wants to refuse unknown modes has to
// check first.
cairo_fill_rule_t RuleOf(GpFillMode mode) {
    return mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// Builds on a temporary path and moves its data out. The status is not looked at: a path left
// without segments makes FillShape return Ok and record nothing.
PathData Ellipse(REAL x, REAL y, REAL w, REAL h) {
    GpPath path;
    GdipAddPathEllipse(&path, x, y, w, h);
    return std::move(path.data);
}

PathData Rectangle(REAL x, REAL y, REAL w, REAL h) {
    GpPath path;
    GdipAddPathRectangle(&path, x, y, w, h);
    return std::move(path.data);
}

// An open figure through the points.
PathData Polyline(const GpPointF* points, INT count) {
    GpPath path;
    GdipAddPathLine2(&path, points, count);
    return std::move(path.data);
}

PathData Bezier(GpPointF a, GpPointF b, GpPointF c, GpPointF d) {
    GpPath path;
    GdipAddPathBezier(&path, a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y);
    return std::move(path.data);
}

// Whole numbers up to 16,777,216 (2^24) in size convert exactly; larger ones may be rounded.
GpPointF Float(INT x, INT y) { return {static_cast<REAL>(x), static_cast<REAL>(y)}; }
}  // namespace

// ---- Images ----------------------------------------------------------------------

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx,
                               REAL sy, REAL sw, REAL sh, GpUnit srcUnit, const GpImageAttributes* /*attributes*/,
                               DrawImageAbort /*abort*/, void* /*abortData*/) try {
    if (!graphics || !image) return InvalidParameter;
    if (srcUnit != UnitPixel) return NotImplemented;
    // The source size must be positive, but a negative destination size is allowed and mirrors the
    // image.
    if (!Finite({dx, dy, dw, dh, sx, sy, sw, sh}) || !(sw > 0) || !(sh > 0)) return InvalidParameter;
    // Besides showing nothing, a zero size would make kx or ky zero, and the matrix below divides
    // by both.
    if (dw == 0 || dh == 0) return Ok;
    const ImagePixels& pixels = *image->pixels;

    // Only the part of the source inside the image is drawn, to the matching part of the destination.
    const double kx = static_cast<double>(dw) / sw, ky = static_cast<double>(dh) / sh;
    // With sx = -10, sw = 40 and dw = 80, kx is 2 and the source is cut to start at 0; the ten
    // missing columns then move the destination's start by 20.
    const double x0 = std::max<double>(sx, 0), y0 = std::max<double>(sy, 0);
    const double x1 = std::min<double>(static_cast<double>(sx) + sw, pixels.width);
    const double y1 = std::min<double>(static_cast<double>(sy) + sh, pixels.height);
    if (x1 <= x0 || y1 <= y0) return Ok;

    DrawOp op;
    op.kind = DrawOp::Image;
    op.device = DeviceMatrix(*graphics);
    const bool nearest = graphics->now.interpolation == InterpolationModeNearestNeighbor;
    op.filter = nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
    // Device pixels per source pixel along each image axis, measured as lengths so that a rotation
    // does not change them; the smaller one is used. Half-size drawing under a scale of 4/3 gives
    // 0.67.
    const double scale = std::min(std::hypot(op.device.xx, op.device.yx) * std::fabs(kx),
                                  std::hypot(op.device.xy, op.device.yy) * std::fabs(ky));
    // The whole source pixels that cover the cut: 2.5 to 7.2 gives cellX = 2 and cellW = 8 - 2 =
    // 6. The cut lies inside the image by now, so the casts cannot overflow.
    const int cellX = static_cast<int>(std::floor(x0)), cellY = static_cast<int>(std::floor(y0));
    const int cellW = static_cast<int>(std::ceil(x1)) - cellX, cellH = static_cast<int>(std::ceil(y1)) - cellY;
    // Drawn right to left on the device (mirrored by the transform or by a
    // negative width, not both): ask for the cell's mirrored copy.
    const bool upright = op.device.xy == 0 && op.device.yx == 0;
    // A rotated or sheared image does not ask for the mirrored copy, and vertical flips do not
    // count. The matrix below follows choice.mirrored, not this request.
    const bool wantMirrored = upright && (op.device.xx < 0) != (kx < 0);
    const CellChoice choice = CellLevelFor(pixels, cellX, cellY, cellW, cellH, scale, !nearest, wantMirrored);
    if (!choice.level) return OutOfMemory;
    // The op holds on to the level until it is replayed, so the image may be disposed of before
    // that.
    op.image = choice.level;
    const CellLevel& level = *op.image;

    // Outside the level's kept box every sample is transparent: only the part
    // of the destination over the box is drawn.
    const double keptX1 = level.originX + (level.width - 2 * level.gutter) / level.scaleX;
    // The gutter on both sides is not part of the image: a level 34 high with a gutter of 1 and a
    // scale of 0.5 holds (34 - 2) / 0.5 = 64 source rows.
    const double keptY1 = level.originY + (level.height - 2 * level.gutter) / level.scaleY;
    const double drawnX0 = std::max(x0, level.originX), drawnX1 = std::min(x1, keptX1);
    const double drawnY0 = std::max(y0, level.originY), drawnY1 = std::min(y1, keptY1);
    if (drawnX1 <= drawnX0 || drawnY1 <= drawnY0) return Ok;
    // Measured from the uncut sx and sy, so cutting neither shifts nor rescales what remains. With
    // a negative kx, destX is the right edge and destW is negative.
    const double destX = dx + (drawnX0 - sx) * kx, destY = dy + (drawnY0 - sy) * ky;
    const double destW = (drawnX1 - drawnX0) * kx, destH = (drawnY1 - drawnY0) * ky;

    // World units to level pixels: through the source pixel the point shows.
    const double levelX = (drawnX0 - destX / kx - level.originX) * level.scaleX + level.gutter;
    // World y shows source row drawnY0 + (y - destY) / ky; this is the constant part of that in
    // level pixels. With destY = 100, ky = 2, drawnY0 and originY 0, scale 1 and gutter 1 it is
    // -49, so y = 100 lands on 100 / 2 - 49 = 1, the first row past the gutter.
    const double levelY = (drawnY0 - destY / ky - level.originY) * level.scaleY + level.gutter;
    if (choice.mirrored)  // x in the flipped copy is width - x
        cairo_matrix_init(&op.imageMatrix, -level.scaleX / kx, 0, 0, level.scaleY / ky, level.width - levelX, levelY);
    else
        cairo_matrix_init(&op.imageMatrix, level.scaleX / kx, 0, 0, level.scaleY / ky, levelX, levelY);
    // Negative sizes are turned round: destX = 100 with destW = -40 becomes X = 60 and Width = 40.
    // The mirroring is not lost, as imageMatrix already holds the sign of kx.
    op.destination = {static_cast<REAL>(std::min(destX, destX + destW)),
                      static_cast<REAL>(std::min(destY, destY + destH)), static_cast<REAL>(std::fabs(destW)),
                      static_cast<REAL>(std::fabs(destH))};
    const GpRectF& d = op.destination;
    // All four corners are needed, since under a rotation any of them may be the outermost.
    const GpPointF corners[] = {
        {d.X, d.Y}, {d.X + d.Width, d.Y}, {d.X, d.Y + d.Height}, {d.X + d.Width, d.Y + d.Height}};
    op.box = BoundsOf(corners, 4, op.device, kEdgeMargin);
    Record(*graphics, std::move(op));
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// Needs no handler of its own: the conversions allocate nothing, and the function called turns a
// failed allocation into a status.
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy,
                                INT sw, INT sh, GpUnit srcUnit, const GpImageAttributes* attributes,
                                DrawImageAbort abort, void* abortData) {
    return GdipDrawImageRectRect(graphics, image, static_cast<REAL>(dx), static_cast<REAL>(dy), static_cast<REAL>(dw),
                                 static_cast<REAL>(dh), static_cast<REAL>(sx), static_cast<REAL>(sy),
                                 static_cast<REAL>(sw), static_cast<REAL>(sh), srcUnit, attributes, abort, abortData);
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) try {
    // Checked here because the image's size is read before the call; a null graphics is left for
    // the call to refuse.
    if (!image) return InvalidParameter;
    return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0, 0, static_cast<REAL>(image->pixels->width),
                                 static_cast<REAL>(image->pixels->height), UnitPixel, nullptr, nullptr, nullptr);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// ---- Fills -----------------------------------------------------------------------

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) try {
    // FillShape checks the graphics and the brush, after the path has been built. The outline does
    // not cross itself, so either fill rule would give the same result.
    return FillShape(graphics, brush, Ellipse(x, y, width, height), CAIRO_FILL_RULE_EVEN_ODD);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) try {
    return FillShape(graphics, brush, Rectangle(x, y, width, height), CAIRO_FILL_RULE_EVEN_ODD);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    return GdipFillRectangle(graphics, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                             static_cast<REAL>(height));
}

GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode) try {
    if (!points || count < 3 || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
    GpPath path;
    GdipAddPathPolygon(&path, points, count);
    return FillShape(graphics, brush, std::move(path.data), RuleOf(mode));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) try {
    if (!path) return InvalidParameter;
    // The path is copied, not moved: it stays the caller's and may change before the op is
    // replayed.
    return FillShape(graphics, brush, PathData(path->data), RuleOf(path->fillMode));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// ---- Outlines --------------------------------------------------------------------

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) try {
    if (!path) return InvalidParameter;
    // Strokes a copy too; the path's fill mode plays no part in an outline.
    return StrokeShape(graphics, pen, PathData(path->data));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) try {
    const GpPointF points[] = {{x1, y1}, {x2, y2}};
    return StrokeShape(graphics, pen, Polyline(points, 2));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) try {
    const GpPointF points[] = {Float(x1, y1), Float(x2, y2)};
    return StrokeShape(graphics, pen, Polyline(points, 2));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) try {
    if (!points || count < 2) return InvalidParameter;
    return StrokeShape(graphics, pen, Polyline(points, count));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                        REAL y4) try {
    return StrokeShape(graphics, pen, Bezier({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4) try {
    return StrokeShape(graphics, pen, Bezier(Float(x1, y1), Float(x2, y2), Float(x3, y3), Float(x4, y4)));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// A cardinal spline through the points: each span a Bezier whose control points
// follow the neighbours' direction, scaled by the tension.
