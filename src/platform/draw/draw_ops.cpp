#include "platform/draw/draw_ops.h"

#include <algorithm>
#include <cmath>

namespace {
// Boxes are kept well inside int so that growing and intersecting them never overflows.
constexpr double kBoxLimit = 1 << 28;
}  // namespace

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
    cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
    return c;
}

DeviceBox Intersect(const DeviceBox& a, const DeviceBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Drawable(const cairo_matrix_t& m) {
    cairo_matrix_t inverse = m;
    return std::isfinite(m.x0) && std::isfinite(m.y0) && cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

DeviceBox BoundsOf(const GpPointF* points, size_t count, const cairo_matrix_t& device, double margin) {
    if (count == 0) return {};
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
        double x = points[i].X, y = points[i].Y;
        cairo_matrix_transform_point(&device, &x, &y);
        if (!std::isfinite(x) || !std::isfinite(y)) return {};  // nothing sensible to draw
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    auto clampToBox = [](double v) { return static_cast<int>(std::clamp(v, -kBoxLimit, kBoxLimit)); };
    return {clampToBox(std::floor(minX - margin)), clampToBox(std::floor(minY - margin)),
            clampToBox(std::ceil(maxX + margin)), clampToBox(std::ceil(maxY + margin))};
}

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
