// The cheering woman at the side of the terrace: during the duel she runs in
// from her edge, cheers and runs out again; after a duel with a winner she
// stands cheering at her place until she runs to him, and again once she is back.
#include <cmath>

#include "render/closing.h"
#include "sim/duel.h"
#include "shared/to_int.h"

namespace {

// CheerSheet: 4 poses of 256 pixels per row, row 0 the left woman, row 1 the right.
constexpr int kCheerCellSize = 256;
constexpr int kCheerCycle[] = {0, 1, 2, 3, 2, 3, 2, 1};
constexpr int kCheerCycleLength = sizeof(kCheerCycle) / sizeof(kCheerCycle[0]);
static_assert(kCheerCycleLength == 8, "the cheering cycle has eight steps");
constexpr float kCheerPosesPerSecond = 6.0f;
// The cheering pose is drawn 260 canvas units square, 65 arena units left of
// her place; its bottom lies on the running frames' feet line.
constexpr float kCheerOffsetX = 65.0f;
constexpr float kCheerTop = 540.03125f;
constexpr float kCheerSize = 260.0f;

// RunnerSheet: 6 columns of 256-pixel cells, 12 frames per woman in two rows;
// the feet are at pixel row 254, which is 254/128 of the half-size below the top.
constexpr int kRunnerColumns = 6;
constexpr int kRunnerCellSize = 256;
constexpr int kRunnerRowsPerWoman = 2;
constexpr float kRunnerFeetRatio = 1.984375f;  // 254 / 128

// Her visit at the side: running in during the first second, standing from 1
// to 3.8 s, running out in the last second; one running cycle per 90 units.
constexpr float kRunInEnd = 1.0f;
constexpr float kRunOutStart = 3.8f;
constexpr float kPlaceLeftX = 118.0f;
constexpr float kPlaceRightX = 842.0f;
constexpr int kRunFrames = 12;
constexpr float kRunCycleLength = 90.0f;
constexpr float kTerraceFeetY = 399.0f;
constexpr float kTerraceSize = 130.0f;

void DrawCheeringPose(DrawContext& ctx, float x, int woman, int column) {
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->images[CheerSheet].image, (x - kCheerOffsetX) * 2.0f, kCheerTop,
                                     kCheerSize, kCheerSize, static_cast<float>(column * kCheerCellSize),
                                     static_cast<float>(woman * kCheerCellSize), kCheerCellSize, kCheerCellSize,
                                     UnitPixel, nullptr, nullptr, nullptr));
}

}  // namespace

int CheerPoseColumn(float t) {
    const int step = ToIntClamped(t * kCheerPosesPerSecond);
    return kCheerCycle[((step % kCheerCycleLength) + kCheerCycleLength) % kCheerCycleLength];
}

TerraceWomanPose ComputeTerraceWoman(const DuelState& g, bool closingView) {
    TerraceWomanPose pose = {false, false, 0, 0.0f, 0, false};
    if (closingView && g.closingHasWinner) {
        // She stands cheering at her place before she sets off and after she is
        // back; in between the reward sequence draws her.
        const RewardTimes times = ComputeRewardTimes(g);
        const float cc = g.resultClock;
        if (cc < times.delay || cc >= times.end) {
            pose = {true, true, g.closingWomanOnRight ? 1 : 0, g.closing.womanX, CheerPoseColumn(cc), false};
        }
        return pose;
    }
    const float t = g.cheerTimer;
    if (t < 0) return pose;
    const int woman = g.cheerOnRight ? 1 : 0;
    const float x = WomanEdgeX(g.cheerOnRight, t);
    if (t < kRunInEnd || t > kRunOutStart) {
        const bool runningIn = t < kRunInEnd;
        const float start = runningIn ? (woman ? kWomanRightEdgeX : kWomanLeftEdgeX) : (woman ? kPlaceRightX : kPlaceLeftX);
        const int frame = ToIntClamped(std::fabs(x - start) * kRunFrames / kRunCycleLength) % kRunFrames;
        // She faces the way she runs: in toward the arena, out toward her edge.
        const bool facesRight = (woman == 0) == runningIn;
        return {true, false, woman, x, frame, facesRight};
    }
    return {true, true, woman, x, CheerPoseColumn(t), false};
}

void DrawTerraceWoman(DrawContext& ctx, const DuelState& g, bool closingView) {
    const TerraceWomanPose pose = ComputeTerraceWoman(g, closingView);
    if (!pose.shown) return;
    if (pose.cheering) {
        DrawCheeringPose(ctx, pose.x, pose.woman, pose.frame);
    } else {
        DrawWomanCell(ctx, pose.x, kTerraceFeetY, kTerraceSize, pose.woman, pose.facesRight, pose.frame);
    }
}

void DrawWomanCell(DrawContext& ctx, float x, float y, float size, int woman, bool facesRight,
                   int frame) {
    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, 2.0f * x, 2.0f * y));
    if (!facesRight) Check(ctx, GdipScaleWorldTransform(ctx.graphics, -1.0f, 1.0f));
    const int column = frame % kRunnerColumns;
    const int row = frame / kRunnerColumns + kRunnerRowsPerWoman * woman;
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->images[RunnerSheet].image, -size, -kRunnerFeetRatio * size,
                                     2.0f * size, 2.0f * size, static_cast<float>(column * kRunnerCellSize),
                                     static_cast<float>(row * kRunnerCellSize), kRunnerCellSize, kRunnerCellSize,
                                     UnitPixel, nullptr, nullptr, nullptr));
    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
}
