// The flying creature crossing the sky on a shallow arc, wings beating, drawn
// mirrored when it flies to the left (its sheet faces right).
#include <cmath>

#include "render/image_part.h"
#include "render/scene.h"
#include "sim/to_int.h"

namespace {

constexpr float kArenaToCanvas = 2.0f;
constexpr float kCrossingTime = 8.5f;   // s from one edge to the other
constexpr float kPathLength = 1120.0f;  // from x = -80 to x = 1040
constexpr float kPathStart = -80.0f;
constexpr float kCruiseY = 132.0f;
constexpr float kArcHeight = 21.0f;
constexpr float kHalfTurn = 3.14159f;
constexpr float kBobRate = 2.7f;         // radians per second
constexpr float kBobHeight = 3.0f;
constexpr float kWingBeatRate = 64.0f;   // cells per second
constexpr int kWingBeatCells = 48;
constexpr int kSheetColumns = 8;
constexpr float kCellSize = 320.0f;
constexpr float kDrawnSize = 170.0f;     // canvas units, centred on the creature

}  // namespace

FlyerPose ComputeFlyerPose(float q, bool headingRight) {
    const float d = q / kCrossingTime;
    const float along = headingRight ? d : 1.0f - d;
    return {along * kPathLength + kPathStart,
            kCruiseY - std::sin(d * kHalfTurn) * kArcHeight + std::sin(q * kBobRate) * kBobHeight,
            ToIntClamped(q * kWingBeatRate) % kWingBeatCells};
}

void DrawFlyer(DrawContext& ctx, const GameState& g) {
    if (!(g.flyerTimer >= 0.0f)) return;  // waiting for its next crossing
    const FlyerPose pose = ComputeFlyerPose(g.flyerTimer, g.flyerHeadingRight);
    const GraphicsState saved = SaveGraphics(ctx);
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, kArenaToCanvas * pose.x, kArenaToCanvas * pose.y));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, g.flyerHeadingRight ? 1.0f : -1.0f, 1.0f));
    DrawImagePart(ctx, g.images[FlyerSheet].image, -kDrawnSize / 2.0f, -kDrawnSize / 2.0f, kDrawnSize, kDrawnSize,
                  static_cast<float>(pose.cell % kSheetColumns) * kCellSize,
                  static_cast<float>(pose.cell / kSheetColumns) * kCellSize, kCellSize, kCellSize);
    RestoreGraphics(ctx, saved);
}
