// Solid and linear-gradient brushes, pens.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/gdiplus/gdiplus_objects.h"

namespace {
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr double kQuarterTurn = 90.0;
constexpr double kFullTurn = 360.0;

// The direction of a gradient angle, exact at the quarter turns.
void Direction(double degrees, double* dx, double* dy) {
    const double turned = std::fmod(std::fmod(degrees, kFullTurn) + kFullTurn, kFullTurn);
    if (std::fmod(turned, kQuarterTurn) == 0) {
        const int quarter = static_cast<int>(turned / kQuarterTurn);
        static constexpr int kX[] = {1, 0, -1, 0}, kY[] = {0, 1, 0, -1};
        *dx = kX[quarter];
        *dy = kY[quarter];
        return;
    }
    *dx = std::cos(turned * kDegreesToRadians);
    *dy = std::sin(turned * kDegreesToRadians);
}
}  // namespace

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush) try {
    if (!brush) return InvalidParameter;
    *brush = new GpBrush;
    (*brush)->value.colour = colour;
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

// The first colour lies on the rectangle's edge that the angle points away from
// (the top edge at 90 degrees), the second on the opposite one; between them the
// colours blend along the angle's direction, and beyond them the gradient repeats
// as `wrap` says. The angle is taken in world units as given: whether it would
// scale with a brush transform does not arise, as brushes here have none.
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB colour1, ARGB colour2, REAL angle,
                                              BOOL /*isAngleScalable*/, GpWrapMode wrap, GpLineGradient** brush) try {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!rect || !(rect->Width > 0) || !(rect->Height > 0) || (wrap != WrapModeTile && wrap != WrapModeTileFlipX))
        return InvalidParameter;
    double dx, dy;
    Direction(angle, &dx, &dy);
    const double xs[] = {rect->X, rect->X + static_cast<double>(rect->Width)};
    const double ys[] = {rect->Y, rect->Y + static_cast<double>(rect->Height)};
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (double x : xs)
        for (double y : ys) {
            low = std::min(low, x * dx + y * dy);
            high = std::max(high, x * dx + y * dy);
        }
    auto* b = new GpBrush;
    BrushValue& v = b->value;
    v.gradient = true;
    v.colour = colour1;
    v.colour2 = colour2;
    v.x0 = dx * low;
    v.y0 = dy * low;
    v.x1 = dx * high;
    v.y1 = dy * high;
    v.wrap = wrap;
    *brush = b;
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB colour1, ARGB colour2, REAL angle,
                                               BOOL isAngleScalable, GpWrapMode wrap, GpLineGradient** brush) try {
    if (!rect) {
        if (brush) *brush = nullptr;
        return InvalidParameter;
    }
    const GpRectF r{static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
                    static_cast<REAL>(rect->Height)};
    return GdipCreateLineBrushFromRectWithAngle(&r, colour1, colour2, angle, isAngleScalable, wrap, brush);
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    if (!brush) return InvalidParameter;
    delete brush;
    return Ok;
}

// Pixel and world widths are both taken in world units: the game's pens are in
// world units, and a page unit of pixels makes the two the same before the transform.
GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen) try {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    if (!(width >= 0) || (unit != UnitWorld && unit != UnitPixel)) return InvalidParameter;
    *pen = new GpPen;
    (*pen)->value = {colour, width};
    return Ok;
} catch (const std::bad_alloc&) {
    return OutOfMemory;
}

GpStatus GdipDeletePen(GpPen* pen) {
    if (!pen) return InvalidParameter;
    delete pen;
    return Ok;
}
