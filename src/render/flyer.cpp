// The flying creature crossing the sky on a shallow arc, wings beating, drawn
// mirrored when it flies to the left (its sheet faces right).
#include <cmath>

#include "render/image_part.h"
#include "render/scene.h"
#include "shared/canvas.h"
#include "shared/to_int.h"
#include "sim/scenery.h"

namespace {

constexpr float kWingBeatRate = 64.0f;   // cells per second
constexpr int kWingBeatCells = 48;
constexpr int kFlyerColumns = 8;
constexpr float kCellSize = 320.0f;
constexpr float kDrawnSize = 170.0f;     // canvas units, centred on the creature

}  // namespace

FlyerPose ComputeFlyerPose(float q, bool headingRight) {
    // The path the simulation releases the drop from.
    const float d = q / kFlyerCrossingSeconds;
    return {FlyerX(headingRight ? d : 1.0f - d), FlyerY(d, q), ToIntClamped(q * kWingBeatRate) % kWingBeatCells};
}

void DrawFlyer(DrawContext& ctx, const DuelState& g) {
    if (!(g.flyerTimer >= 0.0f)) return;  // waiting for its next crossing
    const FlyerPose pose = ComputeFlyerPose(g.flyerTimer, g.flyerHeadingRight);
    const GraphicsState saved = SaveGraphics(ctx);
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, kArenaToCanvas * pose.x, kArenaToCanvas * pose.y));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, g.flyerHeadingRight ? 1.0f : -1.0f, 1.0f));
    DrawImagePart(ctx, ctx.images->images[FlyerSheet].image, -kDrawnSize / 2.0f, -kDrawnSize / 2.0f, kDrawnSize, kDrawnSize,
                  static_cast<float>(pose.cell % kFlyerColumns) * kCellSize,
                  static_cast<float>(pose.cell / kFlyerColumns) * kCellSize, kCellSize, kCellSize);
    RestoreGraphics(ctx, saved);
}
