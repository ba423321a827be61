// The window's DC: BeginPaint draws straight into the client pixels, EndPaint
// puts any GDI+ drawing still recorded on them and presents the window.
#include "gdi_test_support.h"
#include "win_test_fixture.h"

namespace {

class GdiWindowDc : public wintest::WindowTest {};

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

uint32_t PresentedAt(const PresentedFrame& f, int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; }

TEST_F(GdiWindowDc, PaintsTheClientAreaWithBarsAroundTheCopiedFrame) {
    MemorySurface frame(640, 360);
    SetDCBrushColor(frame.dc, RGB(0, 0, 255));
    const RECT all{0, 0, 640, 360};
    FillRect(frame.dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.right, wintest::kClientWidth);
    EXPECT_EQ(paint.rcPaint.bottom, wintest::kClientHeight);
    EXPECT_EQ(SelectObject(dc, frame.bitmap), nullptr);  // a window DC draws into the window only
    EXPECT_EQ(BitBlt(dc, 320, 180, 640, 360, frame.dc, 0, 0, SRCCOPY), TRUE);
    ExcludeClipRect(dc, 320, 180, 960, 540);
    EXPECT_EQ(FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);

    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    GpSolidFill* white = nullptr;
    GdipCreateSolidFill(0xFFFFFFFF, &white);
    GdipFillRectangle(g, white, 0, 170, 1280, 20);  // the DC's clip keeps it off the frame
    GdipDeleteBrush(white);
    EXPECT_EQ(EndPaint(window, &paint), TRUE);  // the graphics is still alive: its drawing shows anyway
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);       // and it draws nothing more into the window

    const PresentedFrame f = PlatformLastPresentedFrame();
    ASSERT_EQ(f.width, wintest::kClientWidth);
    EXPECT_EQ(PresentedAt(f, 319, 200), kOpaqueBlack);
    EXPECT_EQ(PresentedAt(f, 320, 200), kBlue);
    EXPECT_EQ(PresentedAt(f, 959, 539), kBlue);
    EXPECT_EQ(PresentedAt(f, 960, 539), kOpaqueBlack);
    EXPECT_EQ(PresentedAt(f, 5, 5), kOpaqueBlack);
    EXPECT_EQ(PresentedAt(f, 5, 175), kWhite);
    EXPECT_EQ(PresentedAt(f, 400, 185), kBlue);
}

TEST_F(GdiWindowDc, GetDcDrawsIntoTheWindowToo) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    SetDCBrushColor(dc, RGB(255, 255, 255));
    const RECT corner{0, 0, 8, 8};
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(PresentedAt(PlatformLastPresentedFrame(), 7, 7), kWhite);
    EXPECT_EQ(ReleaseDC(window, dc), 0);  // already released
}

}  // namespace
