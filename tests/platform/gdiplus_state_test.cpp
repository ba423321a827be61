// GDI+ world transforms (prepended, single precision, mirroring), nested saved
// states, clip paths and the statuses of calls given missing objects.
#include <set>

#include "gdi_test_support.h"

namespace {

// Alpha is 0xFF, so a fill replaces what is under it, and a fully covered pixel reads back as
// exactly kWhitePixel.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

// The order is m11, m12, m21, m22, dx, dy, with x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22 +
// dy. A failed call is recorded but does not stop the test.
std::vector<float> Elements(GpGraphics* g) {
    std::vector<float> e(6);
    EXPECT_EQ(GdipGetWorldTransformElements(g, e.data()), Ok);
    return e;
}

// The rectangle is in world coordinates, so the current transform and clip decide which pixels it
// reaches. A failed ASSERT here leaves this helper but not the test that called it.
void FillWhite(GpGraphics* g, float x, float y, float w, float h) {
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kWhite, &brush), Ok);
    EXPECT_EQ(GdipFillRectangle(g, brush, x, y, w, h), Ok);
    GdipDeleteBrush(brush);
}

// The set of pixels that are white.
std::set<std::pair<int, int>> WhitePixels(MemorySurface& s) {
    // The match is exact: a pixel blended at an edge is not counted, so a blurred or shifted shape
    // fails the comparison. Callers let their TestGraphics go out of scope before reading the
    // surface.
    std::set<std::pair<int, int>> white;
    const PresentedFrame& f = s.Read();
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.pixels[static_cast<size_t>(y) * f.width + x] == kWhitePixel) white.insert({x, y});
    return white;
}

// The upper bounds are excluded: Block(2, 2, 4, 4) is the four pixels with x and y of 2 or 3.
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) b.insert({x, y});
    return b;
}

TEST(GdiplusTransform, PrependsByDefaultAndAppendsWhenAsked) {
    MemorySurface s(4, 4);
    TestGraphics g(s);
    GdipScaleWorldTransform(g, 2, 3);
    GdipTranslateWorldTransform(g, 10, 20);  // in the scaled coordinates
    // The offset passes through the scale already set: 10 * 2 = 20 and 20 * 3 = 60.
    EXPECT_EQ(Elements(g), (std::vector<float>{2, 0, 0, 3, 20, 60}));

    // Without the reset the next scale would multiply the one above, giving 4 and 9.
    GdipResetWorldTransform(g);
    GdipScaleWorldTransform(g, 2, 3);
    GdipTranslateWorldTransform(g, 10, 20, MatrixOrderAppend);  // after the scale
    EXPECT_EQ(Elements(g), (std::vector<float>{2, 0, 0, 3, 10, 20}));

    GdipResetWorldTransform(g);
    GdipRotateWorldTransform(g, 90);
    GdipTranslateWorldTransform(g, 1, 0);
    // The matrix is (cos, sin, -sin, cos), so moving by (1, 0) before the turn ends up as (0, 1).
    // The checks allow a tolerance because the cosine of 90 degrees need not come out as exactly
    // zero in floating point.
    const std::vector<float> e = Elements(g);
    EXPECT_NEAR(e[1], 1, 1e-6);  // x turns into y
    EXPECT_NEAR(e[4], 0, 1e-6);
    EXPECT_NEAR(e[5], 1, 1e-6);
}

TEST(GdiplusTransform, ComposesInSinglePrecision) {
    MemorySurface s(4, 4);
    TestGraphics g(s);
    const float canvas = 1280.0f / 1920.0f;
    const float backdrop = 2.2857143878936768f;
    GdipScaleWorldTransform(g, canvas, canvas);
    GdipScaleWorldTransform(g, backdrop, backdrop);
    GdipTranslateWorldTransform(g, -5.3f, 58.7f);
    const float m = canvas * backdrop;  // each step rounded to float, as the desktop does
    // The vectors are compared with ==, so a difference in the last bit fails. Composing in double
    // and rounding once at the end could give such a difference.
    EXPECT_EQ(Elements(g), (std::vector<float>{m, 0, 0, m, -5.3f * m, 58.7f * m}));
}

TEST(GdiplusTransform, PlacesShapesOnTheExpectedPixelsMirroredOrNot) {
    // x and y are factors when scale is true and offsets when it is false.
    struct Step {
        bool scale;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::set<std::pair<int, int>> white;
    };
    // Each result follows from the 2 by 2 square at the origin. In the first case the offset is (3
    // * 2, 1 * 2) = (6, 2) and the size 4, giving 6..10 by 2..6. In the second, x from 0 to 2
    // becomes 8 down to 6. In the third, both axes run from 8 down to 4.
    const Case cases[] = {
        {"scale, then translate in scaled units", {{true, 2, 2}, {false, 3, 1}}, Block(6, 2, 10, 6)},
        {"translate, then mirror about the new origin", {{false, 8, 0}, {true, -1, 1}}, Block(6, 0, 8, 2)},
        {"translate, then mirror both ways", {{false, 8, 8}, {true, -2, -2}}, Block(4, 4, 8, 8)},
    };
    for (const Case& c : cases) {
        MemorySurface s(12, 12);
        {
            TestGraphics g(s);
            // With this mode whole coordinates fall on pixel edges, so a rectangle with whole
            // corners covers whole pixels, mirrored or not.
            GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
            // Steps are prepended, so the last one listed is the first applied to the shape.
            for (const Step& step : c.steps)
                step.scale ? GdipScaleWorldTransform(g, step.x, step.y)
                           : GdipTranslateWorldTransform(g, step.x, step.y);
            FillWhite(g, 0, 0, 2, 2);
        }
        EXPECT_EQ(WhitePixels(s), c.white) << c.name;
    }
}

TEST(GdiplusTransform, WithoutHalfPixelOffsetCoordinatesNamePixelCentres) {
    MemorySurface s(8, 8);
    {
        // The pixel offset mode is left alone here, so pixel n spans n - 0.5 to n + 0.5. The
        // square from 1.5 to 3.5 therefore fits pixels 2 and 3 exactly.
        TestGraphics g(s);
        FillWhite(g, 1.5f, 1.5f, 2, 2);  // covers the centres of pixels 2 and 3
    }
    EXPECT_EQ(WhitePixels(s), Block(2, 2, 4, 4));
}

TEST(GdiplusTransform, AFlatTransformDrawsNothingAndSpoilsNothingAfterIt) {
    MemorySurface s(8, 8);
    {
        TestGraphics g(s);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        GraphicsState state = 0;
        // Saved before the flat scale, because no later scale can undo a factor of zero: the
        // restore is what makes the last fill visible.
        GdipSaveGraphics(g, &state);
        GdipScaleWorldTransform(g, 0, 1);  // a minimised window's canvas scale
        // FillWhite expects Ok, so a shape flattened to no width must count as success, not as an
        // error.
        FillWhite(g, 0, 0, 8, 8);
        // This rectangle has no width on the device either, so the restore has to bring back the
        // earlier clip as well as the transform.
        GdipSetClipRect(g, 0, 0, 8, 8, CombineModeIntersect);
        FillWhite(g, 0, 0, 8, 8);
        GdipRestoreGraphics(g, state);
        FillWhite(g, 2, 2, 2, 2);
    }
    EXPECT_EQ(WhitePixels(s), Block(2, 2, 4, 4));
}

TEST(GdiplusState, RestoresTransformClipAndSmoothingLastInFirstOut) {
    MemorySurface s(12, 12);
    {
        TestGraphics g(s);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        GraphicsState outer = 0, inner = 0;
        ASSERT_EQ(GdipSaveGraphics(g, &outer), Ok);
        GdipScaleWorldTransform(g, 2, 2);
        GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
        GdipSetClipRect(g, 0, 0, 2, 2, CombineModeIntersect);  // device pixels 0..3

        ASSERT_EQ(GdipSaveGraphics(g, &inner), Ok);
        // The inner level changes the transform, smoothing and clip together, so that each one
        // left unrestored shows in a check below.
        GdipTranslateWorldTransform(g, 1, 1);
        GdipSetSmoothingMode(g, SmoothingModeNone);
        GdipResetClip(g);
        ASSERT_EQ(GdipRestoreGraphics(g, inner), Ok);

        // A translation left behind would show as an offset of (2, 2).
        EXPECT_EQ(Elements(g), (std::vector<float>{2, 0, 0, 2, 0, 0}));
        // Starts at a value other than the expected one, so a getter that writes nothing fails the
        // check.
        SmoothingMode mode = SmoothingModeDefault;
        GdipGetSmoothingMode(g, &mode);
        EXPECT_EQ(mode, SmoothingModeAntiAlias);
        // At scale 2 this covers all 12 by 12 pixels, so the clip alone limits it to the corner.
        FillWhite(g, 0, 0, 6, 6);  // clipped back to the 4 by 4 corner

        ASSERT_EQ(GdipRestoreGraphics(g, outer), Ok);
        EXPECT_EQ(Elements(g), (std::vector<float>{1, 0, 0, 1, 0, 0}));
        GdipGetSmoothingMode(g, &mode);
        EXPECT_NE(mode, SmoothingModeAntiAlias);
        // If the scale of 2 were still set, this would start at (20, 20), outside the surface.
        FillWhite(g, 10, 10, 2, 2);  // no clip any more

        // Both states are gone: the inner one went with the outer.
        EXPECT_EQ(GdipRestoreGraphics(g, inner), InvalidParameter);
        EXPECT_EQ(GdipRestoreGraphics(g, outer), InvalidParameter);
    }
    std::set<std::pair<int, int>> expected = Block(0, 0, 4, 4);
    const std::set<std::pair<int, int>> corner = Block(10, 10, 12, 12);
    expected.insert(corner.begin(), corner.end());
    EXPECT_EQ(WhitePixels(s), expected);
}

// A 16 by 16 square with an 8 by 8 square inside it, both drawn the same way round.
GpPath* NestedSquares(GpFillMode mode) {
    // The caller owns the returned path and must delete it.
    GpPath* path = nullptr;
    GdipCreatePath(mode, &path);
    // Both rectangles run in the same direction, so a point in the inner one is enclosed twice: an
    // even count, outside under alternate, but a nonzero winding, inside under winding.
    GdipAddPathRectangle(path, 0, 0, 16, 16);
    GdipAddPathRectangle(path, 4, 4, 8, 8);
    return path;
}

TEST(GdiplusClip, IntersectsInThePathsFillMode) {
    struct Case {
        const char* name;
        GpFillMode mode;
        bool clipLeftHalfFirst;
        std::set<std::pair<int, int>> white;
    };
    std::set<std::pair<int, int>> ring = Block(0, 0, 16, 16);
    // The ring has 256 - 64 = 192 pixels, and its left half has 96.
    for (const auto& p : Block(4, 4, 12, 12)) ring.erase(p);
    std::set<std::pair<int, int>> leftRing;
    for (const auto& p : ring)
        if (p.first < 8) leftRing.insert(p);
    const Case cases[] = {
        {"alternate: the inner square is a hole", FillModeAlternate, false, ring},
        {"winding: the inner square is inside", FillModeWinding, false, Block(0, 0, 16, 16)},
        {"intersected with an earlier clip", FillModeAlternate, true, leftRing},
    };
    for (const Case& c : cases) {
        MemorySurface s(16, 16);
        {
            TestGraphics g(s);
            GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
            // Set before the path clip, which must narrow it: replacing it instead would leave the
            // whole ring white.
            if (c.clipLeftHalfFirst) GdipSetClipRect(g, 0, 0, 8, 16, CombineModeReplace);
            GpPath* path = NestedSquares(c.mode);
            EXPECT_EQ(GdipSetClipPath(g, path, CombineModeIntersect), Ok);
            GdipDeletePath(path);  // the clip keeps its own copy
            FillWhite(g, 0, 0, 16, 16);
        }
        EXPECT_EQ(WhitePixels(s), c.white) << c.name;
    }
}

TEST(GdiplusClip, CurvedClipHasHardEdgesEvenUnderAntiAliasing) {
    MemorySurface s(24, 24);
    {
        TestGraphics g(s);
        // Smoothing is turned on so that a clip which followed it would leave blended pixels along
        // the curve.
        GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        GpPath* path = nullptr;
        GdipCreatePath(FillModeAlternate, &path);
        GdipAddPathEllipse(path, 2, 2, 20, 20);
        GdipSetClipPath(g, path, CombineModeIntersect);
        GdipDeletePath(path);
        FillWhite(g, 0, 0, 24, 24);
    }
    const PresentedFrame& f = s.Read();
    // Collecting the distinct values catches a blended pixel anywhere on the surface, since it
    // would add a third value.
    const std::set<uint32_t> values(f.pixels.begin(), f.pixels.end());
    EXPECT_EQ(values, (std::set<uint32_t>{kOpaqueBlack, kWhitePixel}));
    EXPECT_EQ(s.At(12, 12), kWhitePixel);
    // This pixel is inside the ellipse's bounding box but outside the curve: its centre is about
    // 12 from the middle, and the radius is 10. A clip to the box would pass the check on values
    // and fail here.
    EXPECT_EQ(s.At(3, 3), kOpaqueBlack);
}

TEST(GdiplusClip, TakesTheDcMappingAndClipAtCreation) {
    MemorySurface s(8, 8);
    // Excluded while the DC's units are still pixels. After the mapping below, the same numbers
    // would mean device 4 to 8.
    ExcludeClipRect(s.dc, 2, 2, 4, 4);
    // The mode comes before the extents, because GDI ignores extents set under MM_TEXT. They make
    // one unit 8 / 4 = 2 pixels.
    SetMapMode(s.dc, MM_ANISOTROPIC);
    SetWindowExtEx(s.dc, 4, 4, nullptr);
    SetViewportExtEx(s.dc, 8, 8, nullptr);
    {
        TestGraphics g(s);
        SetMapMode(s.dc, MM_TEXT);  // later changes to the DC do not reach the graphics
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        // Three units at 2 pixels each. Had the graphics followed the DC back to MM_TEXT, the fill
        // would be 3 by 3 pixels.
        FillWhite(g, 0, 0, 3, 3);  // device 0..6
    }
    std::set<std::pair<int, int>> expected = Block(0, 0, 6, 6);
    for (const auto& p : Block(2, 2, 4, 4)) expected.erase(p);
    EXPECT_EQ(WhitePixels(s), expected);
}

TEST(GdiplusStatus, MissingObjectsFailWithoutDrawing) {
    MemorySurface s(8, 8);
    {
        TestGraphics g(s);
        GpSolidFill* brush = nullptr;
        GpPen* pen = nullptr;
        GpPath* path = nullptr;
        // Real objects, so that a call using one of them fails because of its other, null
        // argument.
        GdipCreateSolidFill(kWhite, &brush);
        GdipCreatePen1(kWhite, 2, UnitWorld, &pen);
        GdipCreatePath(FillModeAlternate, &path);
        GdipAddPathRectangle(path, 0, 0, 8, 8);
        const GpPointF points[] = {{0, 0}, {8, 8}, {0, 8}};
        // The calls run as the array is built, in the order listed, so the index in a failure
        // message counts from 0 at the first entry.
        const GpStatus statuses[] = {
            GdipFillRectangle(g, nullptr, 0, 0, 8, 8),
            GdipFillEllipse(g, nullptr, 0, 0, 8, 8),
            GdipFillPath(g, nullptr, path),
            GdipFillPath(g, brush, nullptr),
            GdipFillPolygon(g, nullptr, points, 3, FillModeAlternate),
            GdipDrawPath(g, nullptr, path),
            GdipDrawPath(g, pen, nullptr),
            GdipDrawLine(g, nullptr, 0, 0, 8, 8),
            GdipDrawLines(g, nullptr, points, 3),
            GdipDrawBezier(g, nullptr, 0, 0, 1, 1, 2, 2, 8, 8),
            GdipDrawImageRectRect(g, nullptr, 0, 0, 8, 8, 0, 0, 1, 1, UnitPixel, nullptr, nullptr, nullptr),
            GdipDrawImageRect(g, nullptr, 0, 0, 8, 8),
            GdipSetClipPath(g, nullptr, CombineModeIntersect),
            GdipFillRectangle(nullptr, brush, 0, 0, 8, 8),
            GdipDrawPath(nullptr, pen, path),
            GdipScaleWorldTransform(nullptr, 2, 2),
            GdipSaveGraphics(nullptr, nullptr),
            GdipCreateFromHDC(nullptr, nullptr),
            GdipDeleteBrush(nullptr),
            GdipDeletePen(nullptr),
            GdipDeletePath(nullptr),
            GdipDisposeImage(nullptr),
        };
        for (size_t i = 0; i < std::size(statuses); ++i) EXPECT_EQ(statuses[i], InvalidParameter) << "call " << i;
        GdipDeleteBrush(brush);
        GdipDeletePen(pen);
        GdipDeletePath(path);
    }
    const PresentedFrame& f = s.Read();
    // ASSERT stops at the first changed pixel instead of reporting up to 64 of them.
    for (uint32_t p : f.pixels) ASSERT_EQ(p, kOpaqueBlack);
}

}  // namespace
