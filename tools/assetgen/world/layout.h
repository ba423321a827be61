// Where the world's things stand, in the units the game draws with, and the
// conversions into the backdrop bitmap and into sprite cells. Every position
// the backdrop and the scenery sprites must agree on is derived here, from the
// numbers the game's drawing code uses, so the two can never drift apart.
#pragma once

#include <array>

#include "shared/art_contracts.h"
#include "shared/image_tables.h"

struct Point {
    double x, y;
};

struct Box {
    double x, y, w, h;
};

// ---- Spaces --------------------------------------------------------------------
// Canvas: 1920 by 1080, the game's drawing space (twice the arena units).
constexpr double kCanvasWidth = 1920, kCanvasHeight = 1080;
constexpr double kArenaToCanvas = 2;
// Backdrop units: 840 by 473, the space of the sky polygon and the smoke plumes.
constexpr double kBackdropUnitsWidth = 840, kBackdropUnitsHeight = 473;

constexpr Point CanvasToBitmap(Point p) {
    return {p.x * kBackdropWidth / kCanvasWidth, p.y * kBackdropHeight / kCanvasHeight};
}
constexpr Point UnitsToBitmap(Point p) {
    return {p.x * kBackdropWidth / kBackdropUnitsWidth, p.y * kBackdropHeight / kBackdropUnitsHeight};
}
constexpr Point CanvasToUnits(Point p) {
    return {p.x * kBackdropUnitsWidth / kCanvasWidth, p.y * kBackdropUnitsHeight / kCanvasHeight};
}

// ---- Sky -----------------------------------------------------------------------
// The sky above the ridge, in backdrop units: the game clips the drifting cloud
// band to it, so the painted ridge and castle must follow it exactly.
constexpr std::array<Point, kSkyVertexCount> kSkyPolygon = ArtPointsAs<Point>(kSkyOutline);
// The castle ruin stands on the ridge from this x (backdrop units) to the right edge.
constexpr double kCastleLeftUnits = 704;

// ---- Cloud band and smoke ------------------------------------------------------
constexpr int kCloudBandWidth = 560, kCloudBandHeight = 145;
constexpr int kSmokeCellWidth = 144, kSmokeCellHeight = 192;
constexpr int kSmokeColumns = 5, kSmokeLoopFrames = 40, kSmokeLoops = 3;
constexpr int kSmokeLoopRows = kSmokeLoopFrames / kSmokeColumns;
// Destinations of the three plumes (backdrop units; one cell pixel = one unit).
constexpr Point kSmokePlumeDest[kSmokeLoops] = {{-5, 58}, {705, 58}, {669, 12}};

// ---- Fire bowls ----------------------------------------------------------------
constexpr int kFlameCell = 256, kFlameColumns = 6, kFlameFrames = 24;
// The flame rectangles on the canvas: left bowl, right bowl.
constexpr Box kFlameRect[2] = {{-22, 458, 144, 116}, {1806, 464, 144, 116}};
// In a flame cell: the flame's root on the bowl and the usual height of its tip.
constexpr Point kFlameRootInCell{128, 232};
constexpr double kFlameTipInCellY = 48;
constexpr double kFlameRootHalfWidthInCell = 82;

constexpr Point FlameCellToCanvas(int bowl, Point cell) {
    return {kFlameRect[bowl].x + cell.x * kFlameRect[bowl].w / kFlameCell,
            kFlameRect[bowl].y + cell.y * kFlameRect[bowl].h / kFlameCell};
}
// Where a bowl's flame sits on the canvas, and so where its bowl rim is.
constexpr Point FlameRootOnCanvas(int bowl) { return FlameCellToCanvas(bowl, kFlameRootInCell); }

// ---- Forge chimney -------------------------------------------------------------
// The chimney mouth inside the forge plume's cell; the backdrop's chimney is
// built up to this point.
constexpr Point kChimneyMouthInPlumeCell{70, 150};
constexpr Point ChimneyMouthOnBitmap() {
    return UnitsToBitmap({kSmokePlumeDest[2].x + kChimneyMouthInPlumeCell.x,
                          kSmokePlumeDest[2].y + kChimneyMouthInPlumeCell.y});
}

// Where each smoke loop starts inside its cell: above the bowls' flame tips,
// and at the chimney mouth.
constexpr Point SmokeSourceInCell(int loop) {
    if (loop == 2) return kChimneyMouthInPlumeCell;
    const Point tip = CanvasToUnits(FlameCellToCanvas(loop, {kFlameRootInCell.x, kFlameTipInCellY}));
    return {tip.x - kSmokePlumeDest[loop].x, tip.y - kSmokePlumeDest[loop].y};
}

// ---- Terrace -------------------------------------------------------------------
constexpr double kFloorCanvasY = 448 * kArenaToCanvas;   // the fighters' feet
// The women stand at the terrace's back edge (feet on canvas y 800); the
// balustrade's foot lies a little behind them.
constexpr double kWomanFeetCanvasY = 800;
constexpr double kTerraceBackCanvasY = 784;
