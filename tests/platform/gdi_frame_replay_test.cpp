// A frame is recorded and replayed strip by strip, GDI's copies, rectangles and
// text with it, and strips whose drawing has not changed keep their pixels.
// These cases check that the pictures are what drawing at once would give.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_test_support.h"

namespace {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FillWithGdiplus(MemorySurface& s, ARGB colour, float x, float y, float w, float h) {
    TestGraphics g(s);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(colour, &brush);
    EXPECT_EQ(GdipFillRectangle(g, brush, x, y, w, h), Ok);
    GdipDeleteBrush(brush);
}

// A copy waits for the destination's next replay, yet copies the source as it
// was when asked, even when the source is drawn over before that.
TEST(GdiFrameReplay, ACopyShowsTheSourceAsItWasWhenCopied) {
    MemorySurface source(64, 64), target(64, 64);
    Fill(source.dc, {0, 0, 64, 64}, RGB(200, 0, 0));
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 64, 64, source.dc, 0, 0, SRCCOPY));
    FillWithGdiplus(target, 0xFF00FF00, 0, 0, 16, 16);  // drawn over the copy, in order
    Fill(source.dc, {0, 0, 64, 64}, RGB(0, 0, 200));
    FillWithGdiplus(source, 0xFFFFFFFF, 0, 0, 8, 8);
    EXPECT_EQ(target.At(4, 4), 0xFF00FF00u);
    EXPECT_EQ(target.At(40, 40), 0xFFC80000u);
    EXPECT_EQ(source.At(40, 40), 0xFF0000C8u);
    EXPECT_EQ(source.At(4, 4), 0xFFFFFFFFu);
}

// One frame: the whole surface painted opaque, a square that moves, a
// translucent band that does not, and a line of text.
void DrawFrame(MemorySurface& s, float squareX) {
    Fill(s.dc, {0, 0, 320, 480}, RGB(20, 30, 40));
    FillWithGdiplus(s, 0xFFE0A020, squareX, 20, 30, 30);
    FillWithGdiplus(s, 0x80FFFFFF, 0, 400, 320, 40);
    HFONT font = CreateFontW(-20, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, L"Segoe UI");
    HGDIOBJ previous = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(240, 230, 200));
    TextOutW(s.dc, 10, 300, L"KAMPFZEIT", 9);
    SelectObject(s.dc, previous);
    DeleteObject(font);
}

TEST(GdiFrameReplay, FramesDrawnInTurnMatchEachFrameDrawnAlone) {
    MemorySurface reused(320, 480);
    for (float x : {10.0f, 10.0f, 200.0f, 120.0f}) {
        DrawFrame(reused, x);
        const std::vector<uint32_t> drawn = reused.Read().pixels;
        MemorySurface fresh(320, 480);
        DrawFrame(fresh, x);
        EXPECT_EQ(drawn, fresh.Read().pixels) << "square at " << x;
    }
}

// Nothing paints these rows over whole, so what was there shows through: the
// same translucent drawing replayed again must build up, not be skipped.
TEST(GdiFrameReplay, DrawingOverWhatWasThereIsReplayedEvenWhenUnchanged) {
    MemorySurface s(64, 480);
    FillWithGdiplus(s, 0x80FFFFFF, 0, 0, 64, 480);
    const int first = Red(s.At(10, 10));
    FillWithGdiplus(s, 0x80FFFFFF, 0, 0, 64, 480);
    const int second = Red(s.At(10, 10));
    EXPECT_NEAR(first, 128, 1);
    EXPECT_NEAR(second, 192, 1);
}

}  // namespace
