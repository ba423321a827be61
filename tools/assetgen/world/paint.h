// Small painting helpers shared by the world's pictures: colours, colour ramps,
// per-pixel access to Cairo image surfaces, and a few Cairo conveniences.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

struct Rgb {
    float r, g, b;
};

constexpr Rgb MakeRgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);
Rgb Add(Rgb a, Rgb b);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);
float Lerp(float a, float b, float t);

// A colour ramp: stops at increasing positions; positions outside clamp to the ends.
struct RampStop {
    float at;
    Rgb color;
};
Rgb SampleRamp(std::initializer_list<RampStop> stops, float t);

// Premultiplied ARGB32 (or RGB24) pixels of a Cairo image surface. Create it
// after drawing with Cairo and call Done() before drawing with Cairo again.
class PixelView {
public:
    explicit PixelView(cairo_surface_t* surface);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t& At(int x, int y) { return *reinterpret_cast<uint32_t*>(data_ + static_cast<size_t>(y) * stride_ + 4 * x); }
    uint32_t At(int x, int y) const { return *reinterpret_cast<const uint32_t*>(data_ + static_cast<size_t>(y) * stride_ + 4 * x); }
    float Alpha(int x, int y) const { return static_cast<float>(At(x, y) >> 24) / 255.0f; }
    Rgb Color(int x, int y) const;  // straight (un-premultiplied) colour

    void Set(int x, int y, Rgb color, float alpha = 1.0f);
    // Paints colour with the given coverage over what is there (source over).
    void Over(int x, int y, Rgb color, float alpha);
    // Adds light: colour times amount on the colour channels, alpha raised to
    // at least the light's own strength (for transparent sprites).
    void AddLight(int x, int y, Rgb color, float amount);
    // Multiplies the colour channels (premultiplied, so alpha is kept).
    void Darken(int x, int y, float factor);
    void MultiplyAlpha(int x, int y, float factor);
    void Done();

private:
    cairo_surface_t* surface_;
    unsigned char* data_;
    int width_, height_, stride_;
};

// Cairo conveniences.
void SetSource(cairo_t* cr, Rgb color, float alpha = 1.0f);
// Additive radial glow: colour at full strength in the centre, fading to nothing at radius.
void AddGlow(cairo_t* cr, double x, double y, double radius, Rgb color, double strength);
// Vertical linear gradient with two colours.
void FillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha = 1.0);

cairo_surface_t* NewSurface(int width, int height);  // transparent ARGB32

// Box blur of the alpha channel (three passes make it near-Gaussian), used for
// glows and bevel height maps. Works in place on an ARGB32 surface's alpha and
// leaves colour channels black (the result is a pure mask).
void BlurAlphaMask(cairo_surface_t* mask, int radius, int passes = 3);
