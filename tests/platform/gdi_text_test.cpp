// GDI text: the reference point of TA_TOP and TA_CENTER, measured extents,
// weights, colour and the DC's mapping.
#include <cmath>

#include "gdi_test_support.h"
#include "platform/text/ui_font.h"

namespace {

constexpr int kHeight = 20;  // character height in logical units

HFONT MakeFont(int weight, int height = kHeight) {
    // A negative height asks for the character height, not the cell height, so per-em metrics can
    // be multiplied by the same number.
    return CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

// The bounding box of every pixel that is not black, and how much ink there is.
struct Ink {
    // The start values lie outside every surface, so the first lit pixel sets all four sides.
    // Without ink the box stays inverted, with right at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    long total = 0;
};

Ink InkOf(MemorySurface& s) {
    Ink ink;
    const PresentedFrame& f = s.Read();
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const uint32_t p = f.pixels[static_cast<size_t>(y) * f.width + x];
            if (p == kOpaqueBlack) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            // For white text the green channel stands for coverage: a full pixel adds 255, a faint
            // edge pixel little.
            ink.total += Green(p);
        }
    return ink;
}

// Draws white text with the given alignment and returns its ink.
Ink Draw(MemorySurface& s, UINT align, int x, int y, const wchar_t* text, int weight = FW_MEDIUM) {
    HFONT font = MakeFont(weight);
    HGDIOBJ old = SelectObject(s.dc, font);
    // The default opaque mode would fill the text's background, which InkOf would count as ink.
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(255, 255, 255));
    SetTextAlign(s.dc, align);
    EXPECT_EQ(TextOutW(s.dc, x, y, text, static_cast<int>(std::wcslen(text))), TRUE);
    // The font must leave the DC before it is deleted.
    SelectObject(s.dc, old);
    DeleteObject(font);
    // InkOf reads the whole surface, so each call needs a surface with nothing else on it.
    return InkOf(s);
}

// The metric is a fraction of the character height: 0.95 at height 20 would give 19 units. It is
// taken for the medium weight, Draw's default.
int Ascent(int height) { return static_cast<int>(std::lround(UiFontCellMetrics(FW_MEDIUM).ascent * height)); }

TEST(GdiText, TaTopPutsTheBaselineOneAscentBelowTheReferencePoint) {
    ASSERT_GT(UiFontCellMetrics(FW_MEDIUM).ascent, 0.9);  // the embedded font loaded
    MemorySurface s(120, 60);
    const Ink ink = Draw(s, TA_LEFT | TA_TOP, 10, 7, L"HEH");
    const int baseline = 7 + Ascent(kHeight);
    EXPECT_NEAR(ink.bottom, baseline - 1, 1);      // capitals stand on the baseline
    EXPECT_GT(ink.top, 7 + 1);                     // the cell's top leaves room for accents
    // 0.714 * 20 is 14.28, so the capitals should start about 14 rows above the baseline.
    EXPECT_NEAR(ink.top, baseline - 0.714 * kHeight, 1.5);  // cap height of the font
    EXPECT_NEAR(ink.left, 10, 3);
}

TEST(GdiText, TaCenterCentresTheTextOnTheReferencePoint) {
    for (const wchar_t* text : {L"HOH", L"DUELL BEGINNEN", L"I"}) {
        MemorySurface s(300, 40);
        const Ink ink = Draw(s, TA_CENTER | TA_TOP, 150, 5, text);
        // Because right is inclusive, one is added: a box from 140 to 159 has its centre at 150.
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 150, 1.5) << static_cast<int>(std::wcslen(text));
    }
}

TEST(GdiText, ExtentMeasuresAdvanceAndCell) {
    MemorySurface s(10, 10);
    HFONT font = MakeFont(FW_MEDIUM);
    HGDIOBJ original = SelectObject(s.dc, font);
    SIZE one{}, four{}, empty{};
    EXPECT_EQ(GetTextExtentPoint32W(s.dc, L"H", 1, &one), TRUE);
    EXPECT_EQ(GetTextExtentPoint32W(s.dc, L"HHHH", 4, &four), TRUE);
    EXPECT_EQ(GetTextExtentPoint32W(s.dc, L"", 0, &empty), TRUE);
    const UiFontCell cell = UiFontCellMetrics(FW_MEDIUM);
    // Ascent and descent are rounded separately: 18.6 and 4.6 would give 19 + 5 = 24, though their
    // sum rounds to 23.
    EXPECT_EQ(one.cy, std::lround(cell.ascent * kHeight) + std::lround(cell.descent * kHeight));
    // Rounding one advance can be off by half a unit, which four letters turn into 2.
    EXPECT_NEAR(four.cx, 4 * one.cx, 2);
    EXPECT_GT(one.cx, kHeight / 2);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(GetTextExtentPoint32W(s.dc, nullptr, 3, &one), FALSE);
    SelectObject(s.dc, GetStockObject(DC_BRUSH));  // a brush does not replace the font
    HFONT bold = MakeFont(FW_BOLD);
    // SelectObject returns the object of the same kind that it replaces, so getting `font` back
    // shows the brush left it selected.
    EXPECT_EQ(SelectObject(s.dc, bold), font);
    SelectObject(s.dc, original);
    DeleteObject(bold);
    DeleteObject(font);
}

TEST(GdiText, FollowsTheAnisotropicMapping) {
    MemorySurface plain(200, 80), scaled(200, 80);
    const Ink small = Draw(plain, TA_LEFT | TA_TOP, 5, 3, L"EH");
    // The mode comes first because the extents have no effect in the default MM_TEXT mode.
    SetMapMode(scaled.dc, MM_ANISOTROPIC);
    // 100 by 40 units onto 200 by 80 pixels makes each unit two pixels, so (5, 3) lands on (10,
    // 6).
    SetWindowExtEx(scaled.dc, 100, 40, nullptr);
    SetViewportExtEx(scaled.dc, 200, 80, nullptr);
    const Ink large = Draw(scaled, TA_LEFT | TA_TOP, 5, 3, L"EH");
    EXPECT_NEAR(large.bottom + 1 - large.top, 2 * (small.bottom + 1 - small.top), 2);
    EXPECT_NEAR(large.right + 1 - large.left, 2 * (small.right + 1 - small.left), 2);
    EXPECT_NEAR(large.top, 2 * small.top, 2);
}

TEST(GdiText, BoldCutCarriesMoreInkAndColourIsBgr) {
    MemorySurface medium(200, 40), bold(200, 40), coloured(200, 40);
    EXPECT_GT(Draw(bold, TA_LEFT, 2, 2, L"KAMPFZEIT", FW_BOLD).total,
              Draw(medium, TA_LEFT, 2, 2, L"KAMPFZEIT", FW_MEDIUM).total * 11 / 10);

    HFONT font = MakeFont(FW_BOLD, 30);
    HGDIOBJ original = SelectObject(coloured.dc, font);
    SetBkMode(coloured.dc, TRANSPARENT);
    SetTextColor(coloured.dc, RGB(200, 150, 50));
    TextOutW(coloured.dc, 2, 0, L"I", 1);  // the stem is solid colour in its middle
    uint32_t strongest = 0;
    // Edge pixels are blended with black and so are darker; the largest channel sum belongs to a
    // fully covered pixel.
    for (uint32_t p : coloured.Read().pixels)
        if (Red(p) + Green(p) + Blue(p) > Red(strongest) + Green(strongest) + Blue(strongest)) strongest = p;
    // Three different values reveal a swapped order: COLORREF keeps red in its lowest byte, the
    // surface's pixels keep blue there.
    EXPECT_EQ(Red(strongest), 200);
    EXPECT_EQ(Green(strongest), 150);
    EXPECT_EQ(Blue(strongest), 50);
    EXPECT_EQ(TextOutW(coloured.dc, 0, 0, nullptr, 2), FALSE);
    EXPECT_EQ(TextOutW(coloured.dc, 0, 0, L"", 0), TRUE);
    SelectObject(coloured.dc, original);
    DeleteObject(font);
}

}  // namespace
