// TitleLogo: the program's name in metal-and-fire letters over a gold bar with
// lozenge ends, with a few embers rising from the letters.
#include <cmath>
#include <string>

#include "common/image_io.h"
#include "world/checks.h"
#include "world/fonts.h"
#include "world/lettering.h"
#include "world/noise.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr int kLogoWidth = 1200, kLogoHeight = 420;
constexpr const char* kTitle = "KESSELZORN";
// Wanted height of the letters' ink and the y they stand on; a name too wide at this height is set
// smaller.
constexpr double kTitleCap = 196, kTitleBaseline = 262;
constexpr double kTitleMaxWidth = 1080;    // letters and their strokes
constexpr double kTitleTracking = 0.06;    // of the font size
// Trial font size for measuring. It cancels out, since the final size is this times the measured
// scale.
constexpr double kLayoutSize = 100;
constexpr double kGlowFade = 30;

// The bar under the name: a long lozenge with diamonds at its ends and centre.
constexpr double kBarY = 318, kBarLeft = 64, kBarRight = kLogoWidth - 64, kBarHalfThick = 6;
// The end diamonds reach 17 pixels sideways and 13.6 up and down, the centre one 31.2 and 24.
constexpr double kEndDiamond = 17, kCentreDiamond = 24;
constexpr double kOrnamentOutline = 7;

constexpr uint32_t kEmberSeed = 101;
constexpr int kEmberCount = 26;

void AppendDiamond(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_move_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx, cy - ry);
    cairo_line_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx, cy + ry);
    cairo_close_path(cr);
}

// Runs along the top edge from left to right and back along the bottom, the same way round as
// AppendDiamond, so where the diamonds overlap the bar the windings add up instead of cancelling
// into holes. Replaces the context's current path; the caller must free the returned copy with
// cairo_path_destroy.
cairo_path_t* BarPath(cairo_t* cr) {
    cairo_new_path(cr);
    const double mid = kLogoWidth / 2.0;
    cairo_move_to(cr, kBarLeft + kEndDiamond * 0.6, kBarY);
    cairo_curve_to(cr, mid * 0.6, kBarY - kBarHalfThick, mid * 0.9, kBarY - kBarHalfThick * 1.4, mid - kCentreDiamond * 0.8, kBarY - kBarHalfThick * 0.8);
    cairo_line_to(cr, mid + kCentreDiamond * 0.8, kBarY - kBarHalfThick * 0.8);
    cairo_curve_to(cr, mid * 1.1, kBarY - kBarHalfThick * 1.4, mid * 1.4, kBarY - kBarHalfThick, kBarRight - kEndDiamond * 0.6, kBarY);
    cairo_curve_to(cr, mid * 1.4, kBarY + kBarHalfThick, mid * 1.1, kBarY + kBarHalfThick * 1.4, mid + kCentreDiamond * 0.8, kBarY + kBarHalfThick * 0.8);
    cairo_line_to(cr, mid - kCentreDiamond * 0.8, kBarY + kBarHalfThick * 0.8);
    cairo_curve_to(cr, mid * 0.9, kBarY + kBarHalfThick * 1.4, mid * 0.6, kBarY + kBarHalfThick, kBarLeft + kEndDiamond * 0.6, kBarY);
    cairo_close_path(cr);
    AppendDiamond(cr, kBarLeft, kBarY, kEndDiamond, kEndDiamond * 0.8);
    AppendDiamond(cr, kBarRight, kBarY, kEndDiamond, kEndDiamond * 0.8);
    AppendDiamond(cr, mid, kBarY, kCentreDiamond * 1.3, kCentreDiamond);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return cairo_copy_path(cr);
}

void PaintEmbers(cairo_surface_t* image) {
    cairo_t* cr = cairo_create(image);
    // Each ember takes its draws in the order x, y, radius; an extra draw would move the embers
    // after it.
    Scatter embers(kEmberSeed);
    for (int i = 0; i < kEmberCount; ++i) {
        const double x = embers.Range(90, kLogoWidth - 90), y = embers.Range(24, static_cast<float>(kBarY + 40));
        const double r = embers.Range(1.2f, 2.8f);
        AddGlow(cr, x, y, r * 4, MakeRgb(255, 150, 60), 0.5);
        cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.9);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

}  // namespace

// Returns false before creating an image if the font does not load. A failed size check also
// returns false, but the PNG and the contact sheet are still written.
bool MakeTitleLogo(const std::string& path) {
    cairo_font_face_t* face = LoadFontFace(kDisplayFont);
    if (!face) return false;
    cairo_surface_t* image = NewSurface(kLogoWidth, kLogoHeight);
    cairo_t* cr = cairo_create(image);
    // Measure the name, then set it as tall as the cap allows within the width.
    AppendTextPath(cr, face, kTitle, kLayoutSize, kTitleTracking * kLayoutSize, 0, 0);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    double scale = kTitleCap / (y1 - y0);
    const double strokes = kOuterStroke * kTitleCap;
    // If the ink measured 700 by 70, the cap height would give a scale of 2.8 and a width of 1960,
    // far over 1080, so the width would set the scale instead.
    if ((x1 - x0) * scale + strokes > kTitleMaxWidth) scale = (kTitleMaxWidth - strokes) / (x1 - x0);
    const double cap = (y1 - y0) * scale;
    // Centres the ink rather than the text origin. With x0 = 5, an ink width of 400 and a scale of
    // 2, left is 200 - 10 = 190, and the ink starts at 190 + 10 = 200.
    const double left = (kLogoWidth - (x1 - x0) * scale) / 2 - x0 * scale;
    AppendTextPath(cr, face, kTitle, kLayoutSize * scale, kTitleTracking * kLayoutSize * scale, left, kTitleBaseline);
    // The letters must be copied before BarPath, which starts a new path. Both copies outlive the
    // context they were built on.
    cairo_path_t* letters = cairo_copy_path(cr);
    cairo_path_t* bar = BarPath(cr);
    cairo_destroy(cr);
    cairo_font_face_destroy(face);

    const Box whole{0, 0, kLogoWidth, kLogoHeight};
    // Bar, then lettering, then embers: each is painted over the one before.
    PaintGoldOrnament(image, bar, kOrnamentOutline * 2, kBarY - kCentreDiamond, kBarY + kCentreDiamond);
    PaintOrnateLettering(image, letters, {cap, kTitleBaseline}, whole, kGlowFade);
    PaintEmbers(image);
    cairo_path_destroy(letters);
    cairo_path_destroy(bar);

    const bool ok = CheckSize(image, 1200, 420, "TitleLogo");
    const bool written = WritePng(image, path);
    ReviewStyle review;
    review.dusk = true;
    WriteContactSheet("title_logo", image, 1, 1, {}, review);
    cairo_surface_destroy(image);
    return written && ok;
}
