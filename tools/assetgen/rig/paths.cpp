// Path building helpers: local frames, smooth curves and capsules.
#include <cmath>

#include "rig/rig.h"

namespace rig {

// Turns positions and directions into drawing geometry: a scaled local frame, and outlines
// appended to the current Cairo path, which are left for the caller to fill or stroke. With up at
// -90 and scale 1, the frame's axes are the plain screen axes, x (1, 0) and y (0, 1).
Frame2 UprightFrame(Vec2 origin, float upDegrees, float scale) {
    Frame2 f;
    f.origin = origin;
    f.x = Dir(upDegrees + 90) * scale;
    f.y = Dir(upDegrees) * -scale;
    return f;
}

void AppendSmoothPath(cairo_t* cr, const std::vector<Vec2>& p, bool closed) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return;
    auto at = [&](int i) {
        // Adding n before the second remainder keeps negative indices valid: with n = 4, -1
        // becomes 3. Open curves repeat their end points instead.
        if (closed) return p[((i % n) + n) % n];
        return p[i < 0 ? 0 : (i >= n ? n - 1 : i)];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    const int segments = closed ? n : n - 1;
    // Catmull-Rom with tension 1/2: the Bezier handles are a sixth of the
    // neighbours' span.
    for (int i = 0; i < segments; ++i) {
        const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const Vec2 c1 = p1 + (p2 - p0) * (1.0f / 6.0f);
        const Vec2 c2 = p2 - (p3 - p1) * (1.0f / 6.0f);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void AppendCapsule(cairo_t* cr, Vec2 a, Vec2 b, float ra, float rb) {
    constexpr double kRad = 3.14159265358979 / 180.0;
    const float angle = AngleOf(b - a);
    cairo_new_sub_path(cr);
    // Cairo links the two half circles with a straight side; closing the path draws the other.
    cairo_arc(cr, b.x, b.y, rb, (angle - 90) * kRad, (angle + 90) * kRad);
    cairo_arc(cr, a.x, a.y, ra, (angle + 90) * kRad, (angle + 270) * kRad);
    cairo_close_path(cr);
}

}  // namespace rig
