// The back buffer: the 16:9 picture rectangle, rebuilding once per size, keeping
// the old buffer when a rebuild fails.
#include <gtest/gtest.h>

#include <memory>

#include "app/back_buffer.h"
#include "shared/image_tables.h"
#include "platform/gdi.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "shared/resource_ids.h"

namespace {

TEST(PresentationRect, FitsTheLargestCentred16By9Picture) {
    struct Case {
        int clientWidth, clientHeight;
        RECT expected;
    };
    // Fractions of a pixel are dropped. A client 1000 wide gets a picture 1000 * 9 / 16 = 562
    // high, with (720 - 562) / 2 = 79 rows above it. At 1920 x 1000 the width is 1777, whose own
    // height is 999, hence the spare row.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   // no bars
        {1000, 720, {0, 79, 1000, 641}},  // bars above and below
        {1920, 1000, {71, 0, 1848, 999}}, // bars left and right, one row at the bottom
        {800, 900, {0, 225, 800, 675}},
        {1, 1, {0, 0, 1, 0}},             // too small for a picture
        {0, 0, {0, 0, 0, 0}},             // minimised
    };
    for (const Case& c : cases) {
        const RECT r = PresentationRect(c.clientWidth, c.clientHeight);
        EXPECT_EQ(r.left, c.expected.left) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.top, c.expected.top) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.right, c.expected.right) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.clientWidth << "x" << c.clientHeight;
    }
}

// Each test gets a fresh state holding only what ResizeBackBuffer is given to work from: the
// backdrop bitmap and a source DC. The draw and scaled-backdrop handles come from the calls under
// test.
class BackBufferTest : public ::testing::Test {
   protected:
    std::unique_ptr<GameState> g = std::make_unique<GameState>();
    void SetUp() override {
        BackBuffer& b = g->backBuffer;
        b.backdropBitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kResBackdrop));
        ASSERT_NE(b.backdropBitmap, nullptr);
        b.sourceDc = CreateCompatibleDC(nullptr);
        ASSERT_NE(b.sourceDc, nullptr);
    }
    void TearDown() override {
        BackBuffer& b = g->backBuffer;
        // The DCs go first, because GDI does not delete a bitmap that is still selected into one.
        // The null checks cover a set-up that stopped early and tests that built no buffer.
        for (HDC dc : {b.drawDc, b.backdropDc, b.sourceDc})
            if (dc) DeleteDC(dc);
        for (HBITMAP bitmap : {b.drawBitmap, b.backdropScaled, b.backdropBitmap})
            if (bitmap) DeleteObject(bitmap);
    }
};

TEST_F(BackBufferTest, RebuildsOnlyWhenTheSizeChanges) {
    BackBuffer& b = g->backBuffer;
    ASSERT_TRUE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 640, 360));
    // The handle serves as the sign of a rebuild: it must survive a call with the same size and
    // differ after a new one.
    const HDC first = b.drawDc;
    EXPECT_TRUE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 640, 360));
    EXPECT_EQ(b.drawDc, first) << "same size: nothing is rebuilt";
    ASSERT_TRUE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 320, 180));
    EXPECT_NE(b.drawDc, first);
    EXPECT_EQ(b.width, 320);
    EXPECT_EQ(b.height, 180);
}

TEST_F(BackBufferTest, AFailedRebuildKeepsTheOldBuffer) {
    BackBuffer& b = g->backBuffer;
    ASSERT_TRUE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 320, 180));
    const HDC drawDc = b.drawDc;
    const HBITMAP drawBitmap = b.drawBitmap, scaled = b.backdropScaled;
    // Two ways to fail: a width of zero, and a size of 40 billion pixels. After both, the handles
    // and the width must still be those of the 320 x 180 buffer.
    EXPECT_FALSE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 0, 180));
    EXPECT_FALSE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 200000, 200000)) << "a bitmap that large cannot be made";
    EXPECT_EQ(b.drawDc, drawDc);
    EXPECT_EQ(b.drawBitmap, drawBitmap);
    EXPECT_EQ(b.backdropScaled, scaled);
    EXPECT_EQ(b.width, 320);
}

TEST_F(BackBufferTest, TheBackdropIsStretchedIntoTheBuffer) {
    ASSERT_TRUE(ResizeBackBuffer(*g, g->backBuffer.sourceDc, 192, 108));
    PresentedFrame pixels;
    ASSERT_TRUE(PlatformReadDcPixels(g->backBuffer.backdropDc, &pixels));
    ASSERT_EQ(pixels.width, 192);
    ASSERT_EQ(pixels.height, 108);
    int lit = 0;
    // The mask drops the top byte, so an opaque black pixel does not count as lit. More than 10368
    // of the 20736 pixels must have some colour.
    for (uint32_t p : pixels.pixels) lit += (p & 0x00FFFFFF) != 0;
    EXPECT_GT(lit, 192 * 108 / 2) << "the backdrop picture, not an empty buffer";
}

}  // namespace
