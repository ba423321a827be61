// Cells asked for while drawing are prepared on the preparation threads: the
// draw gets the best level there is at once, the exact one once prepared, and
// the next cells of the sheet are ready before they are first drawn.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
