/*
 * Holds the pure helpers behind recorded drawing: transform and box arithmetic, path playback into
 * Cairo, equality of two operations, and the rows an operation hides completely. Nothing here
 * draws to a surface or keeps state between calls. BoundsOf turns world points into a clamped
 * pixel box, and Intersect narrows such boxes. SameOp checks the fields shared by every kind
 * first, then hands the rest to the small Same helpers, which compare contents exactly and without
 * tolerance. CoveredRows leans the other way: it answers false for anything it can't prove opaque
 * across the full width.
 */
#include "platform/draw/draw_ops.h"

#include <algorithm>
#include <cmath>

namespace {
// Boxes are kept well inside int so that growing and intersecting them never overflows.
constexpr double kBoxLimit = 1 << 28;
}  // namespace

// Order matters, since b also transforms a's translation. With a scaling by 2 and b moving by 10,
// x = 3 becomes 16; swapped, it becomes 26.
Matrix32 Multiply(const Matrix32& a, const Matrix32& b) {
    Matrix32 r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

cairo_matrix_t ToCairo(const Matrix32& m) {
    cairo_matrix_t c;
    // Cairo takes xx, yx, xy, yy, so m12 (what x adds to y') goes second, matching the row-vector
    // layout without a transpose.
    cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
    return c;
}

DeviceBox Intersect(const DeviceBox& a, const DeviceBox& b) {
    // Boxes that don't meet give an inverted result, not a zeroed one: columns 0 to 10 and 20 to
    // 30 yield x0 = 20, x1 = 10. Test it with Empty() before using its size.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Drawable(const cairo_matrix_t& m) {
    // Inverting overwrites its argument, hence the copy. Its status says nothing about the
    // translation, which is why x0 and y0 are tested separately.
    cairo_matrix_t inverse = m;
    return std::isfinite(m.x0) && std::isfinite(m.y0) && cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

DeviceBox BoundsOf(const GpPointF* points, size_t count, const cairo_matrix_t& device, double margin) {
    if (count == 0) return {};
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
        double x = points[i].X, y = points[i].Y;
        cairo_matrix_transform_point(&device, &x, &y);
        // Must come before the minimum and maximum: a NaN compares false, so std::min and std::max
        // would silently skip it. One bad point empties the whole box.
        if (!std::isfinite(x) || !std::isfinite(y)) return {};  // nothing sensible to draw
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Clamps while still in double, because converting an out-of-range double to int is undefined.
    auto clampToBox = [](double v) { return static_cast<int>(std::clamp(v, -kBoxLimit, kBoxLimit)); };
    // Rounds outwards so partly touched pixels count: x from 2.3 to 5.1 with margin 1 gives 1.3
    // and 6.1, so columns [1, 7).
    return {clampToBox(std::floor(minX - margin)), clampToBox(std::floor(minY - margin)),
            clampToBox(std::ceil(maxX + margin)), clampToBox(std::ceil(maxY + margin))};
}

// Cairo transforms points as they are added, so the caller sets the matrix first. The path is
// added to whatever the context already holds. The points must match the segments, as p advances
// by each segment's count unchecked.
void AppendToCairo(cairo_t* cr, const PathData& path) {
    const GpPointF* p = path.points.data();
    for (PathSegment segment : path.segments) {
        switch (segment) {
            case PathSegment::Move:
                cairo_move_to(cr, p[0].X, p[0].Y);
                p += 1;
                break;
            case PathSegment::Line:
                cairo_line_to(cr, p[0].X, p[0].Y);
                p += 1;
                break;
            case PathSegment::Curve:
                cairo_curve_to(cr, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y);
                p += 3;
                break;
            case PathSegment::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

namespace {
bool SamePoints(const std::vector<GpPointF>& a, const std::vector<GpPointF>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const GpPointF& p, const GpPointF& q) {
               return p.X == q.X && p.Y == q.Y;
           });
}

bool SamePath(const PathData* a, const PathData* b) {
    // Also settles the case of two nulls, so past the next line both pointers are valid.
    if (a == b) return true;
    if (!a || !b) return false;
    return a->curved == b->curved && a->segments == b->segments && SamePoints(a->points, b->points);
}

bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

bool SameBox(const DeviceBox& a, const DeviceBox& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool SameClip(const ClipNode* a, const ClipNode* b) {
    // Walks both chains from leaf to root in step. Reaching a shared node, or null on both sides,
    // ends the walk as equal; chains of different length meet a null on one side only.
    for (; a != b; a = a->parent.get(), b = b->parent.get()) {
        if (!a || !b) return false;
        if (a->rule != b->rule || !SameMatrix(a->device, b->device) || !SameBox(a->box, b->box) ||
            !SamePath(a->path.get(), b->path.get()))
            return false;
    }
    return true;
}

bool SameRects(const std::vector<cairo_rectangle_int_t>& a, const std::vector<cairo_rectangle_int_t>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const cairo_rectangle_int_t& p, const cairo_rectangle_int_t& q) {
               return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
           });
}

bool SameGlyphs(const std::vector<cairo_glyph_t>& a, const std::vector<cairo_glyph_t>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const cairo_glyph_t& p, const cairo_glyph_t& q) {
               return p.index == q.index && p.x == q.x && p.y == q.y;
           });
}

bool SameStep(const GdiStep* a, const GdiStep* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // The address alone can't identify a source, since freed memory may be reused, so the owner is
    // compared too: neither ordering before the other means the same owner, even once it has
    // expired. The version catches writes to the same pixels. fromOwner is left out because it is
    // released after the copy.
    return SameRects(a->clip, b->clip) && a->from == b->from && a->fromStride == b->fromStride && a->x0 == b->x0 &&
           a->y0 == b->y0 && a->fromVersion == b->fromVersion && !a->fromIdentity.owner_before(b->fromIdentity) &&
           !b->fromIdentity.owner_before(a->fromIdentity) &&
           a->pixel == b->pixel && a->font == b->font && SameGlyphs(a->glyphs, b->glyphs) && a->red == b->red &&
           a->green == b->green && a->blue == b->blue && a->background == b->background &&
           a->backgroundRed == b->backgroundRed && a->backgroundGreen == b->backgroundGreen &&
           a->backgroundBlue == b->backgroundBlue && a->boxX == b->boxX && a->boxY == b->boxY &&
           a->boxWidth == b->boxWidth && a->boxHeight == b->boxHeight;
}

bool SameBrush(const BrushValue& a, const BrushValue& b) {
    return a.gradient == b.gradient && a.colour == b.colour && a.colour2 == b.colour2 && a.x0 == b.x0 &&
           a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.wrap == b.wrap;
}

constexpr ARGB kOpaqueAlpha = 0xFF000000u;
}  // namespace

bool SameOp(const DrawOp& a, const DrawOp& b) {
    if (a.kind != b.kind || a.antialias != b.antialias || a.rule != b.rule || a.filter != b.filter ||
        !SameBox(a.box, b.box) || !SameMatrix(a.device, b.device) || !SameClip(a.clip.get(), b.clip.get()))
        return false;
    // Only the fields this kind uses are compared; a field added to an operation must be added
    // here too, or a change in it goes unnoticed.
    switch (a.kind) {
        case DrawOp::Fill:
            return SameBrush(a.brush, b.brush) && SamePath(a.path.get(), b.path.get());
        case DrawOp::Stroke:
            return a.pen.colour == b.pen.colour && a.pen.width == b.pen.width && SamePath(a.path.get(), b.path.get());
        case DrawOp::Image:
            return a.image == b.image && SameMatrix(a.imageMatrix, b.imageMatrix) &&
                   a.destination.X == b.destination.X && a.destination.Y == b.destination.Y &&
                   a.destination.Width == b.destination.Width && a.destination.Height == b.destination.Height;
        case DrawOp::Copy:
        case DrawOp::Solid:
        case DrawOp::Text:
            return SameStep(a.gdi.get(), b.gdi.get());
        case DrawOp::Layer:
            return a.layer == b.layer && a.layerShift == b.layerShift;
    }
    return false;
}

// The outputs are written only when the result is true.
bool CoveredRows(const DrawOp& op, int width, int* top, int* bottom) {
    if (op.kind == DrawOp::Copy || op.kind == DrawOp::Solid) {
        // GDI clips are banded: one full-width rectangle per run of rows at most.
        for (const cairo_rectangle_int_t& r : op.gdi->clip) {
            // The first full-width rectangle wins and later ones are ignored, so the answer may
            // understate the coverage.
            if (r.x <= 0 && r.x + r.width >= width) {
                *top = r.y;
                *bottom = r.y + r.height;
                return true;
            }
        }
        return false;
    }
    // An opaque axis-aligned rectangle, unclipped.
    if (op.kind != DrawOp::Fill || op.clip || op.device.xy != 0 || op.device.yx != 0) return false;
    // Without shear or rotation, two opposite corners fix the rectangle on the canvas; scaling and
    // mirroring are still allowed.
    const BrushValue& brush = op.brush;
    // A gradient blends between its two colours, so both ends need full alpha.
    if ((brush.colour & kOpaqueAlpha) != kOpaqueAlpha || (brush.gradient && (brush.colour2 & kOpaqueAlpha) != kOpaqueAlpha))
        return false;
    const PathData& path = *op.path;
    const std::vector<PathSegment> rectangle = {PathSegment::Move, PathSegment::Line, PathSegment::Line,
                                                PathSegment::Line, PathSegment::Close};
    if (path.segments != rectangle || path.points.size() != 4) return false;
    const GpPointF* p = path.points.data();
    // Accepts either winding: the first edge may run horizontally or vertically.
    const bool aligned = (p[0].Y == p[1].Y && p[1].X == p[2].X && p[2].Y == p[3].Y && p[3].X == p[0].X) ||
                         (p[0].X == p[1].X && p[1].Y == p[2].Y && p[2].X == p[3].X && p[3].Y == p[0].Y);
    if (!aligned) return false;
    double xs[2] = {p[0].X, p[2].X}, ys[2] = {p[0].Y, p[2].Y};
    for (int i = 0; i < 2; ++i) cairo_matrix_transform_point(&op.device, &xs[i], &ys[i]);
    const double x0 = std::min(xs[0], xs[1]), x1 = std::max(xs[0], xs[1]);
    // Rounds inwards, unlike BoundsOf, because a partly covered row still shows what lies beneath:
    // 10.4 to 20.6 gives rows [11, 20).
    const double y0 = std::ceil(std::min(ys[0], ys[1])), y1 = std::floor(std::max(ys[0], ys[1]));
    // Written as a negation so that NaN fails too. A sliver from 10.2 to 10.8 rounds to 11 and 10
    // and is rejected.
    if (!(x0 <= 0 && x1 >= width && y1 > y0) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    *top = static_cast<int>(std::max(y0, -kBoxLimit));
    *bottom = static_cast<int>(std::min(y1, kBoxLimit));
    return true;
}
