// EyeImage: the eyeball the raven carries off, hanging by its torn nerve from
// the point where the raven's beak holds it.
#include <cmath>
#include <string>

#include "common/image_io.h"
#include "world/checks.h"
#include "world/noise.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr int kEyeSize = 96;
// The game hangs the picture 6.6 units left of and 1 unit below the beak tip,
// 11.8 units square: the beak holds the nerve at this pixel.
constexpr Point kHeldAt{6.6 / kEyeDrawnSize * kEyeSize, 1.0 / kEyeDrawnSize * kEyeSize};
// The ball fills the picture (the game draws it only a few pixels wide): a
// large bright iris, a dark contour and a rim of fire light keep it readable.
constexpr Point kBallCentre{48, 55};
constexpr double kBallRadius = 37;
constexpr double kIrisRadius = 17, kPupilRadius = 7.5;
constexpr Point kLooking{-9, 3};  // the iris turned toward the viewer's left
constexpr uint32_t kVeinSeed = 111;

}  // namespace

bool MakeEyeImage(const std::string& path) {
    cairo_surface_t* image = NewSurface(kEyeSize, kEyeSize);
    cairo_t* cr = cairo_create(image);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The nerve, from the beak down to the ball.
    cairo_move_to(cr, kHeldAt.x, kHeldAt.y - 3);
    cairo_curve_to(cr, kHeldAt.x + 4, kHeldAt.y + 8, kBallCentre.x + 8, kBallCentre.y - kBallRadius - 8, kBallCentre.x + 5,
                   kBallCentre.y - kBallRadius + 6);
    cairo_set_line_width(cr, 9);
    cairo_set_source_rgb(cr, 0.32, 0.06, 0.07);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.62, 0.16, 0.16);
    cairo_stroke(cr);
    // The ball: off-white with a cool shadow toward the lower right.
    cairo_pattern_t* ball = cairo_pattern_create_radial(kBallCentre.x - 10, kBallCentre.y - 12, 2, kBallCentre.x, kBallCentre.y, kBallRadius);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1.0, 0.98, 0.94);
    cairo_pattern_add_color_stop_rgb(ball, 0.6, 0.9, 0.84, 0.8);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.56, 0.44, 0.48);
    cairo_arc(cr, kBallCentre.x, kBallCentre.y, kBallRadius, 0, 2 * M_PI);
    cairo_set_source(cr, ball);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ball);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Red veins creeping in from the back of the ball.
    Scatter veins(kVeinSeed);
    cairo_set_source_rgba(cr, 0.7, 0.12, 0.12, 0.75);
    for (int i = 0; i < 9; ++i) {
        const double a = veins.Range(-0.6f, 3.4f), r0 = kBallRadius + 2;
        double x = kBallCentre.x + std::cos(a) * r0, y = kBallCentre.y + std::sin(a) * r0;
        cairo_move_to(cr, x, y);
        for (int step = 0; step < 4; ++step) {
            const double toward = a + M_PI + veins.Range(-0.6f, 0.6f);
            x += std::cos(toward) * 6;
            y += std::sin(toward) * 6;
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Iris, pupil and the wet highlight.
    const double ix = kBallCentre.x + kLooking.x, iy = kBallCentre.y + kLooking.y;
    cairo_pattern_t* iris = cairo_pattern_create_radial(ix, iy, kPupilRadius, ix, iy, kIrisRadius);
    cairo_pattern_add_color_stop_rgb(iris, 0, 0.5, 0.78, 0.66);
    cairo_pattern_add_color_stop_rgb(iris, 1, 0.2, 0.42, 0.36);
    cairo_arc(cr, ix, iy, kIrisRadius, 0, 2 * M_PI);
    cairo_set_source(cr, iris);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(iris);
    cairo_set_source_rgb(cr, 0.08, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, ix, iy, kPupilRadius, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.04, 0.03, 0.04);
    cairo_fill(cr);
    cairo_arc(cr, ix - 4, iy - 5, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    // Fire light catching the upper left edge.
    cairo_new_path(cr);
    cairo_arc(cr, kBallCentre.x, kBallCentre.y, kBallRadius - 2.5, M_PI * 0.95, M_PI * 1.6);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1.0, 0.78, 0.5, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kBallCentre.x, kBallCentre.y, kBallRadius, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.14, 0.06, 0.08);
    cairo_stroke(cr);
    cairo_destroy(cr);
    const bool ok = CheckSize(image, kEyeSize, kEyeSize, "EyeImage") && CheckOpaqueNear(image, kHeldAt, 3, "EyeImage nerve under the beak");
    const bool written = WritePng(image, path);
    WriteContactSheet("eye", image, 1, 1, {{kHeldAt, true}}, {384, 384, true});
    cairo_surface_destroy(image);
    return written && ok;
}
