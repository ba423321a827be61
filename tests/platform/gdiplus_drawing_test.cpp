// GDI+ drawing: sprite cells (no bleeding, mirrored, shrunk), gradients, pens in
// world units, smoothing, path figures, and the parallel strips.
#include <set>

#include "gdi_test_support.h"
#include "platform/draw/strip_workers.h"

namespace {

// kWhite is handed to the API as a colour and kWhitePixel is compared with pixels read back;
// opaque white is the same number in both.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
// Green and red share no colour channel, so any blend of the two cells gives a value equal to
// neither.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;

// An 8 by 4 sheet of two 4 by 4 cells: the left one green, the right one red.
std::vector<uint32_t> TwoCells() {
    std::vector<uint32_t> p(32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) p[y * 8 + x] = x < 4 ? kGreen : kRed;
    return p;
}

TEST(GdiplusImage, ACellNeverTakesPixelsFromItsNeighbour) {
    struct Case {
        const char* name;
        float tx, sx, sy;  // translate by (tx, 2), then scale
        float sourceX;     // 0: the green cell, 4: the red one
    };
    // Each 4 by 4 cell stays inside the 40 by 40 surface: enlarged it covers x 2 to 30, and
    // mirrored it runs leftwards from 34 to 34 - 4 * 7 = 6. Shrunk it is only 1.2 pixels wide.
    const Case cases[] = {
        {"enlarged", 2, 7, 7, 0},
        {"enlarged and mirrored", 34, -7, 7, 0},
        {"mirrored, red cell", 34, -7, 7, 4},
        {"shrunk (a smaller level)", 2, 0.3f, 0.3f, 0},
        {"stretched unevenly", 2, 7.5f, 1.3f, 0},
    };
    TestImage sheet(TwoCells(), 8, 4);
    for (const Case& c : cases) {
        MemorySurface s(40, 40);
        {
            TestGraphics g(s);
            // Bicubic filtering reads pixels around the sample point, so near the cell's inner
            // edge it would reach into the other cell unless the source rectangle limits it.
            GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
            GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
            GdipTranslateWorldTransform(g, c.tx, 2);
            GdipScaleWorldTransform(g, c.sx, c.sy);
            EXPECT_EQ(GdipDrawImageRectRect(g, sheet.image, 0, 0, 4, 4, c.sourceX, 0, 4, 4, UnitPixel, nullptr,
                                            nullptr, nullptr),
                      Ok);
        }
        const uint32_t wanted = c.sourceX == 0 ? kGreen : kRed;
        int drawn = 0;
        for (uint32_t p : s.Read().pixels) {
            // A pixel must be untouched black or exactly the cell's colour, so an edge blended
            // with the background fails as well.
            if (p == kOpaqueBlack) continue;
            ++drawn;
            ASSERT_EQ(p, wanted) << c.name;  // not even a blend with the neighbour
        }
        // Without this count a case that draws nothing would pass.
        EXPECT_GT(drawn, 0) << c.name;
    }
}

TEST(GdiplusImage, MirrorsByNegativeScaleOrWidthAndTwiceIsUpright) {
    struct Case {
        const char* name;
        float scaleX, destX, destWidth;
        bool mirrored;
    };
    // With the origin moved to x 20, every case covers device x 4 to 36. For "negative width" the
    // image starts at 20 + 16 = 36 and runs back to 4, so it is mirrored; for "both" it starts at
    // 20 - 16 = 4 and runs forward to 36, upright again.
    const Case cases[] = {
        {"upright", 1, -16, 32, false},
        {"negative scale", -1, -16, 32, true},
        {"negative width", 1, 16, -32, true},
        {"both", -1, 16, -32, false},
    };
    TestImage sheet(TwoCells(), 8, 4);  // green left, red right
    for (const Case& c : cases) {
        MemorySurface s(40, 16);
        {
            TestGraphics g(s);
            GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
            GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
            GdipTranslateWorldTransform(g, 20, 0);
            GdipScaleWorldTransform(g, c.scaleX, 1);
            EXPECT_EQ(GdipDrawImageRectRect(g, sheet.image, c.destX, 0, c.destWidth, 16, 0, 0, 8, 4, UnitPixel,
                                            nullptr, nullptr, nullptr),
                      Ok);
        }
        // x 6 and 33 lie near the two ends, far from the colour change at x 20, so filtering
        // cannot affect them. x 2 lies outside the image and shows that it did not move.
        EXPECT_EQ(s.At(6, 8), c.mirrored ? kRed : kGreen) << c.name;
        EXPECT_EQ(s.At(33, 8), c.mirrored ? kGreen : kRed) << c.name;
        EXPECT_EQ(s.At(2, 8), kOpaqueBlack) << c.name;
    }
}

TEST(GdiplusImage, HalfPixelOffsetPutsARectangleOnWholePixels) {
    TestImage white(std::vector<uint32_t>(4, 0xFFFFFFFF), 2, 2);
    MemorySurface s(8, 8);
    {
        TestGraphics g(s);
        // With this offset pixel centres lie at halves, so a rectangle from 1 to 5 covers exactly
        // pixels 1 to 4. In the default mode the centres lie on whole coordinates and the edges
        // would fall in the middle of pixels.
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
        EXPECT_EQ(GdipDrawImageRect(g, white.image, 1, 2, 4, 5), Ok);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.At(x, y), x >= 1 && x < 5 && y >= 2 && y < 7 ? kWhitePixel : kOpaqueBlack) << x << "," << y;
}

TEST(GdiplusImage, SourceOutsideTheImageIsCutAway) {
    TestImage sheet(TwoCells(), 8, 4);
    MemorySurface s(16, 8);
    {
        TestGraphics g(s);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        // Source x from -4 to 4: only its right half (the green cell) exists.
        EXPECT_EQ(GdipDrawImageRectRect(g, sheet.image, 0, 0, 16, 8, -4, 0, 8, 4, UnitPixel, nullptr, nullptr, nullptr),
                  Ok);
        // A source of zero width gives no scale to draw with, so the call is refused.
        EXPECT_EQ(GdipDrawImageRectRect(g, sheet.image, 0, 0, 4, 4, 0, 0, 0, 4, UnitPixel, nullptr, nullptr, nullptr),
                  InvalidParameter);
    }
    // Each source unit covers two device pixels, so the four missing units are device x 0 to 7 and
    // the green cell fills 8 to 15. This pixel also lies in the target of the refused call, which
    // therefore drew nothing.
    EXPECT_EQ(s.At(3, 3), kOpaqueBlack);
    EXPECT_EQ(s.At(8, 3), kGreen);
    EXPECT_EQ(s.At(15, 7), kGreen);
}

TEST(GdiplusGradient, StartsAtTheTopEdgeAndTilesInWorldUnits) {
    // Rows 4 to 11 of the device hold the gradient's rectangle, whether it is
    // given in device units or in units scaled by 2 vertically.
    for (float scaleY : {1.0f, 2.0f}) {
        MemorySurface s(4, 24);
        {
            TestGraphics g(s);
            GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
            GdipScaleWorldTransform(g, 1, scaleY);
            // At scale 2 the rectangle starts at 2 and is 4 high, which again gives device rows 4
            // to 11.
            const GpRect rect{0, static_cast<INT>(4 / scaleY), 4, static_cast<INT>(8 / scaleY)};
            GpLineGradient* brush = nullptr;
            ASSERT_EQ(GdipCreateLineBrushFromRectWithAngleI(&rect, 0xFFFF0000, 0xFF0000FF, 90, FALSE, WrapModeTile,
                                                            &brush),
                      Ok);
            // The fill covers all 24 device rows, well beyond the brush's rectangle, so the tiles
            // above and below it show too.
            EXPECT_EQ(GdipFillRectangle(g, brush, 0, 0, 4, 24 / scaleY), Ok);
            GdipDeleteBrush(brush);
        }
        const int top = 4, bottom = 11;
        // The centre of the first of eight rows is 1/16 of the way down, so red is about 239 and
        // blue about 16; the last row has them the other way round.
        EXPECT_GT(Red(s.At(1, top)), 220) << scaleY;  // first colour at the top edge
        EXPECT_LT(Blue(s.At(1, top)), 35) << scaleY;
        EXPECT_GT(Blue(s.At(1, bottom)), 220) << scaleY;
        for (int y = top; y < bottom; ++y) EXPECT_GT(Red(s.At(1, y)), Red(s.At(1, y + 1))) << scaleY;
        // The pattern repeats every eight rows: row 12 equals row 4, and row 3 equals row 11.
        EXPECT_EQ(s.At(1, bottom + 1), s.At(1, top)) << "tiles below, " << scaleY;
        EXPECT_EQ(s.At(1, top - 1), s.At(1, bottom)) << "tiles above, " << scaleY;
        EXPECT_EQ(s.At(0, 7), s.At(3, 7)) << "constant across, " << scaleY;
    }
}

TEST(GdiplusGradient, RejectsAnEmptyRectangle) {
    const GpRect flat{0, 0, 4, 0};
    // The pointer starts out as a non-null dummy, so finding null afterwards shows that the failed
    // call cleared it.
    GpLineGradient* brush = reinterpret_cast<GpLineGradient*>(1);
    EXPECT_EQ(GdipCreateLineBrushFromRectWithAngleI(&flat, kWhite, kWhite, 90, FALSE, WrapModeTile, &brush),
              InvalidParameter);
    EXPECT_EQ(brush, nullptr);
}

TEST(GdiplusPen, WidthIsInWorldUnits) {
    MemorySurface s(32, 16);
    {
        TestGraphics g(s);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        // A pen one unit wide becomes four pixels, centred on device y 2 * 4 = 8, and so fills
        // rows 6 to 9.
        GdipScaleWorldTransform(g, 4, 4);
        GpPen* pen = nullptr;
        GdipCreatePen1(kWhite, 1, UnitWorld, &pen);
        EXPECT_EQ(GdipDrawLine(g, pen, 0, 2, 8, 2), Ok);  // device y 8, four pixels thick
        GdipDeletePen(pen);
    }
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(s.At(16, y), y >= 6 && y < 10 ? kWhitePixel : kOpaqueBlack) << y;
}

TEST(GdiplusSmoothing, EllipsesAreAntiAliasedOnlyWhenAsked) {
    for (SmoothingMode mode : {SmoothingModeDefault, SmoothingModeNone, SmoothingModeAntiAlias}) {
        MemorySurface s(32, 32);
        {
            TestGraphics g(s);
            GdipSetSmoothingMode(g, mode);
            GpSolidFill* brush = nullptr;
            GdipCreateSolidFill(kWhite, &brush);
            // The fractional position and odd sizes make the outline cut through pixels, so
            // smoothing has partial coverage to show.
            EXPECT_EQ(GdipFillEllipse(g, brush, 3.3f, 4.1f, 25, 19), Ok);
            GdipDeleteBrush(brush);
        }
        const PresentedFrame& f = s.Read();
        // The set of distinct colours is enough here: without smoothing a pixel is either inside
        // or outside, which leaves just two values.
        const std::set<uint32_t> values(f.pixels.begin(), f.pixels.end());
        if (mode == SmoothingModeAntiAlias)
            EXPECT_GT(values.size(), 4u);  // greys along the edge
        else
            EXPECT_EQ(values, (std::set<uint32_t>{kOpaqueBlack, kWhitePixel})) << mode;
    }
}

TEST(GdiplusPath, LinesContinueTheOpenFigureUntilANewOneStarts) {
    struct Case {
        const char* name;
        bool startNewFigure;
        bool closeFigure;
        uint32_t middle;     // filled: the figure encloses the middle
        uint32_t leftEdge;   // outlined: the closing line is drawn
    };
    // Filling closes an open figure by itself, so the middle is white with or without the close;
    // only the outline shows the difference. As two figures, each line stands alone and encloses
    // no area.
    const Case cases[] = {
        {"one figure, closed", false, true, kWhitePixel, kWhitePixel},
        {"one figure, left open", false, false, kWhitePixel, kOpaqueBlack},
        {"two figures", true, true, kOpaqueBlack, kOpaqueBlack},
    };
    for (const Case& c : cases) {
        for (bool fill : {true, false}) {
            MemorySurface s(16, 16);
            {
                TestGraphics g(s);
                GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
                GpPath* path = nullptr;
                GdipCreatePath(FillModeAlternate, &path);
                GdipAddPathLineI(path, 2, 2, 12, 2);
                if (c.startNewFigure) GdipStartPathFigure(path);
                GdipAddPathLineI(path, 12, 12, 2, 12);  // joined to (12, 2) when the figure goes on
                // Closing affects the current figure only, so after a new start it does not join
                // the lower line to the upper one.
                if (c.closeFigure) GdipClosePathFigure(path);
                GpSolidFill* brush = nullptr;
                GpPen* pen = nullptr;
                GdipCreateSolidFill(kWhite, &brush);
                // Two units wide and centred on x 2, the closing line covers pixel columns 1 and
                // 2, so the check at (2, 7) hits it.
                GdipCreatePen1(kWhite, 2, UnitWorld, &pen);
                EXPECT_EQ(fill ? GdipFillPath(g, brush, path) : GdipDrawPath(g, pen, path), Ok);
                GdipDeleteBrush(brush);
                GdipDeletePen(pen);
                GdipDeletePath(path);
            }
            if (fill)
                EXPECT_EQ(s.At(7, 7), c.middle) << c.name;
            else
                EXPECT_EQ(s.At(2, 7), c.leftEdge) << c.name;
        }
    }
}

// A bit of everything the game draws, on a canvas tall enough for several strips.
void BusyScene(MemorySurface& s, GpImage* sheet) {
    TestGraphics g(s);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
    // The uneven scale puts edges between pixels and brings the scene, about 700 by 480 units,
    // down to roughly 259 by 197 pixels.
    GdipScaleWorldTransform(g, 0.37f, 0.41f);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xC0A01D19, &brush);
    // The multiplications and remainders scatter the ellipses in the same way on every run. The
    // colour is translucent, so where ellipses overlap the result depends on how many have been
    // blended there.
    for (int k = 0; k < 60; ++k) GdipFillEllipse(g, brush, k * 37 % 700 + 3.3f, k * 53 % 480 + 0.7f, 21, 13);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    for (int k = 0; k < 60; ++k) GdipFillEllipse(g, brush, k * 41 % 700 + 1.1f, k * 29 % 480 + 5.2f, 17, 33);
    GdipDeleteBrush(brush);

    GraphicsState state = 0;
    // The state is saved before the clip is set, so restoring it removes the heart clip but keeps
    // the scale and the modes chosen above.
    GdipSaveGraphics(g, &state);
    GpPath* heart = nullptr;
    GdipCreatePath(FillModeAlternate, &heart);
    GdipAddPathBezierI(heart, 300, 400, 100, 250, 200, 100, 300, 200);
    // This curve starts where the first one ends, at (300, 200), and returns to (300, 400), so the
    // two form one outline.
    GdipAddPathBezierI(heart, 300, 200, 400, 100, 500, 250, 300, 400);
    GdipClosePathFigure(heart);
    GdipSetClipPath(g, heart, CombineModeIntersect);
    const GpRect rect{100, 100, 400, 300};
    GpLineGradient* gradient = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(&rect, 0xFFFB705E, 0xFF901F32, 90, FALSE, WrapModeTile, &gradient);
    GdipFillRectangle(g, gradient, 90, 90, 420, 320);
    GdipRestoreGraphics(g, state);
    GdipFillPath(g, gradient, heart);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xB9705135, 3.5f, UnitWorld, &pen);
    GdipDrawPath(g, pen, heart);
    GdipDeletePen(pen);
    GdipDeleteBrush(gradient);
    GdipDeletePath(heart);

    for (int k = 0; k < 6; ++k) {
        // Saving and restoring in each round keeps the translations and scales from piling up.
        GdipSaveGraphics(g, &state);
        GdipTranslateWorldTransform(g, 100.0f + k * 97, 40.0f + k * 61);
        // Odd rounds are mirrored and take the red cell, even rounds are upright and take the
        // green one.
        GdipScaleWorldTransform(g, k % 2 ? -9.5f : 13.0f, 11.0f + k);
        GdipDrawImageRectRect(g, sheet, -2, -2, 4, 4, 4.0f * (k % 2), 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr);
        GdipRestoreGraphics(g, state);
    }
}

TEST(GdiplusStrips, DrawingOnSeveralThreadsGivesTheSamePixels) {
    TestImage sheet(TwoCells(), 8, 4);
    // The thread count outlives this test, so it is remembered here and put back before the
    // comparison.
    const int threads = WorkerThreads();
    MemorySurface one(300, 220), many(300, 220);
    SetWorkerThreads(1);
    BusyScene(one, sheet.image);
    SetWorkerThreads(4);
    BusyScene(many, sheet.image);
    SetWorkerThreads(threads);
    // Comparing whole frames exactly also catches a seam at the border between two strips.
    EXPECT_EQ(one.Read().pixels, many.Read().pixels);
}

}  // namespace
