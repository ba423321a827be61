// CaptionArt: the four caption words, one per 128-pixel row, left-aligned, each
// painted exactly as wide as the game's table of painted widths says (the game
// draws the row's first `width` pixels and scales by them). The letters are
// set with extra tracking when a word is short for its width, or smaller when
// it is long, then stretched by a hair so the ink meets both ends exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/image_io.h"
#include "world/checks.h"
#include "world/fonts.h"
#include "world/lettering.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr int kCaptionWidth = 1024, kCaptionRowHeight = 128, kCaptionRows = 4;
constexpr const char* kCaptionWords[kCaptionRows] = {"TREFFER", "PARIERT", "DECKUNG GEBROCHEN", "CPU-TREFFER"};
constexpr int kCaptionPaintedWidths[kCaptionRows] = {527, 513, 810, 678};
constexpr double kCapHeight = 84;          // the letters' height when the width allows
constexpr double kMaxTrackingPerEm = 0.3;  // beyond this the word is stretched instead
constexpr double kLayoutSize = 100;        // font size the word is measured at
constexpr double kInkOverhang = 0.4;       // the ink reaches this far past both ends, then is clipped
constexpr double kGlowFade = 14;

struct Extents {
    double x0, y0, x1, y1;
};

Extents FillExtents(cairo_t* cr) {
    Extents e;
    cairo_fill_extents(cr, &e.x0, &e.y0, &e.x1, &e.y1);
    return e;
}

// First and last columns of the row holding any ink (alpha > 0); -1 when empty.
void InkColumns(cairo_surface_t* image, const Box& row, int& first, int& last) {
    cairo_surface_flush(image);
    const PixelView px(image);
    first = last = -1;
    for (int x = 0; x < px.Width(); ++x)
        for (int y = static_cast<int>(row.y); y < static_cast<int>(row.y + row.h); ++y)
            if (px.At(x, y) >> 24) {
                if (first < 0) first = x;
                last = x;
                break;
            }
}

// The word's outline, fitted so its dark outer stroke spans [-overhang, width + overhang].
cairo_path_t* FitWord(cairo_font_face_t* face, const std::string& word, int width, double rowTop, double& capHeight) {
    cairo_surface_t* scratch = NewSurface(kCaptionWidth, kCaptionRowHeight);
    cairo_t* cr = cairo_create(scratch);
    AppendTextPath(cr, face, word, kLayoutSize, 0, 0, 0);
    const Extents natural = FillExtents(cr);
    cairo_new_path(cr);
    const double capAtLayout = natural.y1 - natural.y0;  // capitals only: ink height is the cap height
    const double gaps = std::max<double>(1, word.size() - 1);
    // Letters as tall as allowed, unless the word is too long for its width.
    double scale = kCapHeight / capAtLayout;
    double outer = kOuterStroke * kCapHeight;
    if ((natural.x1 - natural.x0) * scale > width - outer) {
        scale = (width - outer) / (natural.x1 - natural.x0);
        outer = kOuterStroke * capAtLayout * scale;
    }
    capHeight = capAtLayout * scale;
    const double spare = (width - outer) / scale - (natural.x1 - natural.x0);
    const double tracking = std::min(spare / gaps, kMaxTrackingPerEm * kLayoutSize);
    const double baseline = rowTop + kCaptionRowHeight / 2.0 + capHeight / 2.0;
    AppendTextPath(cr, face, word, kLayoutSize * scale, tracking * scale, 0, baseline);
    const Extents laid = FillExtents(cr);
    // Map the outer stroke's extent onto the painted width (stretching a little
    // when the tracking limit was reached).
    const double half = kOuterStroke * capHeight / 2;
    const double from0 = laid.x0 - half, from1 = laid.x1 + half;
    const double a = (width + 2 * kInkOverhang) / (from1 - from0), b = -kInkOverhang - a * from0;
    cairo_path_t* laidPath = cairo_copy_path(cr);
    cairo_new_path(cr);
    AppendStretchedPath(cr, laidPath, a, b);
    cairo_path_destroy(laidPath);
    cairo_path_t* fitted = cairo_copy_path(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return fitted;
}

}  // namespace

bool MakeCaptionArt(const std::string& path) {
    cairo_font_face_t* face = LoadFontFace(kDisplayFont);
    if (!face) return false;
    cairo_surface_t* image = NewSurface(kCaptionWidth, kCaptionRowHeight * kCaptionRows);
    bool ok = CheckSize(image, 1024, 512, "CaptionArt");
    std::vector<ReviewMark> marks;
    for (int row = 0; row < kCaptionRows; ++row) {
        const int width = kCaptionPaintedWidths[row];
        const Box clip{0, static_cast<double>(row * kCaptionRowHeight), static_cast<double>(width), kCaptionRowHeight};
        double cap = 0;
        cairo_path_t* word = FitWord(face, kCaptionWords[row], width, clip.y, cap);
        PaintOrnateLettering(image, word, {cap, clip.y + kCaptionRowHeight / 2.0 + cap / 2.0}, clip, kGlowFade);
        cairo_path_destroy(word);
        int first, last;
        InkColumns(image, clip, first, last);
        if (first != 0 || last != width - 1) {
            std::fprintf(stderr, "assetgen: caption %s painted over columns %d..%d, must be 0..%d\n", kCaptionWords[row],
                         first, last, width - 1);
            ok = false;
        }
        marks.push_back({{static_cast<double>(width), clip.y + 2}, true});
        marks.push_back({{static_cast<double>(width), clip.y + kCaptionRowHeight - 2}, true});
    }
    cairo_font_face_destroy(face);
    const bool written = WritePng(image, path);
    ReviewStyle review;
    review.dusk = true;
    WriteContactSheet("captions", image, 1, kCaptionRows, marks, review);
    cairo_surface_destroy(image);
    return written && ok;
}
