// The fighters' generated pictures as the game loads and draws them: exact
// sizes (the loader refuses anything else), and the fixed points the drawing
// relies on landing on the figure: the face on the head mark, feet on the
// floor, the blade forward in a blow's active cells, the neck stump where the
// neck blood starts, the eye where the raven pecks, the rope ends on the cleft
// halves, and the closing poses standing where the fighter stood.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/image_tables.h"
#include "assetgen/fighters/closing_tables.h"
#include "support/asset_files.h"

namespace {

using kztest::Alpha;
using kztest::Picture;
using kztest::Pixel;

// The pixel box of cell k of a grid.
struct Cell {
    int x, y, w, h;
};
Cell GridCell(int k, int columns, int w, int h) { return {(k % columns) * w, (k / columns) * h, w, h}; }

// The opaque extent of a cell (alpha >= 128), in cell pixels.
struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
Extent ExtentOf(cairo_surface_t* s, const Cell& c) {
    Extent e;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (Alpha(s, c.x + x, c.y + y) >= 128) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

const char* const kSheetNames[kFighterSheetCount] = {"guard", "walk", "overhead", "horizontal", "low",
                                                      "parry", "recoil", "collapse", "spin", "headless",
                                                      "head", "duck", "jump", "roll"};

std::string SheetFile(int fighter, int sheet) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d_%s.png", fighter == 0 ? "player" : "cpu", sheet, kSheetNames[sheet]);
    return name;
}

Cell SheetCell(int fighter, int sheet, int cell) {
    const FighterCell c = FighterCellTable[fighter][sheet];
    return GridCell(cell, sheet == kSpinSheet ? kSpinSheetColumns : kSheetColumns, c.width, c.height);
}

// A design-frame point of a sheet's cell as a pixel of the sheet.
bool OpaqueAtDesignPoint(cairo_surface_t* s, int fighter, int sheet, int cell, int dx, int dy, int minAlpha) {
    const FighterCell c = FighterCellTable[fighter][sheet];
    const Cell box = SheetCell(fighter, sheet, cell);
    return Alpha(s, box.x + dx - c.offsetX, box.y + dy - c.offsetY) >= minAlpha;
}

constexpr int kFighters = 2;
constexpr int kCells = 24;
constexpr int kOpaque = 200;

TEST(FighterAssets, EverySheetAndClosingPictureHasItsExactSize) {
    for (int f = 0; f < kFighters; ++f)
        for (int j = 0; j < kFighterSheetCount; ++j) {
            SCOPED_TRACE(SheetFile(f, j));
            Picture p = kztest::LoadPicture(SheetFile(f, j));
            ASSERT_TRUE(p);
            EXPECT_EQ(cairo_image_surface_get_format(p.get()), CAIRO_FORMAT_ARGB32);
            EXPECT_EQ(cairo_image_surface_get_width(p.get()), FighterSheetWidth(f, j));
            EXPECT_EQ(cairo_image_surface_get_height(p.get()), FighterSheetHeight(f, j));
        }
    const struct {
        const char* file;
        int resourceId;
    } kClosing[] = {{"salute.png", 555},     {"profile_walk.png", 558}, {"fallen_player.png", 564}, {"fallen_cpu.png", 565},
                    {"dragged_body.png", 567}, {"blade_wipe.png", 569},   {"portraits.png", 572}};
    for (const auto& c : kClosing) {
        SCOPED_TRACE(c.file);
        const SingleImage* image = std::find_if(std::begin(SingleImageTable), std::end(SingleImageTable),
                                                [&](const SingleImage& s) { return s.resourceId == c.resourceId; });
        ASSERT_NE(image, std::end(SingleImageTable));
        Picture p = kztest::LoadPicture(c.file);
        ASSERT_TRUE(p);
        EXPECT_EQ(cairo_image_surface_get_width(p.get()), image->width);
        EXPECT_EQ(cairo_image_surface_get_height(p.get()), image->height);
    }
}

// The face splash lands on the head mark (design (160, 64)) of a standing
// fighter: the guard and the walk cover it in every cell.
TEST(FighterAssets, StandingFaceCoversTheHeadMark) {
    for (int f = 0; f < kFighters; ++f)
        for (int sheet : {0, 1}) {
            Picture p = kztest::LoadPicture(SheetFile(f, sheet));
            ASSERT_TRUE(p);
            for (int cell = 0; cell < kCells; ++cell)
                EXPECT_TRUE(OpaqueAtDesignPoint(p.get(), f, sheet, cell, 160, 64, kOpaque)) << SheetFile(f, sheet) << " cell " << cell;
        }
}

// Standing sheets end at the floor: the lowest opaque row of every cell lies
// on the sole line, a few pixels above the design frame's bottom edge.
TEST(FighterAssets, StandingFeetEndOnTheFloorLine) {
    constexpr int kFloorFirstRow = 312, kFloorLastRow = 316;
    for (int f = 0; f < kFighters; ++f)
        for (int sheet : {0, 1, 2, 3, 4, 5, 6, 11}) {
            Picture p = kztest::LoadPicture(SheetFile(f, sheet));
            ASSERT_TRUE(p);
            for (int cell = 0; cell < kCells; ++cell) {
                const int bottom = ExtentOf(p.get(), SheetCell(f, sheet, cell)).bottom + FighterCellTable[f][sheet].offsetY;
                EXPECT_GE(bottom, kFloorFirstRow) << SheetFile(f, sheet) << " cell " << cell;
                EXPECT_LE(bottom, kFloorLastRow) << SheetFile(f, sheet) << " cell " << cell;
            }
        }
}

// In a strike's active cells (the move table's frames that can hit) the blade
// reaches well past the guard's toward the opponent: right of the player,
// left of the CPU.
TEST(FighterAssets, BlowsReachForwardInTheirActiveCells) {
    constexpr int kBeyondGuard = 15;
    const struct {
        int sheet;
        std::vector<int> activeCells;
    } kStrikes[] = {{2, {13, 14}}, {3, {13, 14, 15}}, {4, {14, 15, 16}}, {kSpinSheet, {18, 19}}};
    for (int f = 0; f < kFighters; ++f) {
        Picture guard = kztest::LoadPicture(SheetFile(f, 0));
        ASSERT_TRUE(guard);
        const Extent g = ExtentOf(guard.get(), SheetCell(f, 0, 0));
        const int guardReach = f == 0 ? g.right + FighterCellTable[f][0].offsetX : g.left + FighterCellTable[f][0].offsetX;
        for (const auto& strike : kStrikes) {
            Picture p = kztest::LoadPicture(SheetFile(f, strike.sheet));
            ASSERT_TRUE(p);
            for (int cell : strike.activeCells) {
                const Extent e = ExtentOf(p.get(), SheetCell(f, strike.sheet, cell));
                const int offset = FighterCellTable[f][strike.sheet].offsetX;
                if (f == 0)
                    EXPECT_GE(e.right + offset, guardReach + kBeyondGuard) << SheetFile(f, strike.sheet) << " cell " << cell;
                else
                    EXPECT_LE(e.left + offset, guardReach - kBeyondGuard) << SheetFile(f, strike.sheet) << " cell " << cell;
            }
        }
    }
}

// The headless body's last cell leaves the neck stump where the neck blood
// starts (player design point (195, 260), CPU (120, 269)).
TEST(FighterAssets, NeckStumpIsWhereTheNeckBloodStarts) {
    const int kStump[kFighters][2] = {{195, 260}, {120, 269}};
    for (int f = 0; f < kFighters; ++f) {
        Picture p = kztest::LoadPicture(SheetFile(f, 9));
        ASSERT_TRUE(p);
        EXPECT_TRUE(OpaqueAtDesignPoint(p.get(), f, 9, kCells - 1, kStump[f][0], kStump[f][1], kOpaque)) << SheetFile(f, 9);
    }
}

// The resting head (cell 0 of sheet 10) shows its eye where the raven's beak
// goes (player (187, 127), CPU (138, 138) of the head's frame): a light eye
// white next to it. The portrait shows a dark, bloody socket there instead.
TEST(FighterAssets, TheRavenFindsTheEyeAndLeavesASocket) {
    const int kEye[kFighters][2] = {{187, 127}, {138, 138}};
    Picture portraits = kztest::LoadPicture("portraits.png");
    ASSERT_TRUE(portraits);
    for (int f = 0; f < kFighters; ++f) {
        Picture head = kztest::LoadPicture(SheetFile(f, 10));
        ASSERT_TRUE(head);
        EXPECT_TRUE(OpaqueAtDesignPoint(head.get(), f, 10, 0, kEye[f][0], kEye[f][1], 250)) << SheetFile(f, 10);
        // Somewhere within three pixels of the point, the white of the eye.
        const FighterCell c = FighterCellTable[f][10];
        bool white = false;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const uint32_t px = Pixel(head.get(), kEye[f][0] - c.offsetX + dx, kEye[f][1] - c.offsetY + dy);
                const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
                white = white || (r > 200 && g > 190 && b > 170);
            }
        EXPECT_TRUE(white) << SheetFile(f, 10) << ": no eye white at the raven's point";

        const uint32_t socket = Pixel(portraits.get(), f * 320 + kEye[f][0], kEye[f][1]);
        const int r = (socket >> 16) & 0xFF, g = (socket >> 8) & 0xFF, b = socket & 0xFF;
        EXPECT_EQ(static_cast<int>(socket >> 24), 255);
        EXPECT_LT(r + g + b, 180) << "portrait " << f << ": the socket should be dark";
        EXPECT_GE(r, g) << "portrait " << f << ": the socket should be bloody";
    }
}

// However a severed head is turned, it and its neck stump keep clear of the
// cell's edges (the game shows every cell whole); and a standing fighter's
// sheet touches no cell edge but the floor.
TEST(FighterAssets, FiguresKeepClearOfTheirCellEdges) {
    constexpr int kEdgeAlpha = 48;
    struct Case {
        int sheet;
        int margin;  // pixels kept clear along each edge
        bool floorMayTouch;
    };
    const Case kCases[] = {{10, 4, false}, {0, 1, true}, {2, 1, true}, {3, 1, true}, {4, 1, true},
                           {6, 1, true},   {8, 1, true}, {13, 1, false}};
    for (int f = 0; f < kFighters; ++f)
        for (const Case& c : kCases) {
            Picture p = kztest::LoadPicture(SheetFile(f, c.sheet));
            ASSERT_TRUE(p);
            for (int cell = 0; cell < kCells; ++cell) {
                const Cell box = SheetCell(f, c.sheet, cell);
                int touching = 0;
                for (int y = 0; y < box.h; ++y)
                    for (int x = 0; x < box.w; ++x) {
                        const bool nearSide = x < c.margin || x >= box.w - c.margin || y < c.margin;
                        const bool nearBottom = !c.floorMayTouch && y >= box.h - c.margin;
                        if ((nearSide || nearBottom) && Alpha(p.get(), box.x + x, box.y + y) >= kEdgeAlpha) ++touching;
                    }
                EXPECT_EQ(touching, 0) << SheetFile(f, c.sheet) << " cell " << cell;
            }
        }
}

// The cleft halves at rest (fallen frame 11, cells 22 and 23) carry the rope
// ends, each half wholly in its own cell; the dragged halves hang on their
// anchors in all 48 cells.
TEST(FighterAssets, RopesEndOnTheHalves) {
    const char* const kFallen[kFighters] = {"fallen_player.png", "fallen_cpu.png"};
    for (int f = 0; f < kFighters; ++f) {
        Picture p = kztest::LoadPicture(kFallen[f]);
        ASSERT_TRUE(p);
        for (int half = 0; half < 2; ++half) {
            const Cell cell = GridCell(22 + half, 8, 320, 320);
            const ClosingPoint rope = kFallenRopeEnds[f][half];
            // Rope ends are points of the 640-pixel fallen picture; half k is its k-th 320 pixels.
            EXPECT_GE(Alpha(p.get(), cell.x + static_cast<int>(rope.x) - 320 * half, cell.y + static_cast<int>(rope.y)),
                      kOpaque)
                << kFallen[f] << " half " << half;
            // Nothing of the resting half reaches the cell's far edge (it
            // would stay behind when the half is dragged away).
            const Extent e = ExtentOf(p.get(), cell);
            EXPECT_GT(half == 0 ? e.left : 319 - e.right, 0) << kFallen[f] << " half " << half;
        }
    }
    Picture dragged = kztest::LoadPicture("dragged_body.png");
    ASSERT_TRUE(dragged);
    for (int m = 0; m < 4 * kDragFrames; ++m) {
        const Cell cell = GridCell(m, 4, 320, 320);
        const ClosingPoint a = kDraggedAnchors[m];
        EXPECT_GE(Alpha(dragged.get(), cell.x + static_cast<int>(a.x), cell.y + static_cast<int>(a.y)), kOpaque) << "cell " << m;
    }
}

// The closing poses take over from the fighter's normal sprite without a jump:
// mapped to the canvas the way the game draws them, the first salute and
// blade-wipe cells stand on the guard's feet and span the guard's width.
TEST(FighterAssets, ClosingPosesStartWhereTheGuardStood) {
    constexpr double kTolerance = 6;  // canvas units
    // Canvas x relative to the fighter's x, canvas y; guard: design frame at
    // 1.5 units per pixel from (-240, 416); salute: 572/384 from (-286, 316.47).
    Picture salute = kztest::LoadPicture("salute.png"), wipe = kztest::LoadPicture("blade_wipe.png");
    ASSERT_TRUE(salute && wipe);
    for (int f = 0; f < kFighters; ++f) {
        Picture guard = kztest::LoadPicture(SheetFile(f, 0));
        ASSERT_TRUE(guard);
        const FighterCell c = FighterCellTable[f][0];
        const Extent g = ExtentOf(guard.get(), SheetCell(f, 0, 0));
        const double gLeft = -240 + 1.5 * (g.left + c.offsetX), gRight = -240 + 1.5 * (g.right + c.offsetX);
        const double gBottom = 416 + 1.5 * (g.bottom + c.offsetY);

        const Extent s = ExtentOf(salute.get(), GridCell(2 * 13 * f, 13, 384, 384));
        constexpr double kSaluteScale = 572.0 / 384.0;
        EXPECT_NEAR(-286 + kSaluteScale * s.left, gLeft, kTolerance) << "salute " << f;
        EXPECT_NEAR(-286 + kSaluteScale * s.right, gRight, kTolerance) << "salute " << f;
        EXPECT_NEAR(316.46875 + kSaluteScale * s.bottom, gBottom, kTolerance) << "salute " << f;

        const Extent w = ExtentOf(wipe.get(), GridCell(12 * f, 4, 320, 320));
        EXPECT_NEAR(-240 + 1.5 * w.left, gLeft, kTolerance) << "blade wipe " << f;
        EXPECT_NEAR(-240 + 1.5 * w.right, gRight, kTolerance) << "blade wipe " << f;
        EXPECT_NEAR(416 + 1.5 * w.bottom, gBottom, kTolerance) << "blade wipe " << f;
    }
}

}  // namespace
