/*
 * Reads finished pictures back pixel by pixel and judges them by alpha coverage or by the byte
 * difference between two cells. The tests that read pixels flush the surface first and then go
 * through one unchecked pixel reader, so their callers must pass cells that lie inside the
 * picture. Nothing here changes the image or keeps state between calls. A failed check writes the
 * measured values to stderr and leaves the caller to combine the results.
 */
#include "world/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "world/paint.h"

namespace {
constexpr int kOpaqueAlpha = 128;
constexpr double kSeamSlack = 1.25;
constexpr int kFeetTolerance = 5;       // rows above the feet point the lowest opaque row may lie
constexpr int kFeetReach = 40;          // how far from the feet x the standing part may be

// Needs a 32-bit format with alpha in the top byte, and x and y inside the picture, since neither
// is tested. Rows are found by stride because cairo may pad them.
uint32_t PixelAt(cairo_surface_t* image, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
}
}  // namespace

bool CheckSize(cairo_surface_t* image, int width, int height, const std::string& what) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (w == width && h == height) return true;
    std::fprintf(stderr, "assetgen: %s is %dx%d, must be %dx%d\n", what.c_str(), w, h, width, height);
    return false;
}

bool OpaqueNear(cairo_surface_t* image, Point at, double radius) {
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int r = static_cast<int>(std::ceil(radius));
    const int cx = static_cast<int>(std::floor(at.x)), cy = static_cast<int>(std::floor(at.y));
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // The search square may hang over the picture's edge, as it does for an anchor near a
            // corner.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
            // Distance is measured to pixel centres. The extra 0.5 keeps the pixel holding the
            // point in reach even at radius 0: for (10, 10) its centre is 0.5 off each way, and
            // 0.25 + 0.25 just passes.
            if (dx * dx + dy * dy > radius * radius + 0.5) continue;
            if (static_cast<int>(PixelAt(image, x, y) >> 24) >= kOpaqueAlpha) return true;
        }
    return false;
}

bool CheckOpaqueNear(cairo_surface_t* image, Point at, double radius, const std::string& what) {
    if (OpaqueNear(image, at, radius)) return true;
    std::fprintf(stderr, "assetgen: %s: nothing opaque within %.1f px of (%.1f, %.1f)\n", what.c_str(), radius, at.x, at.y);
    return false;
}

bool CheckFeet(cairo_surface_t* image, const Box& cell, Point feet, const std::string& what) {
    cairo_surface_flush(image);
    // An empty cell leaves both start values standing, and the huge nearestX then fails the reach
    // test whatever the feet row is.
    int lowest = -1, nearestX = 1 << 20;
    for (int y = 0; y < static_cast<int>(cell.h); ++y)
        for (int x = 0; x < static_cast<int>(cell.w); ++x)
            if (static_cast<int>(PixelAt(image, static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y) >> 24) >= kOpaqueAlpha)
                lowest = y;
    if (lowest >= 0) {
        // Only the bottom rows count for x, so an arm or cloak higher up can't stand in for a
        // foot.
        for (int y = std::max(0, lowest - kFeetTolerance); y <= lowest; ++y)
            for (int x = 0; x < static_cast<int>(cell.w); ++x)
                if (static_cast<int>(PixelAt(image, static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y) >> 24) >= kOpaqueAlpha)
                    nearestX = std::min(nearestX, std::abs(x - static_cast<int>(feet.x)));
    }
    // With feet.y at 300, rows 295 to 300 pass; anything opaque below 300 fails.
    const bool onLine = lowest <= static_cast<int>(feet.y) && lowest >= static_cast<int>(feet.y) - kFeetTolerance;
    if (onLine && nearestX <= kFeetReach) return true;
    std::fprintf(stderr, "assetgen: %s: feet missed (%.0f, %.0f): lowest opaque row %d, nearest x %d px away\n",
                 what.c_str(), feet.x, feet.y, lowest, nearestX);
    return false;
}

// The size comes from a alone, so b must be as large, and an empty cell would divide zero by zero.
double CellDifference(cairo_surface_t* image, const Box& a, const Box& b) {
    cairo_surface_flush(image);
    double sum = 0;
    for (int y = 0; y < static_cast<int>(a.h); ++y)
        for (int x = 0; x < static_cast<int>(a.w); ++x) {
            const uint32_t p = PixelAt(image, static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
            const uint32_t q = PixelAt(image, static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
            for (int shift = 0; shift < 32; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (a.w * a.h * 4);
}

// Needs at least one frame; a single frame is compared with itself and passes.
bool CheckLoopSeam(cairo_surface_t* image, const CellGrid& grid, int first, int frames, const std::string& what) {
    double largestStep = 0;
    for (int i = 0; i + 1 < frames; ++i)
        largestStep = std::max(largestStep, CellDifference(image, grid.Cell(first + i), grid.Cell(first + i + 1)));
    const double seam = CellDifference(image, grid.Cell(first + frames - 1), grid.Cell(first));
    // A largest step of 2.0 allows a seam of 2.5.
    if (seam <= largestStep * kSeamSlack + 1e-9) return true;
    std::fprintf(stderr, "assetgen: %s: loop seam step %.3f exceeds the largest step inside the loop %.3f\n",
                 what.c_str(), seam, largestStep);
    return false;
}
