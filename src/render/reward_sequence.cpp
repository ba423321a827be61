// The winner's reward: the woman runs from her place at the terrace side to the
// winner, embraces and kisses him, lets go, and runs back. She runs on two legs
// (to the meeting point, then to the winner), growing as she comes toward the
// viewer, and passes in front of the fighters once her feet are low enough.
#include <algorithm>
#include <cmath>

#include "render/closing.h"
#include "shared/to_int.h"
#include "sim/duel.h"

namespace {

// Her path: leg 1 from her place (y 399, size 130) to the meeting point
// (y 417, size 159), leg 2 from there to the winner (y 442, size 188).
constexpr float kPlaceY = 399.0f;
constexpr float kMeetY = 417.0f;
constexpr float kWinnerY = 442.0f;
constexpr float kPlaceSize = 130.0f;
constexpr float kMeetSize = 159.0f;
constexpr float kWinnerSize = 188.0f;
constexpr float kLeg1Rise = kMeetY - kPlaceY;
constexpr float kLeg2Rise = kWinnerY - kMeetY;
constexpr float kLeg1Growth = kMeetSize - kPlaceSize;
constexpr float kLeg2Growth = kWinnerSize - kMeetSize;
// Feet at or below this line: she is in front of the fighters.
constexpr float kFrontLayerY = 439.0f;

// WomanWalkSheet: frames 0..5 running to a stop, 5..11 turning about.
constexpr float kStopTime = 0.22f;  // the last seconds of a run shown stopping
constexpr int kStopFrames = 6;
constexpr int kTurnFirstFrame = 5;
constexpr int kTurnSteps = 7;
constexpr int kWalkSheetColumns = 6;
constexpr int kWalkCellSize = 256;
constexpr int kWalkRowsPerWoman = 2;
constexpr float kWalkFeetRow = 254.0f / 256.0f;
// RunnerSheet: one running cycle of 12 frames per 88 units of path.
constexpr int kRunFrames = 12;
constexpr float kRunCycleLength = 88.0f;

// EmbraceSheet: 6 columns of 320-pixel cells, 6 rows (36 frames) per block;
// the pair is drawn 240 arena units square, centred on the winner, on the floor.
constexpr int kEmbraceColumns = 6;
constexpr int kEmbraceCellSize = 320;
constexpr int kEmbraceRowsPerBlock = 6;
constexpr float kEmbraceLeft = -120.0f;
constexpr float kEmbraceTop = 208.0f;
constexpr float kEmbraceSize = 240.0f;
// Approach 0..17 over 1.05 s, the kiss 18..29 looped (24 frames per 1.4 s)
// until 2.45 s, then the release list over 1.05 s.
constexpr float kApproachTime = 1.05f;
constexpr int kApproachFrames = 18;
constexpr float kKissEnd = 2.45f;
constexpr float kKissLoopTime = 1.4f;
constexpr float kKissFramesPerLoopTime = 24.0f;
constexpr int kKissFirstFrame = 18;
constexpr int kKissFrames = 12;
constexpr float kReleaseTime = 1.05f;
constexpr int kReleaseFrames[] = {30, 31, 32, 33, 34, 35, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr int kReleaseCount = sizeof(kReleaseFrames) / sizeof(kReleaseFrames[0]);
static_assert(kReleaseCount == 18, "letting go, then the approach backward");

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
int ClampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

int TurnFrame(float q) { return kTurnFirstFrame + ClampInt(ToIntClamped(q * kTurnSteps), 0, kTurnSteps - 1); }

void DrawEmbrace(DrawContext& ctx, const DuelState& g, float b) {
    const bool cpuWon = g.player.health == 0;
    const Fighter& winner = cpuWon ? g.cpu : g.player;
    const int block = 2 * (cpuWon ? 1 : 0) + (g.closingWomanOnRight ? 1 : 0);
    const int frame = EmbraceFrame(b);
    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, 2.0f * winner.x, 0.0f));
    if (g.closing.facing < 0) Check(ctx, GdipScaleWorldTransform(ctx.graphics, -1.0f, 1.0f));
    DrawSheetCell(ctx, ctx.images->images[EmbraceSheet], frame % kEmbraceColumns,
                  frame / kEmbraceColumns + kEmbraceRowsPerBlock * block, kEmbraceCellSize, kEmbraceLeft,
                  kEmbraceTop, kEmbraceSize, kEmbraceSize);
    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
}

void DrawWalkingWoman(DrawContext& ctx, const DuelState& g, const WomanPose& p) {
    const int woman = g.closingWomanOnRight ? 1 : 0;
    if (!p.stopSheet) {
        DrawWomanCell(ctx, p.x, p.y, p.size, woman, p.facesRight, p.frame);
        return;
    }
    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, 2.0f * p.x, 2.0f * p.y));
    if (!p.facesRight) Check(ctx, GdipScaleWorldTransform(ctx.graphics, -1.0f, 1.0f));
    DrawSheetCell(ctx, ctx.images->images[WomanWalkSheet], p.frame % kWalkSheetColumns,
                  p.frame / kWalkSheetColumns + kWalkRowsPerWoman * woman, kWalkCellSize, -p.size * 0.5f,
                  -p.size * kWalkFeetRow, p.size, p.size);
    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
}

}  // namespace

RewardTimes ComputeRewardTimes(const DuelState& g) {
    RewardTimes times;
    times.delay = ClosingFallTime(g);
    times.turn = ClosingTurnTime(g);
    times.walk = ClosingApproach(g);
    times.embrace = ClosingEmbraceStart(g);
    times.walkBack = ClosingEmbraceEnd(g);
    times.end = ClosingWalkBackEnd(g);
    return times;
}

WomanPose RewardWalkPose(const ClosingPlan& plan, float t, bool back) {
    const float W = plan.womanX, M = plan.meetX, S = plan.winnerStepX;
    const float m = plan.womanWalkTime, o = plan.winnerWalkTime;
    const bool right1 = M >= W;
    const bool neg = plan.facing < 0;
    const float turn = ClosingTurnTime(plan);
    const float L = m + turn + o;

    if (back) {
        // After the embrace she first turns about where it left her.
        if (t < kWalkBackExtra) return {S, kWinnerY, kWinnerSize, TurnFrame(t / kWalkBackExtra), true, neg};
        t -= kWalkBackExtra;
    }
    // The walk back is the walk there with time reversed.
    const float r = Clamp(back ? L - t : t, 0.0f, L);

    if (turn > 0 && m <= r && r < m + turn) {
        const float q = (r - m) / turn;
        return {M, kMeetY, kMeetSize, TurnFrame(back ? 1.0f - q : q), true, back ? !neg : right1};
    }

    const bool leg1 = r < m;
    const float tau = leg1 ? m : o;
    const float e = leg1 ? r : r - m - turn;
    const float v = Clamp(e / tau, 0.0f, 1.0f);

    // Without a turn she runs through the meeting point at the slower leg's
    // average speed; with one she starts and ends each leg at rest.
    const float d1 = M - W, d2 = S - M;
    float k = turn == 0 ? std::min(std::fabs(d2) / o, std::fabs(d1) / m) : 0.0f;
    const float len = leg1 ? std::fabs(d1) : std::fabs(d2);
    k = len > 0 ? k * tau / len : 0.0f;
    const float h = leg1 ? v * v * (v - 1.0f) : v * (1.0f - v) * (1.0f - v);
    const float E = Clamp(v * v * (3.0f - 2.0f * v) + k * h, 0.0f, 1.0f);

    WomanPose pose;
    if (leg1) {
        pose.x = W + d1 * E;
        pose.y = kPlaceY + kLeg1Rise * E;
        pose.size = kPlaceSize + kLeg1Growth * E;
    } else {
        pose.x = M + d2 * E;
        pose.y = kMeetY + kLeg2Rise * E;
        pose.size = kMeetSize + kLeg2Growth * E;
    }
    pose.facesRight = (leg1 ? right1 : neg) != back;

    // She runs to a stop before each halt: at the winner, back at her place,
    // and at the meeting point when she must turn there.
    if (turn > 0 || (back && leg1) || (!back && !leg1)) {
        const float rem = tau * (back ? v : 1.0f - v);
        if (rem < kStopTime) {
            pose.stopSheet = true;
            pose.frame = ClampInt(ToIntClamped((1.0f - rem / kStopTime) * kStopFrames), 0, kStopFrames - 1);
            return pose;
        }
    }

    const float G = std::hypot(std::fabs(d1), kLeg1Rise);
    const float H = std::hypot(std::fabs(d2), kLeg2Rise);
    float run = leg1 ? G * E : G + H * E;
    if (back) run = G + H - run;
    pose.stopSheet = false;
    pose.frame = ToIntClamped(run * kRunFrames / kRunCycleLength) % kRunFrames;
    return pose;
}

int EmbraceFrame(float b) {
    if (b < kApproachTime) {
        return ClampInt(ToIntClamped(b * kApproachFrames / kApproachTime), 0, kApproachFrames - 1);
    }
    if (b < kKissEnd) {
        return kKissFirstFrame +
               ToIntClamped((b - kApproachTime) * kKissFramesPerLoopTime / kKissLoopTime) % kKissFrames;
    }
    const int index = ToIntClamped((b - kKissEnd) * kReleaseCount / kReleaseTime);
    return kReleaseFrames[ClampInt(index, 0, kReleaseCount - 1)];
}

void DrawRewardSequence(DrawContext& ctx, const DuelState& g, int layer) {
    if (!g.closingHasWinner) return;
    const RewardTimes times = ComputeRewardTimes(g);
    const float cc = g.resultClock;
    if (cc < times.delay || cc >= times.end) return;

    if (cc >= times.embrace && cc < times.walkBack) {
        if (layer == 1) DrawEmbrace(ctx, g, cc - times.embrace);
        return;
    }

    const bool back = cc >= times.walkBack;
    const WomanPose pose = RewardWalkPose(g.closing, back ? cc - times.walkBack : cc - times.delay, back);
    const int herLayer = pose.y >= kFrontLayerY ? 1 : 0;
    if (herLayer == layer) DrawWalkingWoman(ctx, g, pose);
}

void DrawSheetCell(DrawContext& ctx, const SpriteSheet& sheet, int column, int row, int cellSize, float x, float y,
                   float w, float h) {
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, sheet.image, 2.0f * x, 2.0f * y, 2.0f * w, 2.0f * h,
                                     static_cast<float>(column * cellSize), static_cast<float>(row * cellSize),
                                     static_cast<float>(cellSize), static_cast<float>(cellSize), UnitPixel, nullptr,
                                     nullptr, nullptr));
}
