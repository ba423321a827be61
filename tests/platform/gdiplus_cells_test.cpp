// Cells kept trimmed to their visible pixels must sample exactly as the whole
// cell would, at full size and at every smaller level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/draw/gdiplus_cells.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {

// The whole cell halved as the cell cache halves it: rounded up, the last row or column repeated.
std::vector<uint32_t> HalvedWhole(const std::vector<uint32_t>& from, int w, int h, int* outW, int* outH) {
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint32_t> out(static_cast<size_t>(hw) * hh);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1), y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
            const uint32_t q[4] = {from[y0 * w + x0], from[y0 * w + x1], from[y1 * w + x0], from[y1 * w + x1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;
                for (uint32_t p : q) sum += (p >> shift) & 0xFF;
                result |= (sum >> 2) << shift;
            }
            out[static_cast<size_t>(y) * hw + x] = result;
        }
    *outW = hw;
    *outH = hh;
    return out;
}

TEST(GdiplusCells, TrimmedLevelsSampleAsTheWholeCell) {
    // A 3 by 2 sheet of odd-sized cells, each with a sprite somewhere inside it
    // (one touching the cell's edges, one empty) and transparency around.
    constexpr int kCellW = 75, kCellH = 61, kCols = 3, kRows = 2;
    const int width = kCellW * kCols, height = kCellH * kRows;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, 0);
    std::mt19937 random(11);
    const int boxes[kCols * kRows][4] = {{10, 7, 40, 30}, {0, 0, 75, 61}, {0, 0, 0, 0},
                                         {33, 20, 74, 60}, {5, 50, 9, 61}, {1, 1, 2, 2}};
    for (int cell = 0; cell < kCols * kRows; ++cell) {
        const int cx = cell % kCols * kCellW, cy = cell / kCols * kCellH;
        const int* b = boxes[cell];
        for (int y = b[1]; y < b[3]; ++y)
            for (int x = b[0]; x < b[2]; ++x) {
                const uint32_t a = random() % 3 == 0 ? 0xFF : random() & 0xFF;
                sheet[static_cast<size_t>(cy + y) * width + cx + x] = (a << 24) | (random() & 0x00FFFFFF & (a * 0x010101u));
            }
    }
    ImagePixels image;
    ASSERT_TRUE(KeepTiles(sheet.data(), width, height, width, &image));
    image.id = 0xCE11;

    for (int cell = 0; cell < kCols * kRows; ++cell) {
        const int cx = cell % kCols * kCellW, cy = cell / kCols * kCellH;
        std::vector<uint32_t> whole(static_cast<size_t>(kCellW) * kCellH);
        for (int y = 0; y < kCellH; ++y)
            std::copy_n(&sheet[static_cast<size_t>(cy + y) * width + cx], kCellW, &whole[static_cast<size_t>(y) * kCellW]);
        int w = kCellW, h = kCellH;
        double scale = 1;
        for (int level = 0; level < 5; ++level, scale /= 2) {
            if (level > 0) whole = HalvedWhole(whole, w, h, &w, &h);
            // Asked for, prepared on the preparation threads, then drawn.
            CellLevelFor(image, cx, cy, kCellW, kCellH, scale * 0.9, true, false);
            WaitForCellPreparation();
            const auto kept = CellLevelFor(image, cx, cy, kCellW, kCellH, scale * 0.9, true, false).level;
            ASSERT_NE(kept, nullptr);
            // Every pixel of the whole level, looked up through the kept level's
            // mapping and clamped to its edge as the drawing's padding does.
            const double levelScaleX = static_cast<double>(w) / kCellW, levelScaleY = static_cast<double>(h) / kCellH;
            ASSERT_DOUBLE_EQ(kept->scaleX, levelScaleX) << "cell " << cell << " level " << level;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double sx = cx + (x + 0.5) / levelScaleX, sy = cy + (y + 0.5) / levelScaleY;
                    const double lx = (sx - kept->originX) * kept->scaleX + kept->gutter - 0.5;
                    const double ly = (sy - kept->originY) * kept->scaleY + kept->gutter - 0.5;
                    ASSERT_NEAR(lx, std::round(lx), 1e-6);
                    const int ix = std::clamp(static_cast<int>(std::lround(lx)), 0, kept->width - 1);
                    const int iy = std::clamp(static_cast<int>(std::lround(ly)), 0, kept->height - 1);
                    ASSERT_EQ(kept->pixels[static_cast<size_t>(iy) * kept->width + ix], whole[static_cast<size_t>(y) * w + x])
                        << "cell " << cell << " level " << level << " at " << x << "," << y;
                }
            if (level == 0) {
                EXPECT_LE(kept->width * kept->height, (boxes[cell][2] - boxes[cell][0] + 6) * (boxes[cell][3] - boxes[cell][1] + 6) + 25)
                    << "cell " << cell << " keeps about its visible box only";
            }
        }
    }
    ForgetImageCells(image.id);
}

}  // namespace
