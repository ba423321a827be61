// The old attendant who clears away a cleft body: she walks in with her broom,
// sweeps up the blood, steps back to her pulling place, bends for the two ropes
// and drags both halves off the arena, walking backward.
#include <array>
#include <algorithm>
#include <cmath>

#include "render/closing.h"
#include "shared/art_contracts.h"
#include "shared/canvas.h"
#include "shared/to_int.h"
#include "sim/duel.h"

namespace {

// SweeperSheet and HaulerSheet: 6 columns of 256-pixel cells, the attendant
// facing left with her feet at pixel (152, 249); drawn at 0.85 arena units per
// pixel with her feet on y = 446.
constexpr int kAttendantColumns = 6;
constexpr int kAttendantCellSize = 256;
constexpr PointF kAttendantFeet = {152, 249};
constexpr float kAttendantScale = 0.85f;
constexpr float kAttendantFloorY = 446.0f;

constexpr int kCycleFrames = 12;
constexpr float kWalkCycleLength = 82.0f;  // units per walking cycle
constexpr float kSweepFramesPerSecond = 14.0f;
constexpr int kSweepFirstFrame = 12;
constexpr float kPullCycleLength = 70.0f;  // units per pulling cycle
constexpr int kPullFirstFrame = 12;

// Her hand in each HaulerSheet cell, pixels.
constexpr std::array<PointF, kHaulerFrameCount> kHaulerHand = ArtPointsAs<PointF>(kHaulerHandPoints);

// The ropes: held from bending frame 4 on, slack (sag 8) until the pull begins,
// then nearly taut (sag 2); never sagging below the floor.
constexpr int kFirstHoldingFrame = 4;
constexpr float kSlackSag = 8.0f;
constexpr float kTautSag = 2.0f;
constexpr float kRopeFloorY = 446.0f;
constexpr float kSecondRopeDrop = 2.0f;  // the second rope leaves her hand a little lower
constexpr ARGB kRopeColour = 0xEB734E2B;
constexpr float kRopeWidth = 1.8f;


void DrawRopes(DrawContext& ctx, const RemovalEntry& e, const AttendantPose& pose, float t) {
    const PointF hand = kHaulerHand[pose.frame];
    const float handX = (hand.x - kAttendantFeet.x) * e.direction * kAttendantScale + pose.x;
    const float handY = (hand.y - kAttendantFeet.y) * kAttendantScale + kAttendantFloorY;
    const float sag = t < e.dragStartTime ? kSlackSag : kTautSag;
    for (int j = 0; j < 2; ++j) {
        const PointF p = RopeEndPoint(e, j, t);
        const float y0 = handY + kSecondRopeDrop * static_cast<float>(j);
        GpPen* pen = nullptr;
        GdipCreatePen1(kRopeColour, kRopeWidth, UnitWorld, &pen);
        Check(ctx, GdipDrawBezier(ctx.graphics, pen, handX, y0, handX + (p.x - handX) * 0.33f,
                                  y0 + (p.y - y0) * 0.33f + sag, handX + (p.x - handX) * 0.67f,
                                  std::min(y0 + (p.y - y0) * 0.67f + sag, kRopeFloorY), p.x, p.y));
        if (pen) GdipDeletePen(pen);
    }
}

}  // namespace

AttendantPose ComputeAttendantPose(const RemovalEntry& e, float t) {
    if (t < e.arriveTime) {
        const float x = e.entryX + (e.reachX - e.entryX) * Clamp01((t - e.startTime) / (e.arriveTime - e.startTime));
        const int frame = ToIntClamped(std::fabs(x - e.entryX) * kCycleFrames / kWalkCycleLength) % kCycleFrames;
        return {x, frame, false};
    }
    if (t < e.grabEndTime) {
        const int frame = ToIntClamped((t - e.arriveTime) * kSweepFramesPerSecond) % kCycleFrames;
        return {e.reachX, frame + kSweepFirstFrame, false};
    }
    if (t < e.pullReadyTime) {
        // Stepping back to the pulling place, still facing the body: the walk cycle backward.
        const float x = e.reachX + (e.pullX - e.reachX) *
                                       Clamp01((t - e.grabEndTime) / (e.pullReadyTime - e.grabEndTime));
        const int step = ToIntClamped(std::fabs(x - e.reachX) * kCycleFrames / kWalkCycleLength) % kCycleFrames;
        return {x, kCycleFrames - 1 - step, false};
    }
    if (t < e.dragStartTime) {
        const int frame = ToIntClamped((t - e.pullReadyTime) * kCycleFrames / kAttendantSetSeconds);
        return {e.pullX, std::min(std::max(frame, 0), kCycleFrames - 1), true};
    }
    const float w = DragDistance(e, t);
    const int frame = ToIntClamped(w * kCycleFrames / kPullCycleLength) % kCycleFrames;
    return {e.pullX + w * e.direction, frame + kPullFirstFrame, true};
}

void DrawSweepers(DrawContext& ctx, const DuelState& g) {
    const float t = g.resultClock;
    const int count = std::min<int32_t>(g.removals.count, 2);
    for (int i = 0; i < count; ++i) {
        const RemovalEntry& e = g.removals.entries[i];
        if (!(e.startTime <= t && t < e.endTime)) continue;
        const AttendantPose pose = ComputeAttendantPose(e, t);

        GraphicsState saved = 0;
        Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
        Check(ctx, GdipScaleWorldTransform(ctx.graphics, 2.0f, 2.0f));
        if (pose.hauling && pose.frame >= kFirstHoldingFrame) DrawRopes(ctx, e, pose, t);

        const SpriteSheet& sheet = ctx.images->images[pose.hauling ? HaulerSheet : SweeperSheet];
        Check(ctx, GdipTranslateWorldTransform(ctx.graphics, pose.x, kAttendantFloorY));
        Check(ctx, GdipScaleWorldTransform(ctx.graphics, kAttendantScale * e.direction, kAttendantScale));
        Check(ctx, GdipDrawImageRectRect(ctx.graphics, sheet.image, -kAttendantFeet.x, -kAttendantFeet.y,
                                         kAttendantCellSize, kAttendantCellSize,
                                         static_cast<float>((pose.frame % kAttendantColumns) * kAttendantCellSize),
                                         static_cast<float>((pose.frame / kAttendantColumns) * kAttendantCellSize),
                                         kAttendantCellSize, kAttendantCellSize, UnitPixel, nullptr, nullptr,
                                         nullptr));
        Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
    }
}
