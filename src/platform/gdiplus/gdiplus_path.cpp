// Paths: figures of lines and cubic Beziers. A line or Bezier added to an open
// figure continues it (joined to its last point by a line when it starts
// elsewhere); polygons, ellipses and rectangles are closed figures of their own.
#include <new>

#include "platform/gdiplus/gdiplus_objects.h"

namespace {
// Control-point distance of a quarter ellipse drawn as one cubic Bezier.
constexpr float kQuarterArc = 0.5522847498f;

// Each segment kind takes a fixed number of points from the shared list: Move and Line one, Curve
// three, Close none. Whoever adds a segment must keep the two lists in step.
void MoveTo(GpPath* p, GpPointF at) {
    p->data.segments.push_back(PathSegment::Move);
    p->data.points.push_back(at);
    p->last = at;
    p->figureOpen = true;
}

void LineTo(GpPath* p, GpPointF to) {
    p->data.segments.push_back(PathSegment::Line);
    p->data.points.push_back(to);
    p->last = to;
}

// Only the end point becomes `last`; the control points never join to anything.
void CurveTo(GpPath* p, GpPointF c1, GpPointF c2, GpPointF to) {
    p->data.segments.push_back(PathSegment::Curve);
    p->data.points.insert(p->data.points.end(), {c1, c2, to});
    p->data.curved = true;
    p->last = to;
}

// Leaves `last` alone: with the figure no longer open, the next line or Bezier begins with a Move
// and doesn't look at it.
void Close(GpPath* p) {
    p->data.segments.push_back(PathSegment::Close);
    p->figureOpen = false;
}

// Where a line or Bezier starting at `start` begins: continuing the open figure.
void Continue(GpPath* p, GpPointF start) {
    // The comparison is exact. With the open figure ending at (10, 0), a line from (10, 0) adds no
    // joint, while one from (20, 0) first gets a Line to (20, 0).
    if (!p->figureOpen)
        MoveTo(p, start);
    else if (p->last.X != start.X || p->last.Y != start.Y)
        LineTo(p, start);
}

// Accepts a single point, which only starts a figure or extends the open one to it. The figure
// stays open, so the next call continues from the last point.
GpStatus AddLines(GpPath* path, const GpPointF* points, INT count) {
    if (!path || !points || count < 1) return InvalidParameter;
    Continue(path, points[0]);
    for (INT i = 1; i < count; ++i) LineTo(path, points[i]);
    return Ok;
}

GpStatus AddBezier(GpPath* path, GpPointF a, GpPointF b, GpPointF c, GpPointF d) {
    if (!path) return InvalidParameter;
    Continue(path, a);
    CurveTo(path, b, c, d);
    return Ok;
}

// Starts with its own Move even when a figure is open, which then stays unclosed. Close supplies
// the last edge, so the first point need not be repeated at the end.
GpStatus AddPolygon(GpPath* path, const GpPointF* points, INT count) {
    if (!path || !points || count < 3) return InvalidParameter;
    MoveTo(path, points[0]);
    for (INT i = 1; i < count; ++i) LineTo(path, points[i]);
    Close(path);
    return Ok;
}

// A float holds whole numbers exactly up to 16,777,216 either side of zero; larger coordinates may
// be rounded.
GpPointF Float(INT x, INT y) { return {static_cast<REAL>(x), static_cast<REAL>(y)}; }
}  // namespace

// `*path` is written only once the allocation has succeeded, so on either error the caller's
// pointer keeps its old value.
GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path) try {
    if (!path || (fillMode != FillModeAlternate && fillMode != FillModeWinding)) return InvalidParameter;
    *path = new GpPath;
    (*path)->fillMode = fillMode;
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDeletePath(GpPath* path) {
    if (!path) return InvalidParameter;
    delete path;
    return Ok;
}

GpStatus GdipStartPathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    path->figureOpen = false;  // the current figure stays open, the next add starts another
    return Ok;
}

// Without an open figure this adds nothing and still returns Ok, so closing twice gives one Close
// segment.
GpStatus GdipClosePathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    if (path->figureOpen) Close(path);
    return Ok;
}

GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) try {
    const GpPointF points[] = {Float(x1, y1), Float(x2, y2)};
    return AddLines(path, points, 2);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) try {
    // Stricter than AddLines, which would take one point: a line needs both ends.
    if (count < 2) return InvalidParameter;
    return AddLines(path, points, count);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) try {
    return AddBezier(path, {x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) try {
    return AddBezier(path, Float(x1, y1), Float(x2, y2), Float(x3, y3), Float(x4, y4));
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) try {
    return AddPolygon(path, points, count);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// Four quarter curves starting and ending at the rightmost point, as a closed figure. For x 0, y
// 0, width 100, height 50 the centre is (50, 25), kx about 27.6 and ky about 13.8: the first curve
// runs from (100, 25) through controls (100, 38.8) and (77.6, 50) to (50, 50).
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) try {
    if (!path) return InvalidParameter;
    const float rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    const float kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    MoveTo(path, {cx + rx, cy});
    CurveTo(path, {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    CurveTo(path, {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    CurveTo(path, {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    CurveTo(path, {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    Close(path);
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// A null path is turned down by AddPolygon. For x 10, y 20, width 30, height 40 the corners are
// (10, 20), (40, 20), (40, 60) and (10, 60).
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) try {
    const GpPointF corners[] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    return AddPolygon(path, corners, 4);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}
