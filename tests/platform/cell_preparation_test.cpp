// Cells asked for while drawing are prepared on the preparation threads: the
// draw gets the best level there is at once, the exact one once prepared, and
// the next cells of the sheet are ready before they are first drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/gdiplus_cells.h"
#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {

constexpr int kCellW = 40, kCellH = 30, kColumns = 4, kRows = 3;

// A sheet of kColumns by kRows cells, each a different opaque block on transparency.
struct Sheet {
    ImagePixels image;
    explicit Sheet(uint64_t id) {
        const int width = kCellW * kColumns, height = kCellH * kRows;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const int cx = cell % kColumns * kCellW, cy = cell / kColumns * kCellH;
            for (int y = 5; y < 20 + cell % 5; ++y)
                for (int x = 3 + cell; x < 30; ++x)
                    pixels[static_cast<size_t>(cy + y) * width + cx + x] = 0xFF000000u | (x * 0x010203u + cell);
        }
        EXPECT_TRUE(KeepTiles(pixels.data(), width, height, width, &image));
        image.id = id;
    }
    ~Sheet() { ForgetImageCells(image.id); }
    CellChoice Cell(int index, double scale, bool mirrored) const {
        return CellLevelFor(image, index % kColumns * kCellW, index / kColumns * kCellH, kCellW, kCellH, scale, true,
                            mirrored);
    }
};

TEST(CellPreparation, DrawsTheBestLevelThereIsUntilTheExactOneIsPrepared) {
    Sheet sheet(0xCE1100);
    const CellPreparationStats before = CellStats();
    // First sight: only the full-size copy is made on this thread, unmirrored.
    const CellChoice first = sheet.Cell(5, 0.3, true);
    ASSERT_NE(first.level, nullptr);
    EXPECT_FALSE(first.mirrored);
    EXPECT_DOUBLE_EQ(first.level->scaleX, 1.0);
    EXPECT_EQ(CellStats().firstSight, before.firstSight + 1);
    EXPECT_GT(CellStats().substitutes, before.substitutes);

    WaitForCellPreparation();
    const CellChoice later = sheet.Cell(5, 0.3, true);
    ASSERT_NE(later.level, nullptr);
    EXPECT_TRUE(later.mirrored);
    EXPECT_DOUBLE_EQ(later.level->scaleX, 0.25);  // halved twice: 0.3 * 2 is still below the shrink limit
    // The mirrored copy is its unmirrored level flipped, row by row.
    const CellChoice unmirrored = sheet.Cell(5, 0.3, false);
    ASSERT_FALSE(unmirrored.mirrored);
    const CellLevel &a = *unmirrored.level, &b = *later.level;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int y = 0; y < a.height; ++y)
        EXPECT_TRUE(std::equal(a.pixels.get() + y * a.width, a.pixels.get() + (y + 1) * a.width,
                               std::reverse_iterator<const uint32_t*>(b.pixels.get() + (y + 1) * b.width)))
            << "row " << y;
    EXPECT_EQ(CellStats().firstSight, before.firstSight + 1);
}

TEST(CellPreparation, TheNextCellsOfASheetAreReadyBeforeTheyAreDrawn) {
    Sheet sheet(0xCE1200);
    sheet.Cell(2, 0.6, true);  // the third cell of the first row; the grid wraps to the next row
    WaitForCellPreparation();
    const CellPreparationStats before = CellStats();
    for (int next = 3; next <= 10; ++next) {
        const CellChoice choice = sheet.Cell(next, 0.6, true);
        ASSERT_NE(choice.level, nullptr);
        EXPECT_TRUE(choice.mirrored) << "cell " << next;
        EXPECT_DOUBLE_EQ(choice.level->scaleX, 0.5) << "cell " << next;
    }
    EXPECT_EQ(CellStats().firstSight, before.firstSight);
    EXPECT_EQ(CellStats().substitutes, before.substitutes);
}

TEST(CellPreparation, ADisposedImageLeavesNothingBehindAndTheBudgetGivesMemoryBack) {
    WaitForCellPreparation();
    const size_t before = CellCacheBytes();
    {
        Sheet sheet(0xCE1300);
        for (int cell = 0; cell < kColumns * kRows; cell += 3) sheet.Cell(cell, 0.2, cell % 2 == 0);
        // Disposed with its wishes still waiting or being prepared.
    }
    WaitForCellPreparation();
    EXPECT_EQ(CellCacheBytes(), before);

    Sheet sheet(0xCE1400);
    for (int cell = 0; cell < kColumns * kRows; ++cell) sheet.Cell(cell, 0.4, true);
    WaitForCellPreparation();
    EXPECT_GT(CellCacheBytes(), before);
    SetCellCacheBudget(0);  // all but the last cell used go
    const CellChoice last = sheet.Cell(kColumns * kRows - 1, 0.4, true);
    EXPECT_LE(CellCacheBytes(), 3 * static_cast<size_t>(kCellW + 8) * (kCellH + 8) * sizeof(uint32_t));
    SetCellCacheBudget(size_t{64} << 20);
    ASSERT_NE(last.level, nullptr);
}

// A cell drawn upright at one device scale gets a copy at exactly that scale:
// the copy covers the kept box at that scale, holds the same picture (alpha
// summed over it scales with the area), and its mirrored copy is it flipped.
// A scale that changes from draw to draw or that would blow the cell up many
// times gets no copy of its own.
TEST(CellPreparation, ACellDrawnAtASteadyScaleGetsACopyAtExactlyThatScale) {
    Sheet sheet(0xCE1500);
    auto at = [&](int index, double x, double y, bool mirrored) {
        return CellLevelFor(sheet.image, index % kColumns * kCellW, index / kColumns * kCellH, kCellW, kCellH,
                            std::min(x, y), true, mirrored, x, y);
    };
    auto alphaSum = [](const CellLevel& level) {
        double sum = 0;
        for (int i = 0; i < level.width * level.height; ++i) sum += level.pixels[i] >> 24;
        return sum / 255.0;
    };
    EXPECT_FALSE(at(6, 1.5, 1.25, true).exact);  // first sight: asked for, not there yet
    WaitForCellPreparation();
    const CellChoice upright = at(6, 1.5, 1.25, false), flipped = at(6, 1.5, 1.25, true);
    ASSERT_TRUE(upright.exact && flipped.exact);
    EXPECT_TRUE(flipped.mirrored);
    const CellLevel &a = *upright.level, &b = *flipped.level;
    EXPECT_DOUBLE_EQ(a.scaleX, 1.5);
    EXPECT_DOUBLE_EQ(a.scaleY, 1.25);
    EXPECT_EQ(a.gutter, 0);
    const CellChoice full = CellLevelFor(sheet.image, 6 % kColumns * kCellW, 6 / kColumns * kCellH, kCellW, kCellH,
                                         1.0, false, false);
    const int keptWidth = full.level->width - 2 * full.level->gutter;
    const int keptHeight = full.level->height - 2 * full.level->gutter;
    // The copy's pixels lie on a grid from the cell's corner and cover the kept box.
    const double cellX = 6 % kColumns * kCellW, cellY = 6 / kColumns * kCellH;
    const double firstX = (a.originX - cellX) * 1.5, firstY = (a.originY - cellY) * 1.25;
    EXPECT_NEAR(firstX, std::round(firstX), 1e-9);
    EXPECT_NEAR(firstY, std::round(firstY), 1e-9);
    EXPECT_LE(a.originX, full.level->originX);
    EXPECT_GT(a.originX + 1 / 1.5, full.level->originX);
    EXPECT_GE(a.originX + a.width / 1.5, full.level->originX + keptWidth);
    EXPECT_GE(a.originY + a.height / 1.25, full.level->originY + keptHeight);
    EXPECT_LE(a.width, static_cast<int>(std::ceil(keptWidth * 1.5)) + 1);
    EXPECT_NEAR(alphaSum(a), alphaSum(*full.level) * 1.5 * 1.25, alphaSum(*full.level) * 0.05);
    ASSERT_EQ(a.width, b.width);
    for (int y = 0; y < a.height; ++y)
        EXPECT_TRUE(std::equal(a.pixels.get() + y * a.width, a.pixels.get() + (y + 1) * a.width,
                               std::reverse_iterator<const uint32_t*>(b.pixels.get() + (y + 1) * b.width)))
            << "row " << y;

    // Another scale once, then a steady one again: only the steady one is made.
    const CellPreparationStats before = CellStats();
    EXPECT_FALSE(at(6, 0.9, 0.9, false).exact);
    EXPECT_FALSE(at(6, 0.8, 0.8, false).exact);
    WaitForCellPreparation();
    EXPECT_EQ(CellStats().prepared, before.prepared);
    EXPECT_FALSE(at(6, 0.8, 0.8, false).exact);
    WaitForCellPreparation();
    EXPECT_TRUE(at(6, 0.8, 0.8, false).exact);

    // Three times bigger each way would hold nine times the pixels.
    at(7, 3.0, 3.0, false);
    WaitForCellPreparation();
    EXPECT_FALSE(at(7, 3.0, 3.0, false).exact);
}

}  // namespace
