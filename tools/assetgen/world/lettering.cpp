/*
 * Paints metal lettering and gold ornaments from Cairo paths onto an image surface. Vector strokes
 * and fills give the flat colours, while alpha masks of the same path tell the pixel loops where
 * to add glow, texture and bevel. The glow goes straight onto the target; the rest is built up on
 * a separate layer and laid over it at the end, so the bevels never relight the background.
 * Lettering strokes and blurs scale with the capital height. Paths stay the caller's, and the
 * surfaces made here are destroyed here.
 */
#include "world/lettering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/noise.h"
#include "world/paint.h"

namespace {

constexpr uint32_t kBrushSeed = 91;
// Parts of the capital height: for capitals of 100 pixels the glow stroke is 34 wide, reaching 17
// beyond the letter, and is then blurred by 11.
constexpr double kGlowStroke = 0.34, kGlowBlur = 0.11;
constexpr float kGlowAlpha = 0.55f;
constexpr double kBevelBlur = 0.05, kGoldBevelBlur = 0.03;
constexpr double kHorizon = 0.44;          // the steel gives way to fire this far up from the baseline
constexpr float kLightX = -0.55f, kLightY = -0.83f;  // toward the light: up and to the left
constexpr float kBevelStrength = 9.0f;
const Rgb kOutline = MakeRgb(20, 11, 10), kKey = MakeRgb(58, 32, 16), kGlow = MakeRgb(255, 112, 38);
const Rgb kHighlight = MakeRgb(255, 250, 236);

// Stops are given as heights in pixels and converted to the 0 to 1 range, so capHeight, the
// divisor, must be above zero. With a baseline of 200 and capitals of 100, the darkest steel sits
// at 154 and the bright yellow at 156, which gives the hard break at the horizon. Parts below the
// baseline keep the last red. The caller destroys the pattern.
cairo_pattern_t* MetalFireGradient(const LetterMetrics& m) {
    const double top = m.baseline - m.capHeight, horizon = m.baseline - kHorizon * m.capHeight;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, m.baseline);
    const auto stop = [&](double y, Rgb c) {
        cairo_pattern_add_color_stop_rgb(p, std::clamp((y - top) / (m.baseline - top), 0.0, 1.0), c.r, c.g, c.b);
    };
    stop(top, MakeRgb(176, 186, 204));
    stop(top + 0.14 * m.capHeight, MakeRgb(246, 248, 252));
    stop(top + 0.3 * m.capHeight, MakeRgb(168, 178, 196));
    stop(horizon - 0.02 * m.capHeight, MakeRgb(84, 92, 112));
    stop(horizon, MakeRgb(255, 234, 150));
    stop(horizon + 0.18 * m.capHeight, MakeRgb(255, 160, 48));
    stop(m.baseline, MakeRgb(176, 46, 14));
    return p;
}

// Alpha mask of the letters drawn one way (filled, or stroked at a width).
cairo_surface_t* LetterMask(int w, int h, cairo_path_t* letters, double strokeWidth) {
    cairo_surface_t* mask = NewSurface(w, h);
    cairo_t* cr = cairo_create(mask);
    cairo_append_path(cr, letters);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // The fill follows the stroke, so a stroked mask holds the whole letter plus a band of half
    // the width around it, not a hollow ring.
    if (strokeWidth > 0) {
        cairo_set_line_width(cr, strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    return mask;
}

// Lights the pixels under `coverage` as a bevel: the height is a blurred copy of
// the coverage, and its slope toward the light brightens or darkens them.
void LightBevel(cairo_surface_t* layer, cairo_surface_t* coverage, int blur, float strength) {
    cairo_surface_t* height = NewSurface(cairo_image_surface_get_width(coverage), cairo_image_surface_get_height(coverage));
    cairo_t* cr = cairo_create(height);
    cairo_set_source_surface(cr, coverage, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    BlurAlphaMask(height, blur);
    PixelView px(layer);
    const PixelView cov(coverage), hv(height);
    // The border pixels are left out because the slope reads a neighbour on each side.
    for (int y = 1; y + 1 < px.Height(); ++y)
        for (int x = 1; x + 1 < px.Width(); ++x) {
            const float c = cov.Alpha(x, y);
            if (c <= 0) continue;
            const float gx = hv.Alpha(x + 1, y) - hv.Alpha(x - 1, y), gy = hv.Alpha(x, y + 1) - hv.Alpha(x, y - 1);
            // The height rises toward the middle of a stroke; a slope facing the light is lit.
            const float facing = (gx * kLightX + gy * kLightY) * strength;
            // On the left side of a stroke, with gx 0.1 and gy 0, facing is 0.1 * -0.55 * 9 =
            // -0.495 and the highlight gets 0.396 of full strength; the right side gives +0.495
            // and a factor of 0.703. Multiplying by the coverage softens both on the letter's
            // smoothed edge.
            if (facing < 0) px.Over(x, y, kHighlight, Clamp01(-facing) * 0.8f * c);
            else px.Darken(x, y, 1.0f - Clamp01(facing) * 0.6f * c);
        }
    px.Done();
    cairo_surface_destroy(height);
}

}  // namespace

// The tone falls, rises again at 0.55 and falls once more, which reads as a reflection on polished
// metal. The caller destroys the pattern.
cairo_pattern_t* GoldGradient(double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.9, 0.58);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.8, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.98, 0.8, 0.42);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.5, 0.3, 0.1);
    return p;
}

// The letters and the clip are both in target pixels. The clip should lie inside the target, since
// the glow loop visits its pixels without trimming it.
void PaintOrnateLettering(cairo_surface_t* target, cairo_path_t* letters, const LetterMetrics& m, const Box& clip,
                          double glowFade) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const double cap = m.capHeight;
    // The glow, faded toward the clip's edges when asked.
    cairo_surface_t* glow = LetterMask(w, h, letters, kGlowStroke * cap);
    BlurAlphaMask(glow, static_cast<int>(std::lround(kGlowBlur * cap)));
    {
        PixelView gv(glow), out(target);
        for (int y = static_cast<int>(clip.y); y < static_cast<int>(clip.y + clip.h); ++y)
            for (int x = static_cast<int>(clip.x); x < static_cast<int>(clip.x + clip.w); ++x) {
                float a = gv.Alpha(x, y) * kGlowAlpha;
                // Each factor grows with the distance to one side of the clip: zero on the edge,
                // full from glowFade pixels inward. They multiply, so corners fade faster than
                // sides.
                if (glowFade > 0) {
                    const float fade = static_cast<float>(glowFade);
                    a *= SmoothStep(0, fade, static_cast<float>(x - clip.x)) * SmoothStep(0, fade, static_cast<float>(clip.x + clip.w - 1 - x)) *
                         SmoothStep(0, fade, static_cast<float>(y - clip.y)) * SmoothStep(0, fade, static_cast<float>(clip.y + clip.h - 1 - y));
                }
                out.Over(x, y, kGlow, a);
            }
        out.Done();
    }
    cairo_surface_destroy(glow);

    // The letters themselves on their own layer.
    cairo_surface_t* layer = NewSurface(w, h);
    cairo_t* cr = cairo_create(layer);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_append_path(cr, letters);
    // Three strokes along the same edge, each over the middle of the one before: outline, gold,
    // key line. The widths must shrink in that order or a later stroke hides an earlier one.
    cairo_set_line_width(cr, kOuterStroke * cap);
    SetSource(cr, kOutline);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = GoldGradient(m.baseline - cap * 1.1, m.baseline + cap * 0.1);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, kGoldStroke * cap);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(gold);
    cairo_set_line_width(cr, kKeyLine * cap);
    SetSource(cr, kKey);
    cairo_stroke_preserve(cr);
    cairo_destroy(cr);

    // Bevel on the gold ring, before the fill covers its inner half.
    cairo_surface_t* ring = LetterMask(w, h, letters, kGoldStroke * cap);
    // This mask covers the letter's inside too, but the fill that follows paints over the light
    // there. At least 1 pixel of blur is kept: capitals of 10 would otherwise round 0.3 down to 0.
    LightBevel(layer, ring, std::max(1, static_cast<int>(std::lround(kGoldBevelBlur * cap))), kBevelStrength * 0.6f);
    cairo_surface_destroy(ring);

    cr = cairo_create(layer);
    cairo_append_path(cr, letters);
    cairo_pattern_t* fill = MetalFireGradient(m);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_destroy(cr);

    // Brushed steel above the horizon, licking flames below it.
    cairo_surface_t* body = LetterMask(w, h, letters, 0);
    {
        PixelView px(layer);
        const PixelView bv(body);
        const double horizon = m.baseline - kHorizon * cap;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float c = bv.Alpha(x, y);
                if (c <= 0) continue;
                if (y < horizon) {
                    // The noise is stretched sideways: at capitals of 100 it varies over 60 pixels
                    // across but only 3 down. The 60 is fixed, while the thickness follows the
                    // letter height. A streak of 0.2 gives a factor of 0.895, one of 0.8 gives
                    // 1.105.
                    const float streak = Fbm(kBrushSeed, x / 60.0f, static_cast<float>(y / (0.03 * cap)), {3, 0.5f});
                    px.Darken(x, y, 1.0f + (streak - 0.5f) * 0.35f * c);
                } else {
                    const float lick = Fbm(kBrushSeed + 1, static_cast<float>(x / (0.12 * cap)), static_cast<float>(y / (0.3 * cap)), {3, 0.5f});
                    // This is 0 at the horizon and 1 at the baseline, so the threshold climbs from
                    // 0.45 to 0.95: licks crowd under the steel and thin out toward the baseline.
                    const float up = static_cast<float>((y - horizon) / (m.baseline - horizon));
                    if (lick > 0.45f + 0.5f * up) px.Over(x, y, MakeRgb(255, 220, 120), 0.5f * c);
                }
            }
        px.Done();
    }
    // Runs after the texture so that streaks and licks are lit along with the metal; the mask
    // without a stroke leaves the gold ring's own bevel alone.
    LightBevel(layer, body, std::max(1, static_cast<int>(std::lround(kBevelBlur * cap))), kBevelStrength);
    cairo_surface_destroy(body);

    cr = cairo_create(target);
    cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(layer);
}

// Replays a path with every x mapped to a * x + b and every y unchanged. Moving the control points
// this way bends the curves exactly. With a = 2 and b = -50, x = 50 stays in place and 100 goes to
// 150.
void AppendStretchedPath(cairo_t* cr, const cairo_path_t* path, double a, double b) {
    // An element is a header followed by its points, so the step is the header's length and points
    // count from 1. An empty path adds nothing.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        const auto x = [&](int k) { return a * d[k].point.x + b; };
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: cairo_move_to(cr, x(1), d[1].point.y); break;
            case CAIRO_PATH_LINE_TO: cairo_line_to(cr, x(1), d[1].point.y); break;
            case CAIRO_PATH_CURVE_TO:
                cairo_curve_to(cr, x(1), d[1].point.y, x(2), d[2].point.y, x(3), d[3].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH: cairo_close_path(cr); break;
        }
    }
}

void PaintGoldOrnament(cairo_surface_t* target, cairo_path_t* ornament, double outline, double y0, double y1) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* layer = NewSurface(w, h);
    cairo_t* cr = cairo_create(layer);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_append_path(cr, ornament);
    // Only half of this width shows, outside the shape, because the gold fill covers the inner
    // half.
    cairo_set_line_width(cr, outline);
    SetSource(cr, kOutline);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = GoldGradient(y0, y1);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_destroy(cr);
    cairo_surface_t* body = LetterMask(w, h, ornament, 0);
    // The blur follows the ornament's height: a span of 40 gives 6 pixels. The mask has no stroke,
    // so the dark outline around the shape stays flat.
    LightBevel(layer, body, std::max(1, static_cast<int>(std::lround((y1 - y0) * 0.15))), kBevelStrength);
    cairo_surface_destroy(body);
    cr = cairo_create(target);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(layer);
}
