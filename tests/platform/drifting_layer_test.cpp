// A run of images drawn through one clip that only drifts sideways is kept
// drawn in a layer of its own and copied at the nearest whole pixel: each
// frame must look as the run drawn there directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi_test_support.h"
#include "platform/draw/strip_workers.h"

namespace {

constexpr int kWidth = 90, kHeight = 60;
constexpr float kScale = 1.5f;  // world units to device pixels
constexpr float kTileWidth = 40, kTileHeight = 20;

// Soft diagonal stripes with varying alpha, so that any move shows.
std::vector<uint32_t> Stripes() {
    std::vector<uint32_t> argb;
    for (int y = 0; y < static_cast<int>(kTileHeight); ++y)
        for (int x = 0; x < static_cast<int>(kTileWidth); ++x) {
            const uint32_t alpha = 60 + static_cast<uint32_t>((x * 7 + y * 3) % 190);
            argb.push_back((alpha << 24) | (static_cast<uint32_t>(x * 6) << 16) | (static_cast<uint32_t>(y * 12) << 8) |
                           0x40u);
        }
    return argb;
}

// An opaque backdrop `height` pixels tall, and graphics drawing in world units.
void FillBackdrop(MemorySurface& s, int height) {
    SetDCBrushColor(s.dc, RGB(30, 60, 90));
    const RECT all{0, 0, kWidth, height};
    FillRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void SetWorldUnits(GpGraphics* g) {
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
    GdipScaleWorldTransform(g, kScale, kScale);
}

// The band three times side by side through the sky polygon `corners`, `drift`
// world units right of its place, each copy `tileHeight` tall from `top`.
void DrawClippedBand(GpGraphics* g, GpImage* band, float drift, float top, float tileHeight,
                     const GpPointF (&corners)[5]) {
    GraphicsState state = 0;
    GdipSaveGraphics(g, &state);
    GpPath* sky = nullptr;
    GdipCreatePath(FillModeAlternate, &sky);
    GdipAddPathPolygon(sky, corners, 5);
    GdipSetClipPath(g, sky, CombineModeIntersect);
    for (int i = -1; i <= 1; ++i)
        EXPECT_EQ(GdipDrawImageRectRect(g, band, i * kTileWidth + drift, top, kTileWidth, tileHeight, 0, 0, kTileWidth,
                                        kTileHeight, UnitPixel, nullptr, nullptr, nullptr),
                  Ok);
    GdipRestoreGraphics(g, state);
    GdipDeletePath(sky);
}

// An opaque backdrop, the band three times side by side through a triangle,
// `drift` world units right of its place, then a square over it.
void DrawFrame(MemorySurface& s, GpImage* band, float drift, float top = 8) {
    FillBackdrop(s, kHeight);
    TestGraphics g(s);
    SetWorldUnits(g);
    DrawClippedBand(g, band, drift, top, kTileHeight, {{0, 0}, {60, 0}, {60, 30}, {0, 18}, {30, 8}});
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFFE0A020, &brush);
    GdipFillRectangle(g, brush, 20, 10, 6, 6);
    GdipDeleteBrush(brush);
}

std::vector<uint32_t> DrawnAlone(GpImage* band, float drift, float top = 8) {
    MemorySurface fresh(kWidth, kHeight);
    DrawFrame(fresh, band, drift, top);
    return fresh.Read().pixels;
}

int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift : {0, 8, 16})
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
    return largest;
}

// Drifts in world units, each frame drawn after the one before on one
// surface, and the drift whose picture it must show (1 in 255 for rounding).
struct Frame {
    float drift;
    float shown;
};

TEST(DriftingLayer, EachFrameShowsTheRunAtTheNearestWholePixel) {
    TestImage band(Stripes(), static_cast<int>(kTileWidth), static_cast<int>(kTileHeight));
    // All three copies stay on the canvas from a drift of 0 to 20.
    const Frame frames[] = {
        {5, 5}, {5, 5},                  // seen, and standing still: drawn as recorded
        {7, 7},                          // moved: kept in a layer from here
        {7 + 8.0f / 3, 7 + 8.0f / 3},    // whole pixels to the right: 4
        {3, 3},                          // and to the left: 6
        {6, 7 - 4.0f / 3},               // -1.5 pixels is shown at -2
        {7.3f, 7},                       // 0.45 pixels at 0
        {19, 19},                        // 18 pixels
    };
    MemorySurface reused(kWidth, kHeight);
    for (const Frame& f : frames) {
        DrawFrame(reused, band.image, f.drift);
        EXPECT_LE(LargestDifference(reused.Read().pixels, DrawnAlone(band.image, f.shown)), 1) << "drift " << f.drift;
    }
    // The half-pixel case really came from the layer: drawn directly it differs.
    DrawFrame(reused, band.image, 6);
    EXPECT_GT(LargestDifference(reused.Read().pixels, DrawnAlone(band.image, 6)), 8);
}

// A run that moves any other way, or a different run, is drawn as recorded.
TEST(DriftingLayer, ARunChangedOtherwiseIsDrawnAsRecorded) {
    TestImage band(Stripes(), static_cast<int>(kTileWidth), static_cast<int>(kTileHeight));
    TestImage other(std::vector<uint32_t>(static_cast<size_t>(kTileWidth * kTileHeight), 0x80FF0000u),
                    static_cast<int>(kTileWidth), static_cast<int>(kTileHeight));
    MemorySurface reused(kWidth, kHeight);
    DrawFrame(reused, band.image, 5);
    reused.Read();
    DrawFrame(reused, band.image, 5);
    reused.Read();
    DrawFrame(reused, band.image, 6, 9.5f);  // down as well as sideways
    EXPECT_EQ(reused.Read().pixels, DrawnAlone(band.image, 6, 9.5f));
    DrawFrame(reused, band.image, 6, 9.5f);
    reused.Read();
    DrawFrame(reused, other.image, 6, 9.5f);  // another picture in the same place
    EXPECT_EQ(reused.Read().pixels, DrawnAlone(other.image, 6, 9.5f));
}

// A band taller than the layer's bands drawn on one thread: its layer takes a
// band a frame, so it is prepared over several frames.
constexpr int kTallHeight = 300;
constexpr float kTallTileHeight = 180;  // 270 device pixels: 5 bands of 64 rows

void DrawTallFrame(MemorySurface& s, GpImage* band, float drift) {
    FillBackdrop(s, kTallHeight);
    TestGraphics g(s);
    SetWorldUnits(g);
    DrawClippedBand(g, band, drift, 5, kTallTileHeight, {{0, 0}, {60, 0}, {60, 190}, {0, 150}, {30, 40}});
}

std::vector<uint32_t> TallDrawnAlone(GpImage* band, float drift) {
    MemorySurface fresh(kWidth, kTallHeight);
    DrawTallFrame(fresh, band, drift);
    return fresh.Read().pixels;
}

// Until its layer is ready the run is drawn as recorded, exactly; from then on
// the frames come from the layer, each at the nearest whole pixel.
TEST(DriftingLayer, ATallLayerIsPreparedOverSeveralFramesAndTheRunDrawnMeanwhile) {
    const int threads = WorkerThreads();
    SetWorkerThreads(1);
    TestImage band(Stripes(), static_cast<int>(kTileWidth), static_cast<int>(kTileHeight));
    MemorySurface reused(kWidth, kTallHeight);
    DrawTallFrame(reused, band.image, 5);  // seen
    reused.Read();
    // Moved: the layer is started (a band a frame, 5 bands) and the run drawn as recorded meanwhile.
    const float meanwhile[] = {5.5f, 6, 6.5f, 7};
    for (float drift : meanwhile) {
        DrawTallFrame(reused, band.image, drift);
        EXPECT_EQ(reused.Read().pixels, TallDrawnAlone(band.image, drift)) << "drift " << drift;
    }
    // The fifth band: the layer, drawn at 5.5, shows the run 3.6 px on at 4 px
    // (2 in 255 for rounding: the band is stretched 13.5 times down).
    const float last = 5.5f + 2.4f;
    DrawTallFrame(reused, band.image, last);
    EXPECT_LE(LargestDifference(reused.Read().pixels, TallDrawnAlone(band.image, 5.5f + 8.0f / 3)), 2);
    EXPECT_GT(LargestDifference(reused.Read().pixels, TallDrawnAlone(band.image, last)), 8);
    SetWorkerThreads(threads);
}

}  // namespace
