// GDI device contexts: SelectObject bookkeeping, SaveDC/RestoreDC, mapping,
// FillRect, ExcludeClipRect, BitBlt, StretchBlt and LoadBitmapW.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_test_support.h"
#include "platform/res.h"

namespace {

// Packs a colour the way Read() returns pixels, 0xAARRGGBB with alpha 0xFF. COLORREF holds red in
// the low byte instead, so Pixel(10, 20, 30) is 0xFF0A141E where RGB(10, 20, 30) is 0x001E140A.
// Nothing is masked: each component must lie in 0..255.
uint32_t Pixel(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// The rectangle is in logical units with right and bottom exclusive, so the DC's mapping and clip
// both apply. The brush colour stays set on the DC afterwards.
void Fill(HDC dc, RECT r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))), 1);
}

TEST(GdiSelectObject, ReturnsThePreviousObjectAndKeepsABitmapInOneDc) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(a);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 4, 4);
    HBITMAP other = CreateCompatibleBitmap(a, 4, 4);

    // Kept so that `other` can be selected out again at the end; a bitmap still in a DC cannot be
    // deleted.
    HGDIOBJ original = SelectObject(a, bitmap);
    ASSERT_NE(original, nullptr);  // the bitmap every memory DC starts with
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);  // already in a
    EXPECT_EQ(DeleteObject(bitmap), FALSE);       // still selected
    EXPECT_EQ(SelectObject(a, other), bitmap);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);  // free again

    // Fonts are tracked apart from bitmaps: selecting one returns the previous font and leaves the
    // bitmap in place.
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    HGDIOBJ defaultFont = SelectObject(a, font);
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_EQ(SelectObject(a, defaultFont), font);

    EXPECT_EQ(DeleteDC(b), TRUE);  // deselects: the bitmap may go now
    EXPECT_EQ(DeleteObject(bitmap), TRUE);
    EXPECT_EQ(DeleteObject(bitmap), FALSE);  // a stale handle is refused, not touched
    // Takes `other` out of the DC, which is what lets it be deleted below.
    EXPECT_EQ(SelectObject(a, original), other);
    EXPECT_EQ(DeleteDC(a), TRUE);
    EXPECT_EQ(DeleteObject(other), TRUE);
    EXPECT_EQ(DeleteObject(font), TRUE);
    EXPECT_EQ(DeleteDC(a), FALSE);
}

// SaveDC returns the depth it has reached. A positive argument to RestoreDC names a level and a
// negative one counts back from the top; either way the level restored and those above it are
// gone. The setters return the previous value, so here they serve as getters, though each also
// changes the state.
TEST(GdiSaveDc, RestoresNestedStatesByLevelOrRelatively) {
    MemorySurface s(4, 4);
    EXPECT_EQ(SaveDC(s.dc), 1);
    SetTextColor(s.dc, RGB(1, 2, 3));
    SetMapMode(s.dc, MM_ANISOTROPIC);
    EXPECT_EQ(SaveDC(s.dc), 2);
    SetTextColor(s.dc, RGB(4, 5, 6));
    EXPECT_EQ(SaveDC(s.dc), 3);

    EXPECT_EQ(RestoreDC(s.dc, -1), TRUE);  // back to level 3's state
    EXPECT_EQ(SetTextColor(s.dc, RGB(9, 9, 9)), RGB(4, 5, 6));
    // Skips the (9, 9, 9) just set and returns to what the second SaveDC stored: colour (1, 2, 3)
    // and MM_ANISOTROPIC. Only level 1 is left, so asking for level 2 again fails.
    EXPECT_EQ(RestoreDC(s.dc, 2), TRUE);
    EXPECT_EQ(SetTextColor(s.dc, RGB(9, 9, 9)), RGB(1, 2, 3));
    EXPECT_EQ(SetMapMode(s.dc, MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(RestoreDC(s.dc, 2), FALSE);  // went with the restore
    EXPECT_EQ(RestoreDC(s.dc, 0), FALSE);
    EXPECT_EQ(RestoreDC(s.dc, -1), TRUE);
    // Level 1 was saved before the mode was touched, so the default MM_TEXT is back. The stack is
    // now empty and a further restore fails.
    EXPECT_EQ(SetMapMode(s.dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(RestoreDC(s.dc, -1), FALSE);
}

TEST(GdiSaveDc, ASavedStateKeepsItsBitmapAlive) {
    MemorySurface s(4, 4);
    Fill(s.dc, {0, 0, 4, 4}, RGB(10, 20, 30));
    const int saved = SaveDC(s.dc);
    HBITMAP other = CreateCompatibleBitmap(s.dc, 2, 2);
    EXPECT_EQ(SelectObject(s.dc, other), s.bitmap);
    EXPECT_EQ(DeleteObject(s.bitmap), FALSE);  // the saved state still holds it
    EXPECT_EQ(RestoreDC(s.dc, saved), TRUE);
    // Read through the DC, so it shows that the restore selected the first bitmap again with its
    // pixels intact. That also takes `other` out of the DC, and it can be deleted.
    EXPECT_EQ(s.At(3, 3), Pixel(10, 20, 30));
    EXPECT_EQ(DeleteObject(other), TRUE);
}

TEST(GdiFillRect, UsesTheDcBrushColourAndStockBlack) {
    MemorySurface s(8, 8);
    Fill(s.dc, {1, 2, 5, 6}, RGB(10, 20, 30));  // COLORREF is 0x00BBGGRR
    const RECT inner{2, 3, 3, 4};
    EXPECT_EQ(FillRect(s.dc, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Right and bottom edges are exclusive: columns 1..4 and rows 2..5 are painted, and
            // the black rectangle covers the single pixel (2, 3).
            const bool inRect = x >= 1 && x < 5 && y >= 2 && y < 6 && !(x == 2 && y == 3);
            EXPECT_EQ(s.At(x, y), inRect ? Pixel(10, 20, 30) : kOpaqueBlack) << x << "," << y;
        }
}

TEST(GdiMapping, AnisotropicMapsTheLogicalFrameOntoTheBuffer) {
    struct Case {
        int width, height;
        int firstRow, endRow;  // rows of logical 71..474
    };
    // Edges round to the nearest device row. At 720 rows the scale is 4/3: 71 becomes 94.67, so
    // 95, and 474 becomes 632. At 999 rows it is 1.85: 131.35 gives 131 and 876.9 gives 877.
    const Case cases[] = {{96, 54, 7, 47}, {1280, 720, 95, 632}, {1777, 999, 131, 877}};
    for (const Case& c : cases) {
        MemorySurface s(c.width, c.height);
        SetMapMode(s.dc, MM_ANISOTROPIC);
        SetWindowExtEx(s.dc, 960, 540, nullptr);
        SetViewportExtEx(s.dc, c.width, c.height, nullptr);
        Fill(s.dc, {0, 71, 960, 474}, RGB(255, 255, 255));
        // The rows on both sides of each edge are checked, so an edge one row off fails.
        EXPECT_EQ(s.At(0, c.firstRow - 1), kOpaqueBlack) << c.width;
        EXPECT_EQ(s.At(0, c.firstRow), Pixel(255, 255, 255)) << c.width;
        EXPECT_EQ(s.At(c.width - 1, c.endRow - 1), Pixel(255, 255, 255)) << c.width;
        EXPECT_EQ(s.At(c.width - 1, c.endRow), kOpaqueBlack) << c.width;
    }
}

TEST(GdiMapping, ExtentsCountOnlyInAnisotropicMode) {
    MemorySurface s(8, 8);
    SetWindowExtEx(s.dc, 1, 1, nullptr);
    SetViewportExtEx(s.dc, 4, 4, nullptr);  // ignored in MM_TEXT
    Fill(s.dc, {0, 0, 1, 1}, RGB(255, 255, 255));
    EXPECT_EQ(s.At(1, 1), kOpaqueBlack);
    SetMapMode(s.dc, MM_ANISOTROPIC);
    // The extents are given again because the earlier calls were made in MM_TEXT. One logical unit
    // now spans 4 pixels, making (3, 3) the last pixel of the square.
    SetWindowExtEx(s.dc, 1, 1, nullptr);
    SetViewportExtEx(s.dc, 4, 4, nullptr);
    Fill(s.dc, {0, 0, 1, 1}, RGB(255, 255, 255));
    EXPECT_EQ(s.At(3, 3), Pixel(255, 255, 255));
}

TEST(GdiClip, ExcludedRectangleIsLeftAloneAndRestoredWithTheState) {
    MemorySurface s(12, 12);
    SetMapMode(s.dc, MM_ANISOTROPIC);
    SetWindowExtEx(s.dc, 6, 6, nullptr);
    SetViewportExtEx(s.dc, 12, 12, nullptr);
    // Saved after the mapping is set and before the clip changes: the restore lifts the exclusion
    // but keeps the factor of 2, so the last fill still covers all 12 by 12 pixels.
    const int saved = SaveDC(s.dc);
    EXPECT_EQ(ExcludeClipRect(s.dc, 1, 1, 3, 2), COMPLEXREGION);  // device 2..6 by 2..4
    Fill(s.dc, {0, 0, 6, 6}, RGB(255, 255, 255));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool excluded = x >= 2 && x < 6 && y >= 2 && y < 4;
            EXPECT_EQ(s.At(x, y), excluded ? kOpaqueBlack : Pixel(255, 255, 255)) << x << "," << y;
        }
    RestoreDC(s.dc, saved);
    Fill(s.dc, {0, 0, 6, 6}, RGB(255, 0, 0));
    EXPECT_EQ(s.At(3, 3), Pixel(255, 0, 0));
}

TEST(GdiBitBlt, CopiesPixelsWithinTheDestinationClip) {
    MemorySurface from(8, 8), to(8, 8);
    Fill(from.dc, {0, 0, 8, 8}, RGB(0, 0, 255));
    Fill(from.dc, {2, 2, 4, 4}, RGB(0, 255, 0));
    // The copy moves pixels by 2 each way, so the green square lands on 4..5. Without the
    // exclusion (5, 5) would be green.
    ExcludeClipRect(to.dc, 5, 5, 6, 6);
    EXPECT_EQ(BitBlt(to.dc, 3, 3, 4, 4, from.dc, 1, 1, SRCCOPY), TRUE);
    EXPECT_EQ(to.At(2, 2), kOpaqueBlack);
    EXPECT_EQ(to.At(3, 3), Pixel(0, 0, 255));   // source (1, 1)
    EXPECT_EQ(to.At(4, 4), Pixel(0, 255, 0));   // source (2, 2)
    EXPECT_EQ(to.At(5, 5), kOpaqueBlack);       // excluded
    EXPECT_EQ(to.At(6, 6), Pixel(0, 0, 255));
    EXPECT_EQ(to.At(7, 7), kOpaqueBlack);
    EXPECT_EQ(BitBlt(to.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), FALSE);
}

// One row of red values as a source, for the stretch cases.
struct RedSource {
    MemorySurface surface;
    // The first row sets the width, so `rows` must not be empty and its rows should be equally
    // long. Each value becomes a fill of one pixel.
    RedSource(const std::vector<std::vector<int>>& rows)
        : surface(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())) {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                const LONG l = static_cast<LONG>(x), t = static_cast<LONG>(y);
                Fill(surface.dc, {l, t, l + 1, t + 1}, RGB(rows[y][x], 0, 0));
            }
    }
};

TEST(GdiStretchBlt, HalftoneAveragesWhenShrinkingAndInterpolatesWhenGrowing) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> source;
        int width, height;
        int mode;
        std::vector<int> firstRow;
    };
    // Worked by hand: (10 + 30 + 50 + 70) / 4 = 40 and (200 + 100 + 0 + 0) / 4 = 75. Growing 2
    // pixels to 4 puts the destination centres at source positions -0.25, 0.25, 0.75 and 1.25; the
    // outer two are clamped to the ends, giving 0, 50, 150, 200.
    const Case cases[] = {
        {"2x smaller averages 2 by 2", {{10, 30, 200, 100}, {50, 70, 0, 0}}, 2, 1, HALFTONE, {40, 75}},
        {"3x smaller averages 3", {{30, 60, 90, 0, 0, 3}}, 2, 1, HALFTONE, {60, 1}},
        {"2x larger is bilinear", {{0, 200}}, 4, 1, HALFTONE, {0, 50, 150, 200}},
        {"other modes take the nearest pixel", {{10, 30, 200, 100}}, 2, 1, COLORONCOLOR, {30, 100}},
    };
    for (const Case& c : cases) {
        RedSource source(c.source);
        MemorySurface to(c.width, c.height);
        EXPECT_NE(SetStretchBltMode(to.dc, c.mode), 0);
        // Win32 expects the brush origin to be set again once HALFTONE has been chosen.
        SetBrushOrgEx(to.dc, 0, 0, nullptr);
        const int sw = static_cast<int>(c.source[0].size()), sh = static_cast<int>(c.source.size());
        EXPECT_EQ(StretchBlt(to.dc, 0, 0, c.width, c.height, source.surface.dc, 0, 0, sw, sh, SRCCOPY), TRUE);
        for (int x = 0; x < c.width; ++x) EXPECT_EQ(Red(to.At(x, 0)), c.firstRow[static_cast<size_t>(x)]) << c.name;
    }
}

// Tall pictures are stretched in bands of rows and chunks of a band: each
// destination row must still be the area average (shrinking) or the bilinear
// blend (growing) of the source rows under it. The source's rows differ, its
// columns do not.
TEST(GdiStretchBlt, HalftoneRowsAcrossBandsAndChunksAreTheSourceRowsUnderThem) {
    const int sourceHeight = 211;
    // 251 is prime, so all 211 rows get different levels, and neighbours differ by 37 or 214: a
    // row taken from the wrong place shows.
    auto level = [](int y) { return (y * 37) % 251; };
    MemorySurface source(3, sourceHeight);
    for (int y = 0; y < sourceHeight; ++y) Fill(source.dc, {0, y, 3, y + 1}, RGB(level(y), 0, 0));
    // One height shrinks (about 3.15 source rows to each destination row), the other grows (about
    // 0.30).
    for (int height : {67, 700}) {
        MemorySurface to(2, height);
        SetStretchBltMode(to.dc, HALFTONE);
        ASSERT_EQ(StretchBlt(to.dc, 0, 0, 2, height, source.dc, 0, 0, 3, sourceHeight, SRCCOPY), TRUE);
        const double ratio = static_cast<double>(sourceHeight) / height;
        for (int y = 0; y < height; ++y) {
            double expected = 0;
            if (height < sourceHeight) {
                const double top = y * ratio, bottom = (y + 1) * ratio;
                // Each source row counts by the share of it inside [top, bottom). For row 0 of 67
                // that is rows 0 to 2 whole and 0.149 of row 3: (0 + 37 + 74 + 0.149 * 111) /
                // 3.149, about 40.5. The bound on `j` keeps rounding in `bottom` from adding a row
                // past the end.
                for (int j = static_cast<int>(top); j < std::min(sourceHeight, static_cast<int>(std::ceil(bottom))); ++j)
                    expected += level(j) * (std::min(bottom, j + 1.0) - std::max(top, static_cast<double>(j)));
                expected /= ratio;
            } else {
                // Pixel centres are matched, then clamped to the first and last source rows. Row 2
                // of 700 falls at 0.254, giving 37 * 0.254, about 9.4. At the lower clamp `f` is
                // 0, so no row after the last is blended in.
                const double centre = std::clamp((y + 0.5) * ratio - 0.5, 0.0, sourceHeight - 1.0);
                const int a = static_cast<int>(centre);
                const double f = centre - a;
                expected = level(a) * (1 - f) + (f > 0 ? level(a + 1) * f : 0);
            }
            EXPECT_NEAR(Red(to.At(1, y)), expected, 1.0) << height << " rows, row " << y;
        }
    }
}

// A 3 by 2 BMP, 24 bits, with the given row order, with or without its file header.
std::vector<BYTE> Bmp(bool topDown, bool fileHeader) {
    const int width = 3, height = 2, stride = 12;  // 9 bytes padded to 12
    std::vector<BYTE> b;
    // BMP fields are little-endian, so the low byte goes first.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<BYTE>(v));
        b.push_back(static_cast<BYTE>(v >> 8));
    };
    // The file header takes 14 bytes: the signature, the total size (78 here), a reserved zero and
    // the offset of the pixels (54). Bitmap resources normally come without it.
    if (fileHeader) {
        b.push_back('B');
        b.push_back('M');
        u32(14 + 40 + stride * height);
        u32(0);
        u32(14 + 40);
    }
    u32(40);
    u32(width);
    // A negative height marks the rows as stored top first; a positive one means bottom first.
    u32(static_cast<uint32_t>(topDown ? -height : height));
    u16(1);
    u16(24);
    u32(0);
    u32(stride * height);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    const BYTE top[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};        // red, green, blue (stored B, G, R)
    const BYTE bottom[] = {255, 255, 255, 0, 0, 0, 10, 20, 30, 0, 0, 0};  // white, black, (30, 20, 10)
    // Stored order follows the sign of the height, so all variants describe the same picture.
    const BYTE* rows[] = {topDown ? top : bottom, topDown ? bottom : top};
    for (const BYTE* row : rows) b.insert(b.end(), row, row + stride);
    return b;
}

TEST(GdiLoadBitmap, ReadsTwentyFourBitBmpResourcesAndRefusesShortOnes) {
    constexpr int kId = 901;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (bool topDown : {false, true})
        for (bool header : {false, true}) {
            const std::vector<BYTE> bytes = Bmp(topDown, header);
            PlatformOverrideResource(RT_BITMAP(), kId, bytes.data(), static_cast<DWORD>(bytes.size()));
            HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(kId));
            ASSERT_NE(bitmap, nullptr) << topDown << header;
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bitmap);
            PresentedFrame f;
            ASSERT_TRUE(PlatformReadDcPixels(dc, &f));
            // Pixels come back top row first whatever the stored order, so one expectation serves
            // all four variants.
            EXPECT_EQ(f.pixels, (std::vector<uint32_t>{Pixel(255, 0, 0), Pixel(0, 255, 0), Pixel(0, 0, 255),
                                                       Pixel(255, 255, 255), kOpaqueBlack, Pixel(30, 20, 10)}))
                << topDown << header;
            // The bitmap has to leave the DC before it can be deleted.
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(bitmap);

            // Only the last padding byte is dropped. No visible pixel is lost, yet the load must
            // still fail.
            const std::vector<BYTE> shortened(bytes.begin(), bytes.end() - 1);
            PlatformOverrideResource(RT_BITMAP(), kId, shortened.data(), static_cast<DWORD>(shortened.size()));
            EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(kId)), nullptr);
        }
    // Overriding with no data makes the resource unloadable; clearing the overrides afterwards
    // keeps this from reaching other tests.
    PlatformOverrideResource(RT_BITMAP(), kId, nullptr, 0);
    EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(kId)), nullptr);
    PlatformClearResourceOverrides();
}

}  // namespace
