/*
 * Does colour arithmetic, edits the pixels of Cairo image surfaces directly, and wraps a few Cairo
 * fills. Pixel edits unpack a premultiplied 32-bit value, work on it and pack it again, keeping
 * each colour channel no larger than alpha, as Cairo expects. A view flushes the surface when it
 * is created and marks it dirty when finished, so Cairo drawing must stay outside that span. The
 * mask blur uses such a view itself, and so must not run while Cairo drawing is expected to
 * interleave.
 */
#include "world/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The edges may be given in falling order to get a falling curve: edges 10 and 0 at v = 2.5 give t
// = 0.75 and a result of about 0.84. They must differ, since their distance is the divisor.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Needs at least one stop, as both end pointers are read through at once.
Rgb SampleRamp(std::initializer_list<RampStop> stops, float t) {
    const RampStop* first = stops.begin();
    const RampStop* last = stops.end() - 1;
    if (t <= first->at) return first->color;
    for (const RampStop* s = first; s != last; ++s) {
        const RampStop* n = s + 1;
        // Reaching this test means t is above s->at, so the divisor is positive even where two
        // stops share a position; such a pair makes a hard step.
        if (t <= n->at) return Mix(s->color, n->color, (t - s->at) / (n->at - s->at));
    }
    return last->color;
}

static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

PixelView::PixelView(cairo_surface_t* surface) : surface_(surface) {
    cairo_surface_flush(surface);
    data_ = cairo_image_surface_get_data(surface);
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    stride_ = cairo_image_surface_get_stride(surface);
}

void PixelView::Done() { cairo_surface_mark_dirty(surface_); }

Rgb PixelView::Color(int x, int y) const {
    const uint32_t p = At(x, y);
    const float a = static_cast<float>(p >> 24) / 255.0f;
    const bool rgb24 = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24;
    // RGB24 leaves the top byte undefined, so it is not used as alpha there. For ARGB32 this
    // undoes the premultiplication: red 128 at alpha 128 comes back as 1.0. A fully transparent
    // pixel has no colour to recover and reads as black.
    const float k = rgb24 ? 1.0f / 255.0f : (a > 0 ? 1.0f / (255.0f * a) : 0.0f);
    return {static_cast<float>((p >> 16) & 0xFF) * k, static_cast<float>((p >> 8) & 0xFF) * k,
            static_cast<float>(p & 0xFF) * k};
}

static uint32_t Pack(float a, float r, float g, float b) {
    return (static_cast<uint32_t>(ToByte(a)) << 24) | (static_cast<uint32_t>(ToByte(r)) << 16) |
           (static_cast<uint32_t>(ToByte(g)) << 8) | ToByte(b);
}

void PixelView::Set(int x, int y, Rgb c, float alpha) {
    alpha = Clamp01(alpha);
    // Colour is clamped before it is multiplied, so no channel can exceed alpha.
    At(x, y) = Pack(alpha, Clamp01(c.r) * alpha, Clamp01(c.g) * alpha, Clamp01(c.b) * alpha);
}

void PixelView::Over(int x, int y, Rgb c, float alpha) {
    alpha = Clamp01(alpha);
    if (alpha <= 0) return;
    const uint32_t p = At(x, y);
    const float k = 1.0f - alpha;
    const float a = static_cast<float>(p >> 24) / 255.0f;
    const float r = static_cast<float>((p >> 16) & 0xFF) / 255.0f, g = static_cast<float>((p >> 8) & 0xFF) / 255.0f,
                b = static_cast<float>(p & 0xFF) / 255.0f;
    // Stored channels are already premultiplied, so they are scaled by k alone. Half-covering
    // white over opaque black gives alpha 0.5 + 0.5 = 1 and channels of 0.5, stored as 128.
    At(x, y) = Pack(alpha + a * k, Clamp01(c.r) * alpha + r * k, Clamp01(c.g) * alpha + g * k,
                    Clamp01(c.b) * alpha + b * k);
}

void PixelView::AddLight(int x, int y, Rgb c, float amount) {
    if (amount <= 0) return;
    const uint32_t p = At(x, y);
    float a = static_cast<float>(p >> 24) / 255.0f;
    const float r = static_cast<float>((p >> 16) & 0xFF) / 255.0f + c.r * amount;
    const float g = static_cast<float>((p >> 8) & 0xFF) / 255.0f + c.g * amount;
    const float b = static_cast<float>(p & 0xFF) / 255.0f + c.b * amount;
    // Light on a transparent pixel has to bring its own alpha, or its channels would exceed it.
    // Colour (1, 0.5, 0) at amount 0.4 on an empty pixel gives alpha 0.4 and channels 0.4, 0.2 and
    // 0.
    a = std::max({a, std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f)});
    At(x, y) = Pack(a, std::min(r, a), std::min(g, a), std::min(b, a));
}

void PixelView::Darken(int x, int y, float factor) {
    const uint32_t p = At(x, y);
    const float f = std::max(0.0f, factor);
    const auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::min(255.0f, static_cast<float>((p >> shift) & 0xFF) * f + 0.5f));
    };
    const uint32_t a = p >> 24;
    // A factor above 1 brightens, so channels are capped at alpha: 100 times 1.5 at alpha 128
    // stops at 128.
    const uint32_t r = std::min(ch(16), a), g = std::min(ch(8), a), b = std::min(ch(0), a);
    At(x, y) = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

void PixelView::MultiplyAlpha(int x, int y, float factor) {
    const uint32_t p = At(x, y);
    const float f = Clamp01(factor);
    // Scales all four channels alike, which fades the pixel without changing its straight colour
    // beyond rounding.
    const auto ch = [&](int shift) { return static_cast<uint32_t>(static_cast<float>((p >> shift) & 0xFF) * f + 0.5f); };
    At(x, y) = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void SetSource(cairo_t* cr, Rgb c, float alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddGlow(cairo_t* cr, double x, double y, double radius, Rgb c, double strength) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    const int steps = 6;  // a soft, roughly Gaussian fall-off
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // The exponential alone would still be about 0.018 at the rim and show an edge; the linear
        // factor takes it to exactly 0. Halfway out, k is about 0.18 of the strength.
        const double k = strength * std::exp(-4.0 * t * t) * (1.0 - t);
        cairo_pattern_add_color_stop_rgba(p, t, c.r * k, c.g * k, c.b * k, k);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source(cr, p);
    // Expects no current path on entry: cairo_save does not cover the path, so an existing one
    // would be joined to the circle and filled with it.
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Fills the current path and consumes it. Parts beyond y0 and y1 take the nearer end colour, and
// the gradient stays set as the source of cr.
void FillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Drops only the local reference; cr keeps its own while the pattern is its source.
    cairo_pattern_destroy(p);
}

cairo_surface_t* NewSurface(int width, int height) {
    // The caller owns the surface and releases it with cairo_surface_destroy.
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void BlurAlphaMask(cairo_surface_t* mask, int radius, int passes) {
    // With no radius the surface is left untouched, colour channels included.
    if (radius <= 0) return;
    PixelView view(mask);
    const int w = view.Width(), h = view.Height();
    // Floats carry the values through all passes, so rounding to bytes happens only once, at the
    // end.
    std::vector<float> a(static_cast<size_t>(w) * h), tmp(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = view.Alpha(x, y);
    const float inv = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {  // horizontal
            const float* row = &a[static_cast<size_t>(y) * w];
            float* out = &tmp[static_cast<size_t>(y) * w];
            float sum = 0;
            // Fills the window for x = 0. Positions outside the row repeat its end pixel, so a
            // mask touching the border does not fade there.
            for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                out[x] = sum * inv;
                // Slides the window one pixel by adding the entering sample and dropping the
                // leaving one, so the cost per pixel does not grow with the radius. With radius 2,
                // going from x = 5 to 6 adds pixel 8 and drops pixel 3.
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        // Reads tmp and writes back to a, so each pass ends with its result where the next one
        // starts.
        for (int x = 0; x < w; ++x) {  // vertical
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += tmp[static_cast<size_t>(std::clamp(i, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                a[static_cast<size_t>(y) * w + x] = sum * inv;
                sum += tmp[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
                       tmp[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
            }
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) view.At(x, y) = static_cast<uint32_t>(ToByte(a[static_cast<size_t>(y) * w + x])) << 24;
    view.Done();
}
