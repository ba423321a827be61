// The arena backdrop (BITMAP kResBackdrop): painted layer by layer from the sky to the
// terrace, then written as a 24-bit bitmap. A review copy marks the lines the
// game draws against: the sky polygon, the flame rectangles, the smoke cells
// and their sources, and the fighters' floor line.
#include <cmath>
#include <string>
#include <vector>

#include "assetgen.h"
#include "common/image_io.h"
#include "world/backdrop_parts.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr float kVignetteStrength = 0.42f;

void WriteLayoutReview(cairo_surface_t* bitmap) {
    if (ReviewFolder().empty()) return;
    cairo_surface_t* copy = NewSurface(kBackdropWidth, kBackdropHeight);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, bitmap, 0, 0);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.5);
    // The sky polygon.
    for (int i = 0; i < kSkyVertexCount; ++i) {
        const Point p = UnitsToBitmap(kSkyPolygon[i]);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.2, 1, 1, 0.7);
    cairo_stroke(cr);
    // Flame rectangles and their roots.
    for (int bowl = 0; bowl < 2; ++bowl) {
        const Point a = CanvasToBitmap({kFlameRect[bowl].x, kFlameRect[bowl].y});
        const Point b = CanvasToBitmap({kFlameRect[bowl].x + kFlameRect[bowl].w, kFlameRect[bowl].y + kFlameRect[bowl].h});
        cairo_rectangle(cr, a.x, a.y, b.x - a.x, b.y - a.y);
        cairo_set_source_rgba(cr, 1, 1, 0, 0.8);
        cairo_stroke(cr);
    }
    // Smoke cells and where their smoke starts.
    for (int loop = 0; loop < kSmokeLoops; ++loop) {
        const Point a = UnitsToBitmap(kSmokePlumeDest[loop]);
        const Point b = UnitsToBitmap({kSmokePlumeDest[loop].x + kSmokeCellWidth, kSmokePlumeDest[loop].y + kSmokeCellHeight});
        cairo_rectangle(cr, a.x, a.y, b.x - a.x, b.y - a.y);
        cairo_set_source_rgba(cr, 0.6, 0.6, 1, 0.7);
        cairo_stroke(cr);
        const Point s = SmokeSourceInCell(loop);
        const Point p = UnitsToBitmap({kSmokePlumeDest[loop].x + s.x, kSmokePlumeDest[loop].y + s.y});
        cairo_arc(cr, p.x, p.y, 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.9);
        cairo_fill(cr);
    }
    // The floor line and the duel band (the rows the game copies outside the title).
    const double floorY = CanvasToBitmap({0, kFloorCanvasY}).y;
    cairo_move_to(cr, 0, floorY);
    cairo_line_to(cr, kBackdropWidth, floorY);
    cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.8);
    cairo_stroke(cr);
    for (double bandY : {kBackdropHeight * 71.0 / 540, kBackdropHeight * 474.0 / 540}) {
        cairo_move_to(cr, 0, bandY);
        cairo_line_to(cr, kBackdropWidth, bandY);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    WriteContactSheet("backdrop_layout", copy, 1, 1, {}, {kBackdropWidth, kBackdropHeight});
    cairo_surface_destroy(copy);
}

}  // namespace

void PaintColourGrade(cairo_surface_t* bitmap) {
    PixelView px(bitmap);
    const double cx = px.Width() / 2.0, cy = px.Height() * 0.55;
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            px.Darken(x, y, 1.0f - kVignetteStrength * static_cast<float>(SmoothStep(0.35f, 1.6f, static_cast<float>(dx * dx + dy * dy))));
        }
    px.Done();
}

bool MakeBackdrop(const std::string& path) {
    cairo_surface_t* bitmap = NewSurface(kBackdropWidth, kBackdropHeight);
    PaintSkyAndRidge(bitmap);
    PaintForgeHall(bitmap);
    PaintTerrace(bitmap);
    PaintColourGrade(bitmap);
    const bool ok = WriteBmp24(bitmap, path);
    WriteContactSheet("backdrop", bitmap, 1, 1);
    WriteLayoutReview(bitmap);
    cairo_surface_destroy(bitmap);
    return ok;
}
