// Decorated metal-and-fire lettering: a dark outer stroke, a bevelled gold
// stroke with a thin inner key line, a fill of polished steel above a horizon
// line and fire below it, lit as a bevel from a blurred copy of the letters,
// over a faint orange glow.
#pragma once

#include <cairo.h>

#include "world/layout.h"

struct LetterMetrics {
    double capHeight;   // pixels: every stroke width and blur scales with it
    double baseline;    // y of the baseline
};

// Widths of the strokes around the letters, as parts of the cap height.
constexpr double kOuterStroke = 0.2;   // the dark outer stroke (its outer half lies outside the letters)
constexpr double kGoldStroke = 0.13;
constexpr double kKeyLine = 0.05;

// Paints the path (already in the target's pixel coordinates) into `target`,
// clipped to `clip`. `glowFade` > 0 fades the glow out over that many pixels
// at the clip's edges, so a clipped glow shows no hard cut.
void PaintOrnateLettering(cairo_surface_t* target, cairo_path_t* letters, const LetterMetrics& metrics, const Box& clip,
                          double glowFade);

// Paints a path as a bevelled gold ornament with a dark outline (`outline` pixels wide).
void PaintGoldOrnament(cairo_surface_t* target, cairo_path_t* ornament, double outline, double y0, double y1);

// Appends a copy of `path` to the current path of `cr` with every x mapped to a * x + b.
void AppendStretchedPath(cairo_t* cr, const cairo_path_t* path, double a, double b);

// The gold of the strokes and the ornaments, as a vertical gradient over [y0, y1].
cairo_pattern_t* GoldGradient(double y0, double y1);
