// The closing renderers drawn through the real drawing layer onto a 1920 by
// 1080 canvas (one canvas unit per pixel). Their images are replaced by test
// sheets whose every cell is two flat colours (left half, right half) that name
// the sheet and the cell, so a probed pixel tells which cell was drawn, where,
// and whether it was mirrored.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/game_state.h"
#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "render/closing.h"
#include "sim/duel.h"

namespace {

// Builds colour-coded sheets once for the suite, lends them to a fresh GameState before each test,
// and runs one closing renderer per Draw call. The moment to be drawn is set in the state first,
// through the result clock or the cheer timer. Draw hands back the canvas as Pixels; tests probe
// it at points worked out by hand or with CellPoint and compare with CellColour, or use Count to
// look for blood, rope or any paint. Arena positions are doubled to get canvas pixels. A test that
// wants a picture gone empties its own slot, while the suite keeps the sheet.
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// Test sheet tags (the green channel tells them apart).
enum SheetTag : int {
    // The tags run from 1 to 13, which puts the green channel between 23 and 239. A tag of 14
    // would give 18 * 14 + 5 = 257 and spill into the red byte, so a further sheet needs a smaller
    // step in CellColour.
    DraggedTag = 1,
    FallenPlayerTag,
    FallenCpuTag,
    SweeperTag,
    HaulerTag,
    CheerTag,
    RunnerTag,
    WomanWalkTag,
    EmbraceTag,
    RavenTag,
    EyeTag,
    PortraitTag,
    HeadTag,
};

// Opaque colour of one half of a cell: red and blue name the cell (up to 160
// cells), green the sheet, blue's top bit the half.
uint32_t CellColour(int tag, int cell, bool rightHalf) {
    // Neighbouring cells are 3 apart in red, cells 80 apart differ by 40 in blue. Cell 16 of
    // FallenCpuTag (3) is red 58, green 59, blue 20 on its left half and blue 148 on its right.
    // Red is at least 10, so no cell can be mistaken for the cleared canvas.
    const uint32_t r = 10 + (cell % 80) * 3;
    const uint32_t gr = 18 * tag + 5;
    const uint32_t b = 20 + (cell / 80) * 40 + (rightHalf ? 128 : 0);
    return 0xFF000000u | (r << 16) | (gr << 8) | b;
}

// Compares the three colour channels one by one and ignores alpha. The tests pass a tolerance of
// 1, which absorbs rounding in scaling and still separates neighbouring cells, whose reds are 3
// apart.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo hands over the PNG in pieces, so each call appends to the vector passed as the
    // closure; replacing its contents would keep only the last piece.
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A sheet of columns by rows cells of cellW by cellH pixels, decoded by the layer.
SpriteSheet MakeSheet(int tag, int columns, int rows, int cellW, int cellH) {
    // Cells are numbered along the rows from the top left, the order the expected cell numbers in
    // the tests count on. The size and column count given here must therefore match the grid the
    // renderer cuts its source rectangles from.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellW, rows * cellH);
    cairo_t* cr = cairo_create(surface);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            for (int half = 0; half < 2; ++half) {
                const uint32_t c = CellColour(tag, row * columns + column, half == 1);
                cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
                // Each half is cellW / 2 wide in whole pixels, so cell widths have to be even: 294
                // splits into 147 and 147, while an odd width would leave a transparent column at
                // the right edge.
                cairo_rectangle(cr, column * cellW + half * cellW / 2, row * cellH, cellW / 2, cellH);
                cairo_fill(cr);
            }
        }
    }
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
    cairo_surface_destroy(surface);

    SpriteSheet sheet;
    // The stream is kept in the sheet next to the image because GDI+ may go on reading from it for
    // as long as the bitmap lives. ReleaseSheet therefore disposes of the image first and the
    // stream second.
    sheet.stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    GdipCreateBitmapFromStream(sheet.stream, &sheet.image);
    return sheet;
}

void ReleaseSheet(SpriteSheet& sheet) {
    if (sheet.image) GdipDisposeImage(sheet.image);
    if (sheet.stream) IStreamRelease(sheet.stream);
    // Clearing the handles makes a second call on the same sheet harmless, but copies held
    // elsewhere, such as those in a GameState, still hold the old ones.
    sheet = SpriteSheet{};
}

struct Pixels {
    std::vector<uint32_t> data;
    // Takes canvas coordinates and rounds down to the pixel that contains them. A point off the
    // canvas reads as 0, which counts as unpainted and matches no cell colour, so a wrongly
    // computed probe fails its check and never reads outside the buffer.
    uint32_t At(float x, float y) const {
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        if (ix < 0 || iy < 0 || ix >= kCanvasWidth || iy >= kCanvasHeight) return 0;
        return data[static_cast<size_t>(iy) * kCanvasWidth + ix];
    }
    // Pixels in [x0, x1) by [y0, y1) that satisfy `pred`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(uint32_t)>& pred) const {
        // The rectangle is clipped to the canvas first, so callers may pass a window that hangs
        // over an edge; one wholly outside gives 0.
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kCanvasHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kCanvasWidth); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

int Red(uint32_t c) { return (c >> 16) & 0xFF; }
int Green(uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }
// Judges by ratio as well as brightness: on the black canvas a half-covered edge pixel is darker
// in all three channels alike, so its hue still passes until red drops to 50 or below.
bool IsBlood(uint32_t c) { return Red(c) > 50 && Red(c) > 3 * Green(c) && Red(c) > 3 * Blue(c); }
// Strictly falling red, green and blue mean a brown or tan. Blood fails on green, and the black
// canvas fails on every lower limit.
bool IsRope(uint32_t c) { return Red(c) > 60 && Green(c) > 40 && Blue(c) > 15 && Red(c) > Green(c) && Green(c) > Blue(c); }
bool IsPainted(uint32_t c) { return (c & 0xFFFFFF) != 0; }

class ClosingFrame : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The headless platform has to be chosen before GDI+ starts, and GDI+ has to run before
        // the first sheet is decoded.
        PlatformUseHeadless();
        GdiplusStartupInput input;
        GdiplusStartup(&token_, &input, nullptr);
        sheets_ = new Sheets;
        // 48 cells in four blocks of twelve, one block for each half of each fighter: 0 to 23 are
        // the player's, 24 to 47 the CPU's. The tests on dragged halves rely on this split.
        sheets_->dragged = MakeSheet(DraggedTag, 4, 12, 320, 320);
        sheets_->fallen[0] = MakeSheet(FallenPlayerTag, 8, 3, 320, 320);
        sheets_->fallen[1] = MakeSheet(FallenCpuTag, 8, 3, 320, 320);
        sheets_->sweeper = MakeSheet(SweeperTag, 6, 4, 256, 256);
        sheets_->hauler = MakeSheet(HaulerTag, 6, 4, 256, 256);
        sheets_->cheer = MakeSheet(CheerTag, 4, 2, 256, 256);
        sheets_->runner = MakeSheet(RunnerTag, 6, 4, 256, 256);
        sheets_->womanWalk = MakeSheet(WomanWalkTag, 6, 4, 256, 256);
        // 144 cells in four blocks of 36 (six rows of six). Cell numbers pass 80 here, which is
        // what the second blue step in CellColour is for.
        sheets_->embrace = MakeSheet(EmbraceTag, 6, 24, 320, 320);
        sheets_->raven = MakeSheet(RavenTag, 4, 3, 256, 256);
        sheets_->eye = MakeSheet(EyeTag, 1, 1, 96, 96);
        sheets_->portrait = MakeSheet(PortraitTag, 2, 1, 320, 320);
        sheets_->head = MakeSheet(HeadTag, 8, 3, 294, 292);  // the player's sheet 10 crop
    }
    static void TearDownTestSuite() {
        // Every sheet made in SetUpTestSuite must be listed here, or it leaks. The images have to
        // go before GdiplusShutdown, since GDI+ objects may not be released after it.
        for (SpriteSheet* s : {&sheets_->dragged, &sheets_->fallen[0], &sheets_->fallen[1], &sheets_->sweeper,
                               &sheets_->hauler, &sheets_->cheer, &sheets_->runner, &sheets_->womanWalk,
                               &sheets_->embrace, &sheets_->raven, &sheets_->eye, &sheets_->portrait,
                               &sheets_->head})
            ReleaseSheet(*s);
        delete sheets_;
        GdiplusShutdown(token_);
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a decoder that yields
        // nothing is reported once per test here and not as a string of wrong colours.
        ASSERT_NE(sheets_->dragged.image, nullptr) << "the drawing layer decodes no PNG";
        // Each test gets a new state, so the clock, removals and emptied slots of one test can't
        // reach the next. Within a test the state carries over from one Draw to the next, and
        // loops must reset what they changed.
        g_ = std::make_unique<GameState>();
        GameState& g = *g_;
        g.phase = Result;
        g.images[DraggedBodySheet] = sheets_->dragged;
        g.fallenSheets[0] = sheets_->fallen[0];
        g.fallenSheets[1] = sheets_->fallen[1];
        g.images[SweeperSheet] = sheets_->sweeper;
        g.images[HaulerSheet] = sheets_->hauler;
        g.images[CheerSheet] = sheets_->cheer;
        g.images[RunnerSheet] = sheets_->runner;
        g.images[WomanWalkSheet] = sheets_->womanWalk;
        g.images[EmbraceSheet] = sheets_->embrace;
        g.images[RavenSheet] = sheets_->raven;
        g.images[EyeImage] = sheets_->eye;
        g.images[PortraitSheet] = sheets_->portrait;
        g.fighterSheets[kPlayerIndex][10] = sheets_->head;  // borrowed: the suite releases the sheets
    }

    // Draws with a fresh graphics object on a cleared 1920 by 1080 canvas, set
    // up as the frame composer does at that size, and reads the pixels back.
    Pixels Draw(const std::function<void(DrawContext&)>& draw, int32_t* status = nullptr) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, kCanvasWidth, kCanvasHeight);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DrawContext ctx;
        ctx.images = g_.get();
        GdipCreateFromHDC(dc, &ctx.graphics);
        GdipSetPageUnit(ctx.graphics, UnitPixel);
        // Bicubic scaling blends neighbouring pixels, so probes belong well inside a flat half of
        // a cell and not on its middle seam or border, where two colours mix.
        GdipSetInterpolationMode(ctx.graphics, InterpolationModeHighQualityBicubic);
        // With the half offset, whole coordinates fall on pixel corners, so a picture placed at y
        // 416 starts exactly with pixel row 416. The edge checks on the embrace need this.
        GdipSetPixelOffsetMode(ctx.graphics, PixelOffsetModeHalf);
        draw(ctx);
        // The graphics object goes before the pixels are read back, so that no drawing made
        // through it can still be pending.
        GdipDeleteGraphics(ctx.graphics);
        if (status) *status = ctx.status;
        PresentedFrame frame;
        PlatformReadDcPixels(dc, &frame);
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one is put back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        // These are EXPECT and not ASSERT because a fatal assertion can't be used in a function
        // that returns a value. The resize below then pads a short read with black, which keeps At
        // within the buffer after such a failure.
        EXPECT_EQ(frame.width, kCanvasWidth);
        EXPECT_EQ(frame.height, kCanvasHeight);
        Pixels pixels;
        pixels.data = std::move(frame.pixels);
        pixels.data.resize(static_cast<size_t>(kCanvasWidth) * kCanvasHeight, 0);
        return pixels;
    }

    struct Sheets {
        SpriteSheet dragged, fallen[2], sweeper, hauler, cheer, runner, womanWalk, embrace, raven, eye, portrait, head;
    };
    static ULONG_PTR token_;
    static Sheets* sheets_;
    std::unique_ptr<GameState> g_;
};

ULONG_PTR ClosingFrame::token_ = 0;
ClosingFrame::Sheets* ClosingFrame::sheets_ = nullptr;

// Canvas point of pixel (px, py) of a cell drawn at `scale` canvas units per
// pixel with its pixel (ax, ay) on canvas point (cx, cy), mirrored when dir < 0.
PointF CellPoint(float cx, float cy, float ax, float ay, float scale, float dir, float px, float py) {
    // Only x is mirrored, about the anchor. With anchor pixel 152, scale 1.7 and dir -1, pixel 60
    // lands (60 - 152) * 1.7 * -1 = 156.4 units to the right of cx; with dir +1 it would lie as
    // far to the left.
    return {cx + (px - ax) * scale * dir, cy + (py - ay) * scale};
}

// ---- Fallen fighter ----

TEST_F(ClosingFrame, HalvesLieWhereTheyFellUntilTheirRopeTightensThenHangFromIt) {
    GameState& g = *g_;
    g.cpu.x = 600;
    g.cpu.health = 0;
    g.cpu.slainByHeadStrike = true;
    EnqueueRemoval(g, kCpuIndex, 600, 1.3f);
    const RemovalEntry e = g.removals.entries[0];
    ASSERT_EQ(e.direction, 1.0f);

    // Falling apart: frame 8 at 0.5 s, the halves side by side centred on x 600.
    g.resultClock = 0.5f;
    Pixels p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.cpu, kCpuIndex); });
    // Each fallen frame takes two cells, so frame 8 is cells 16 and 17. A cell is 320 * 1.5 = 480
    // units wide: the left one covers 720 to 1200, the right one starts at 1200. Offsets 120 and
    // 360 are pixels 80 and 240, one in each colour half.
    EXPECT_TRUE(Near(p.At(720 + 120, 656), CellColour(FallenCpuTag, 16, false), 1));
    EXPECT_TRUE(Near(p.At(720 + 360, 656), CellColour(FallenCpuTag, 16, true), 1));
    EXPECT_TRUE(Near(p.At(1200 + 120, 656), CellColour(FallenCpuTag, 17, false), 1));

    // The pull has begun: half 0 has moved, half 1 still lies in the last fallen frame.
    float t = e.dragStartTime;
    while (DragOffset(e, t, 0) < 2.0f) t += 0.001f;
    ASSERT_EQ(DragOffset(e, t, 1), 0.0f);
    g.resultClock = t;
    p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.cpu, kCpuIndex); });
    // Offset 400 is pixel 266 of the right-hand cell, hence its right colour. Cell 23 is 2 * 11 +
    // 1, the second half in the last of the twelve fallen frames.
    EXPECT_TRUE(Near(p.At(1200 + 400, 656), CellColour(FallenCpuTag, 23, true), 1));
    const int m0 = DraggedBodyCell(kCpuIndex, 0, 1, DragOffset(e, t, 0));
    EXPECT_EQ(m0, 24);
    const PointF rope0 = RopeEndPoint(e, 0, t);
    const PointF anchor0 = DraggedBodyAnchor(m0);
    // RopeEndPoint says where the rope ends in the arena, DraggedBodyAnchor which pixel of the
    // cell belongs there. Probing relative to the two checks that the half really hangs from its
    // rope.
    const PointF probe0 = CellPoint(2 * rope0.x, 2 * rope0.y, anchor0.x, anchor0.y, 1.5f, 1, 100, 150);
    EXPECT_TRUE(Near(p.At(probe0.x, probe0.y), CellColour(DraggedTag, m0, false), 1));

    // Far into the pull, both halves hang at their rope ends.
    g.resultClock = e.dragStartTime + 2.0f;
    p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.cpu, kCpuIndex); });
    // The offset carries the sign of the direction, while the cell is chosen by the distance
    // dragged, hence the absolute value.
    const float a1 = std::fabs(DragOffset(e, g.resultClock, 1));
    const int m1 = DraggedBodyCell(kCpuIndex, 1, 1, a1);
    const PointF rope1 = RopeEndPoint(e, 1, g.resultClock);
    const PointF anchor1 = DraggedBodyAnchor(m1);
    // Columns 60 and 260 lie either side of the middle at 160. A picture drawn the wrong way round
    // would show the two colours swapped.
    for (float px : {60.0f, 260.0f}) {
        const PointF q = CellPoint(2 * rope1.x, 2 * rope1.y, anchor1.x, anchor1.y, 1.5f, 1, px, 160);
        EXPECT_TRUE(Near(p.At(q.x, q.y), CellColour(DraggedTag, m1, px >= 160), 1)) << px;
    }
}

TEST_F(ClosingFrame, HalvesDraggedToTheLeftAreMirroredAndDrawnWithTheOtherHalfsFrames) {
    GameState& g = *g_;
    g.player.x = 300;
    g.player.health = 0;
    g.player.slainByHeadStrike = true;
    EnqueueRemoval(g, kPlayerIndex, 300, 1.3f);
    const RemovalEntry e = g.removals.entries[0];
    ASSERT_EQ(e.direction, -1.0f);
    g.resultClock = e.dragStartTime + 2.0f;
    const Pixels p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.player, kPlayerIndex); });

    const float a1 = std::fabs(DragOffset(e, g.resultClock, 1));
    const int m1 = DraggedBodyCell(kPlayerIndex, 1, -1, a1);
    // Dragged to the right, the player's half 1 would use cells 12 to 23. Mirroring swaps the left
    // and right halves of the body, so for a leftward pull it takes the block of half 0.
    EXPECT_LT(m1, 12);  // the player's other block
    const PointF rope1 = RopeEndPoint(e, 1, g.resultClock);
    const PointF anchor1 = DraggedBodyAnchor(m1);
    for (float px : {60.0f, 260.0f}) {
        // With dir -1, pixel 260 lands 200 * 1.5 = 300 units to the left of pixel 60, yet must
        // still show the right-half colour.
        const PointF q = CellPoint(2 * rope1.x, 2 * rope1.y, anchor1.x, anchor1.y, 1.5f, -1, px, 160);
        EXPECT_TRUE(Near(p.At(q.x, q.y), CellColour(DraggedTag, m1, px >= 160), 1)) << px;
    }
}

TEST_F(ClosingFrame, BloodPoolSpreadsUnderTheBodyAndVanishesUnderTheBroom) {
    GameState& g = *g_;
    g.player.x = 300;
    g.player.health = 0;
    g.player.slainByHeadStrike = true;
    g.fallenSheets[0] = SpriteSheet{};  // no halves over the pool
    auto poolPixels = [&](float t) {
        g.resultClock = t;
        const Pixels p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.player, kPlayerIndex); });
        return p.Count(0, 0, kCanvasWidth, kCanvasHeight, IsBlood);
    };

    // Without an attendant the pool appears drop by drop and then stays.
    EXPECT_EQ(poolPixels(0.33f), 0);
    const int partial = poolPixels(0.6f);
    const int full = poolPixels(30.0f);
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, partial);
    g.resultClock = 30.0f;
    const Pixels p = Draw([&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.player, kPlayerIndex); });
    for (int j = 0; j < 28; ++j) {
        // Repeats the renderer's scatter to find the middle of each drop. For j = 1: width 5.6, x
        // (25 + 300) * 2 + 2.8 = 652.8, y 438 * 2 + 2.4 = 878.4. As 109 is prime, the 28
        // horizontal positions are all different, spread from -54 to 54 around the body.
        const float w = ((j % 5) * 0.8f + 2) * 2;
        const float x = (((79 * j % 109) - 54) + 300.0f) * 2 + w / 2;
        const float y = ((j % 10) + 437) * 2 + 2.4f;
        EXPECT_TRUE(IsBlood(p.At(x, y))) << "drop " << j;
    }

    // The attendant sweeps it away between arriveTime and grabEndTime.
    EnqueueRemoval(g, kPlayerIndex, 300, 1.3f);
    const RemovalEntry& e = g.removals.entries[0];
    // The swept counts are compared with the pool that was drawn without an attendant, so this
    // also shows that her mere arrival removes nothing.
    EXPECT_EQ(poolPixels(e.arriveTime), full);
    const int halfSwept = poolPixels(e.arriveTime + 1.65f / 2);
    EXPECT_GT(halfSwept, 0);
    EXPECT_LT(halfSwept, full);
    EXPECT_EQ(poolPixels(e.grabEndTime), 0);
}

// ---- The attendant ----

TEST_F(ClosingFrame, AttendantStandsOnHerFeetFacingTheBodyFromEitherSide) {
    for (float bodyX : {300.0f, 600.0f}) {
        GameState& g = *g_;
        // Without the reset the second entry would queue behind the first, and entries[0] would
        // still describe the body at 300.
        g.removals = RemovalList{};
        EnqueueRemoval(g, kPlayerIndex, bodyX, 1.3f);
        const RemovalEntry& e = g.removals.entries[0];
        g.resultClock = e.arriveTime + 0.52f;  // sweeping, frame 19, at reachX
        const Pixels p = Draw([&](DrawContext& ctx) { DrawSweepers(ctx, g); });
        for (float px : {60.0f, 200.0f}) {
            // Pixel (152, 249) of her cell is the point between her feet, set on arena y 446. The
            // scale 1.7 is 0.85 arena units per pixel, doubled. A body at 300 gives direction -1
            // and one at 600 gives +1, so both the mirrored and the plain picture are probed.
            const PointF q = CellPoint(2 * e.reachX, 2 * 446.0f, 152, 249, 1.7f, e.direction, px, 128);
            EXPECT_TRUE(Near(p.At(q.x, q.y), CellColour(SweeperTag, 19, px >= 128), 1)) << bodyX << " " << px;
        }
    }
}

TEST_F(ClosingFrame, RopesRunFromHerHandOnceSheHasBentFarEnough) {
    GameState& g = *g_;
    g.images[HaulerSheet] = SpriteSheet{};  // nothing in front of the ropes
    g.images[SweeperSheet] = SpriteSheet{};
    EnqueueRemoval(g, kPlayerIndex, 300, 1.3f);
    const RemovalEntry& e = g.removals.entries[0];
    auto ropePixels = [&](float t, Pixels* out = nullptr) {
        g.resultClock = t;
        Pixels p = Draw([&](DrawContext& ctx) { DrawSweepers(ctx, g); });
        const int n = p.Count(0, 0, kCanvasWidth, kCanvasHeight, IsRope);
        if (out) *out = std::move(p);
        return n;
    };
    EXPECT_EQ(ropePixels(e.grabEndTime + 0.1f), 0);      // still stepping back
    EXPECT_EQ(ropePixels(e.pullReadyTime + 0.1f), 0);    // bending, frame 1
    EXPECT_GT(ropePixels(e.pullReadyTime + 0.5f), 100);  // bending, frame 5: holding them

    // At the start of the pull: hand of hauler frame 12 at (80, 114), mirrored
    // (she came from the left), to each rope end on the lying halves, sag 2.
    Pixels p;
    ASSERT_GT(ropePixels(e.dragStartTime, &p), 100);
    // The same foot anchor as in the sweeping picture, in arena units: the hand is 72 * 0.85 =
    // 61.2 to the right of pullX and 135 * 0.85 = 114.75 above the feet, at y 331.25.
    const float handX = (80 - 152) * -1 * 0.85f + e.pullX;
    const float handY = (114 - 249) * 0.85f + 446;
    for (int j = 0; j < 2; ++j) {
        const PointF end = RopeEndPoint(e, j, e.dragStartTime);
        const float y0 = handY + 2 * j;
        // Each rope is a Bezier curve with control points about a third and two thirds of the way
        // along, lowered by the sag, the second one held at floor height 446 or above. The second
        // rope starts 2 units lower in her hand.
        const float x1 = handX + (end.x - handX) * 0.33f, y1 = y0 + (end.y - y0) * 0.33f + 2;
        const float x2 = handX + (end.x - handX) * 0.67f, y2 = std::fmin(y0 + (end.y - y0) * 0.67f + 2, 446);
        // The curve's midpoint is (P0 + 3 P1 + 3 P2 + P3) / 8. With a sag of 2 and no clamping it
        // lies 1.5 units below the middle of the straight line. The small window around it allows
        // for the rope's thinness and for rounding.
        const float mx = (handX + 3 * x1 + 3 * x2 + end.x) / 8, my = (y0 + 3 * y1 + 3 * y2 + end.y) / 8;
        EXPECT_GT(p.Count(static_cast<int>(2 * mx) - 2, static_cast<int>(2 * my) - 2, static_cast<int>(2 * mx) + 3,
                          static_cast<int>(2 * my) + 3, IsRope),
                  0)
            << "rope " << j;
    }
}

// ---- The cheering woman ----

TEST_F(ClosingFrame, TerraceWomanCheersAndRunsFacingHerWay) {
    GameState& g = *g_;
    g.phase = Duel;

    g.cheerOnRight = true;
    g.cheerTimer = 2.0f;  // cheering at 842, pose column 2 of row 1
    Pixels p = Draw([&](DrawContext& ctx) { DrawTerraceWoman(ctx, g, false); });
    // The picture is 130 arena units wide and centred on 842, so its left edge is at 777 and its
    // colour seam 130 canvas units further on. Offsets 60 and 200 fall either side of that seam.
    // Cell 6 is row 1, column 2 of a sheet four cells wide.
    EXPECT_TRUE(Near(p.At((842 - 65) * 2 + 60, 670), CellColour(CheerTag, 6, false), 1));
    EXPECT_TRUE(Near(p.At((842 - 65) * 2 + 200, 670), CellColour(CheerTag, 6, true), 1));

    // Running in at 0.5 s: frame 3, feet at (93.5, 399) for the left woman
    // facing right, at (866.5, 399) for the right woman, mirrored.
    const struct {
        bool onRight;
        float x;
        float dir;
        // The two feet positions mirror each other about the arena's middle: 93.5 + 866.5 = 960.
        // The right woman has her own block of twelve cells, so the same frame 3 is cell 15 for
        // her.
        int cell;
    } runners[] = {{false, 93.5f, 1, 3}, {true, 866.5f, -1, 15}};
    for (const auto& r : runners) {
        g.cheerOnRight = r.onRight;
        g.cheerTimer = 0.5f;
        p = Draw([&](DrawContext& ctx) { DrawTerraceWoman(ctx, g, false); });
        for (float px : {64.0f, 192.0f}) {
            const PointF q = CellPoint(2 * r.x, 798, 128, 254, 130.0f / 128, r.dir, px, 128);
            EXPECT_TRUE(Near(p.At(q.x, q.y), CellColour(RunnerTag, r.cell, px >= 128), 1)) << r.onRight << px;
        }
    }
}

// ---- The reward sequence ----

void SetUpPlayerWin(GameState& g) {
    // Writes the closing plan by hand, so the reward tests don't depend on how a plan is worked
    // out. Her walk covers 486 - 118 = 368 units at 195 per second plus 0.42 s, about 2.31 s. The
    // player's health is left alone, which matters to a test that has already set it to 0.
    g.closingHasWinner = true;
    g.player.x = 400;
    g.cpu.x = 600;
    g.cpu.health = 0;
    ClosingPlan& plan = g.closing;
    plan.womanX = 118;
    plan.facing = +1;
    plan.winnerStepX = 448;
    plan.meetX = 486;
    plan.winnerWalkTime = 38.0f / 110 + 0.54f;
    plan.womanWalkTime = (486.0f - 118.0f) / 195 + 0.42f;
}

TEST_F(ClosingFrame, RunningWomanIsDrawnInTheLayerOfHerDepth) {
    GameState& g = *g_;
    SetUpPlayerWin(g);
    const RewardTimes times = ComputeRewardTimes(g);
    // On leg 2 but still behind the fighters: feet between the meeting point's 417 and 439.
    float behind = times.walk;
    while (RewardWalkPose(g.closing, behind, false).y > 430) behind -= 0.01f;
    for (float walked : {0.5f, behind, times.walk - 0.1f}) {
        g.resultClock = times.delay + walked;
        const WomanPose pose = RewardWalkPose(g.closing, walked, false);
        const int front = pose.y >= 439 ? 1 : 0;
        const Pixels mine = Draw([&](DrawContext& ctx) { DrawRewardSequence(ctx, g, front); });
        const Pixels other = Draw([&](DrawContext& ctx) { DrawRewardSequence(ctx, g, 1 - front); });
        // Drawing the other layer as well catches a woman drawn twice or in the wrong depth, which
        // the probe of her own layer would miss.
        EXPECT_EQ(other.Count(0, 0, kCanvasWidth, kCanvasHeight, IsPainted), 0) << walked;
        // Her cell's middle row, 0.5 of her size above the feet.
        const int tag = pose.stopSheet ? WomanWalkTag : RunnerTag;
        // Her feet are on row 254 of 256, so 126 rows further up is the middle row, 128. For a
        // size of 130 that is about 128 canvas units above the feet. Only green is compared, as it
        // names the sheet whatever frame or half is under the probe.
        const PointF q = {2 * pose.x, 2 * pose.y - pose.size * 2 * 126.0f / 256};
        EXPECT_EQ(Green(mine.At(q.x, q.y)), 18 * tag + 5) << walked;
    }
    // Confirms that the sampled moments include both layers; without it the loop could pass with
    // all of them on one side of the limit.
    EXPECT_GE(RewardWalkPose(g.closing, times.walk - 0.1f, false).y, 439.0f);
    EXPECT_LT(RewardWalkPose(g.closing, 0.5f, false).y, 439.0f);
}

TEST_F(ClosingFrame, EmbraceIsOnePictureInFrontCentredOnTheWinner) {
    const struct {
        bool cpuWon;
        bool womanOnRight;
        int facing;
        int block;
    } cases[] = {{false, false, +1, 0}, {false, true, -1, 1}, {true, true, -1, 3}};
    for (const auto& c : cases) {
        GameState& g = *g_;
        SetUpPlayerWin(g);
        g.closingWomanOnRight = c.womanOnRight;
        g.closing.facing = c.facing;
        if (c.cpuWon) {
            g.player.health = 0;
            g.cpu.health = 100;
        }
        const float winnerX = c.cpuWon ? g.cpu.x : g.player.x;
        g.resultClock = ComputeRewardTimes(g).embrace + 2.0f;  // frame 22
        // Works out to 22 + 36 * block, so cells 22, 58 and 130 for the three cases: row 3, column
        // 4 within each block of six rows.
        const int cell = (22 / 6 + 6 * c.block) * 6 + 22 % 6;
        const Pixels back = Draw([&](DrawContext& ctx) { DrawRewardSequence(ctx, g, 0); });
        EXPECT_EQ(back.Count(0, 0, kCanvasWidth, kCanvasHeight, IsPainted), 0);
        const Pixels front = Draw([&](DrawContext& ctx) { DrawRewardSequence(ctx, g, 1); });
        for (float dx : {-120.0f, 120.0f}) {
            // With facing -1 the picture is mirrored, so the point to the right of the winner
            // shows the left half of the cell.
            const bool rightHalf = (dx * c.facing) > 0;
            EXPECT_TRUE(Near(front.At(2 * winnerX + dx, 700), CellColour(EmbraceTag, cell, rightHalf), 1))
                << c.block << " " << dx;
        }
        // The picture is 320 * 1.5 = 480 units high and stands on the floor line at 896, so its
        // top is at 416. Probing 2 units either side of both edges fixes its place and its height.
        EXPECT_FALSE(IsPainted(front.At(2 * winnerX, 416 - 2)));  // top edge of the picture
        EXPECT_TRUE(IsPainted(front.At(2 * winnerX, 416 + 2)));
        EXPECT_TRUE(IsPainted(front.At(2 * winnerX, 896 - 2)));  // on the floor line
        EXPECT_FALSE(IsPainted(front.At(2 * winnerX, 896 + 2)));
    }
}

// ---- Severed heads and the raven ----

TEST_F(ClosingFrame, HeadShowsTheEmptySocketOnceTheRavenHasTheEye) {
    GameState& g = *g_;
    g.player.health = 0;
    g.player.beheaded = true;
    g.player.headX = 300;
    g.player.headY = 425;
    g.player.headAngle = 0;
    const float scene = HeadSceneStart(g, kPlayerIndex);
    const float eyeX = 300 + 27 * 47.0f / 320, eyeY = 425 - 33 * 47.0f / 320;
    // This point is 3.6 units left of the eye and 5 below it. It lies within the raven's cell, and
    // also within the eyeball's picture once that is drawn over the raven, so the same probe tells
    // the two moments apart.
    const PointF eyeProbe = {2 * eyeX - 6.6f + 3, 2 * eyeY - 1 + 6};
    // The raven's cell begins 64 * 0.51 = 32.6 units left of the eye, at about x 575, so x 562
    // shows only the head.
    const PointF headProbe = {562, 885};  // lower left of the head, clear of the raven

    g.resultClock = scene + 3.11f;
    Pixels p = Draw([&](DrawContext& ctx) { DrawSeveredHead(ctx, g, kPlayerIndex, true); });
    // Only the sheet is checked here, since the frame of the rolling head is not the point. Once
    // the eye is gone the head comes from the portrait sheet instead.
    EXPECT_EQ(Green(p.At(headProbe.x, headProbe.y)), 18 * HeadTag + 5);
    EXPECT_TRUE(Near(p.At(eyeProbe.x, eyeProbe.y), CellColour(RavenTag, 8, false), 1));  // the beak, no eye

    g.resultClock = scene + 3.2f;
    p = Draw([&](DrawContext& ctx) { DrawSeveredHead(ctx, g, kPlayerIndex, true); });
    EXPECT_TRUE(Near(p.At(headProbe.x, headProbe.y), CellColour(PortraitTag, 0, false), 1));
    EXPECT_TRUE(Near(p.At(eyeProbe.x, eyeProbe.y), CellColour(EyeTag, 0, false), 1));
    // Pixel (64, 213) of the raven's cell is the beak and is set on the eye. Pixel (200, 100) lies
    // up in the body, about 69 units right of the eye and 58 above it, where the head does not
    // reach; the last check needs that.
    const PointF raven = CellPoint(2 * eyeX, 2 * eyeY, 64, 213, 0.51f, 1, 200, 100);
    EXPECT_TRUE(Near(p.At(raven.x, raven.y), CellColour(RavenTag, 8, true), 1));

    // Outside the closing view the head lies there without its raven.
    p = Draw([&](DrawContext& ctx) { DrawSeveredHead(ctx, g, kPlayerIndex, false); });
    EXPECT_FALSE(IsPainted(p.At(raven.x, raven.y)));
}

TEST_F(ClosingFrame, RavenComesFromTheFarSideMirroredForAHeadOnTheRight) {
    GameState& g = *g_;
    g.player.health = 0;
    g.player.beheaded = true;
    g.player.headX = 700;
    g.player.headY = 425;
    const float eyeX = 700 + 27 * 47.0f / 320, eyeY = 425 - 33 * 47.0f / 320;
    g.resultClock = HeadSceneStart(g, kPlayerIndex) + 3.1f;  // pecking, cell 8, beak on the eye
    const Pixels p = Draw([&](DrawContext& ctx) { DrawSeveredHead(ctx, g, kPlayerIndex, true); });
    // Same beak pixel and body pixel as for a head on the left, but with dir -1 the body is now
    // 136 * 0.51, about 69 units, to the left of the eye.
    const PointF q = CellPoint(2 * eyeX, 2 * eyeY, 64, 213, 0.51f, -1, 200, 100);
    EXPECT_TRUE(Near(p.At(q.x, q.y), CellColour(RavenTag, 8, true), 1));
}

// ---- Neck blood ----

TEST_F(ClosingFrame, NeckBloodStartsOnceTheBodyHasCollapsedAndPoolsStay) {
    GameState& g = *g_;
    g.cpu.x = 600;
    g.cpu.health = 0;
    g.cpu.beheaded = true;
    auto bloodPixels = [&](float t, bool pools) {
        g.resultClock = t;
        // The last argument picks one of two layers: true draws the pools of drops that have
        // landed, false the drops still in the air. The pairs of checks below show a drop leaving
        // one and turning up in the other.
        const Pixels p = Draw([&](DrawContext& ctx) { DrawNeckBlood(ctx, g, g.cpu, kCpuIndex, pools); });
        return p.Count(0, 0, kCanvasWidth, kCanvasHeight, IsBlood);
    };
    EXPECT_EQ(bloodPixels(1.04f, true), 0);
    EXPECT_EQ(bloodPixels(1.04f, false), 0);
    EXPECT_GT(bloodPixels(1.05f + 0.1f, false), 0);  // the first spurt in the air
    EXPECT_EQ(bloodPixels(1.05f + 0.1f, true), 0);   // nothing has landed yet
    EXPECT_EQ(bloodPixels(30.0f, false), 0);         // every drop has landed
    EXPECT_GT(bloodPixels(30.0f, true), 0);

    g.resultClock = 30.0f;
    const Pixels p = Draw([&](DrawContext& ctx) { DrawNeckBlood(ctx, g, g.cpu, kCpuIndex, true); });
    for (int k : {0, 20, 59}) {
        const NeckDrop d = ComputeNeckDrop(g.cpu, kCpuIndex, k);
        // ComputeNeckDrop gives the landing point in arena units. The pool is flat, so the window
        // is 7 pixels wide but only 3 high.
        const int x = static_cast<int>(2 * d.landX), y = static_cast<int>(2 * (d.floorY + 0.03f * d.size));
        EXPECT_GT(p.Count(x - 3, y - 1, x + 4, y + 2, IsBlood), 0) << "pool " << k;
    }
    // A fighter with its head on draws none.
    g.cpu.beheaded = false;
    EXPECT_EQ(bloodPixels(30.0f, true), 0);
}

// ---- Every renderer leaves the graphics state as it found it ----

TEST_F(ClosingFrame, RenderersRestoreTransformAndSmoothing) {
    GameState& g = *g_;
    g.player.health = 0;
    g.player.beheaded = true;
    g.player.headX = 300;
    g.player.headY = 425;
    g.cpu.health = 0;
    g.cpu.slainByHeadStrike = true;
    g.cpu.x = 600;
    EnqueueRemoval(g, kCpuIndex, 600, 1.3f);
    const RemovalEntry& e = g.removals.entries[0];
    g.cheerTimer = 0.5f;

    // The callbacks hold the state by reference, so one list serves every moment in the loop
    // below: each renderer sees the clock as set just before.
    const std::vector<std::function<void(DrawContext&)>> renderers = {
        [&](DrawContext& ctx) { DrawFallenFighter(ctx, g, g.cpu, kCpuIndex); },
        [&](DrawContext& ctx) { DrawSweepers(ctx, g); },
        [&](DrawContext& ctx) { DrawTerraceWoman(ctx, g, true); },
        [&](DrawContext& ctx) { DrawNeckBlood(ctx, g, g.player, kPlayerIndex, true); },
        [&](DrawContext& ctx) { DrawNeckBlood(ctx, g, g.player, kPlayerIndex, false); },
        [&](DrawContext& ctx) { DrawSeveredHead(ctx, g, kPlayerIndex, true); },
        [&](DrawContext& ctx) { DrawRewardSequence(ctx, g, 0); },
        [&](DrawContext& ctx) { DrawRewardSequence(ctx, g, 1); },
    };
    for (float t : {2.0f, HeadSceneStart(g, kPlayerIndex) + 3.3f, e.dragStartTime + 1.0f}) {
        g.resultClock = t;
        for (size_t i = 0; i < renderers.size(); ++i) {
            int32_t status = Ok;
            Draw(
                [&](DrawContext& ctx) {
                    // Starts from a transform other than the identity, so a renderer that resets
                    // the transform instead of restoring the one it was given is caught.
                    GdipScaleWorldTransform(ctx.graphics, 0.5f, 0.5f);
                    REAL before[6], after[6];
                    GdipGetWorldTransformElements(ctx.graphics, before);
                    SmoothingMode smoothingBefore = SmoothingModeDefault, smoothingAfter = SmoothingModeDefault;
                    GdipGetSmoothingMode(ctx.graphics, &smoothingBefore);
                    renderers[i](ctx);
                    GdipGetWorldTransformElements(ctx.graphics, after);
                    GdipGetSmoothingMode(ctx.graphics, &smoothingAfter);
                    // The elements are compared exactly. Undoing a rotation with its inverse could
                    // leave rounding errors, so a renderer has to save the transform and set it
                    // back.
                    for (int k = 0; k < 6; ++k) EXPECT_EQ(before[k], after[k]) << "renderer " << i << " t " << t;
                    EXPECT_EQ(smoothingBefore, smoothingAfter) << "renderer " << i;
                },
                &status);
            // Draw copies the context's status out after the callback, so a drawing call that
            // recorded an error fails here even if the graphics state was restored.
            EXPECT_EQ(status, Ok) << "renderer " << i << " t " << t;
        }
    }
}

}  // namespace
