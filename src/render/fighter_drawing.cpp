// The two fighters: sheet and frame from each fighter's state, the shadow under a
// jumping fighter, the splat on a blinded face, and the survivor's poses at the
// end of a duel (blade wiping, salute, turn, profile).
#include <algorithm>
#include <cmath>

#include "render/image_part.h"
#include "render/scene.h"
#include "shared/canvas.h"
#include "shared/image_tables.h"
#include "sim/duel.h"
#include "sim/move_table.h"
#include "sim/step.h"
#include "shared/to_int.h"

namespace {

constexpr int kFramesPerAction = 48;  // animation frames per action; two per sheet cell
constexpr int kLastFrame = kFramesPerAction - 1;
constexpr int kLastSpinCell = kActionFrames - 1;

// ---- Sheets by role ----
constexpr int kIdleSheet = 0;
constexpr int kWalkSheet = 1;
constexpr int kParrySheet = 5;
constexpr int kFallSheet = 7;       // Collapse and Tumble
constexpr int kHeadlessSheet = 9;   // a beheaded body collapsing

// ---- Timing ----
constexpr float kIdleLoop = 1.6f;         // s per breathing cycle
constexpr float kParryLoop = 1.05f;       // s per parrying sweep
constexpr float kHeadlessFall = 1.05f;    // s the headless body takes to collapse
constexpr float kMinDuration = 0.01f;
constexpr float kTumbleFallEnd = 0.43f;   // share of the tumble spent falling
constexpr float kTumbleRiseStart = 0.55f; // share after which it rises again
constexpr float kTumbleRiseShare = 0.45f;

// ---- Placement on the floor ----
constexpr float kFighterBox = 480.0f;     // the 320 design frame on the canvas
constexpr float kCanvasFloorY = 896.0f;   // the floor line of the feet, canvas units
constexpr float kAirShadowMinLift = 1.0f;
constexpr float kAirShadowHalfWidth = 36.0f;
constexpr float kAirShadowShrink = 0.13f;  // per unit of lift
constexpr float kAirShadowY = 880.0f;
constexpr float kAirShadowHeight = 14.0f;
constexpr ARGB kAirShadowColour = 0x44120E14;

// ---- Face splash: cell 2 of the drop sheet ----
constexpr float kFaceSplashCellX = 256.0f;
constexpr float kDropCellSize = 128.0f;
constexpr float kFaceSplashAnchorX = 15.0f, kFaceSplashAnchorY = 10.0f;
constexpr float kFaceSplashWidth = 60.0f, kFaceSplashHeight = 40.0f;

// ---- Closing poses ----
constexpr float kClosingCellSize = 320.0f;   // blade-wipe and profile cells
constexpr float kClosingCellLeft = -240.0f;  // 480 canvas box centred on the fighter
constexpr float kClosingCellTop = 416.0f;    // standing on canvas row 896
constexpr int kBladeWipeColumns = 4;
constexpr int kBladeWipeRowsPerFighter = 3;
constexpr float kWipeStep = 0.18f;           // s per cell while taking up or putting away the cloth
constexpr float kWipeEdge = 0.72f;           // s of taking up and of putting away
constexpr int kWipeTakeUpLast = 3;
constexpr int kWipePutAwayFirst = 8;
constexpr int kWipePutAwayLast = 11;
constexpr float kWipeTableRate = 8.0f;       // table entries per second, near enough
constexpr int kWipeCycle = 10;
constexpr int kWipeReturnEntry = 4;          // the entry showing cell 8, where the wiping ends
constexpr int kWipePingPong[kWipeCycle] = {4, 5, 6, 7, 8, 9, 8, 7, 6, 5};
static_assert(kWipePingPong[kWipeReturnEntry] == kWipePutAwayFirst, "the wiping hands over to putting away");

constexpr float kSaluteStart = 0.3f;
constexpr float kSaluteRaise = 0.72f;
constexpr float kSaluteLower = 0.47f;
constexpr int kSaluteLastCell = 24;
constexpr int kSaluteColumns = 13;
constexpr int kSaluteRowsPerFighter = 2;
constexpr float kSaluteCellSize = 384.0f;
constexpr float kSaluteAnchorX = 143.0f;     // arena units left of the feet
constexpr float kSaluteTop = 316.46875f;
constexpr float kSaluteBox = 572.0f;

constexpr float kTurnTime = 0.42f;
constexpr int kTurnLastCell = 11;
constexpr float kProfileSteps = 12.0f;       // walk frames stepped through after the embrace

int ClampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// A float frame position to a frame index, clamped before the conversion.
int FrameOf(float position, int last) {
    return ToIntClamped(std::min(std::max(position, 0.0f), static_cast<float>(last)));
}

int PaintedFacing(int fighter) { return fighter == kPlayerIndex ? +1 : -1; }

// The loop clock of the breathing and parrying animations: scenery time where
// the duel clock stands still (title, closing view), the state time otherwise.
float LoopProgress(const DuelState& g, const Fighter& f, bool closingView, float loop) {
    const float t = (g.phase == Title || closingView) ? g.ambientClock : f.stateTime;
    return std::fmod(t, loop) / loop;
}

int TumbleFrame(const Fighter& f) {
    const float v = Clamp01(f.stateTime / std::max(f.stateDuration, kMinDuration));
    const float w = v < kTumbleRiseStart ? v / kTumbleFallEnd : (1.0f - v) / kTumbleRiseShare;
    return ToIntClamped(Clamp01(w) * static_cast<float>(kLastFrame));
}

void DrawAirShadow(DrawContext& ctx, const Fighter& f) {
    if (!(f.lift > kAirShadowMinLift)) return;
    const float hw = kAirShadowHalfWidth - kAirShadowShrink * f.lift;
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(kAirShadowColour, &brush);
    Check(ctx, GdipFillEllipse(ctx.graphics, brush, kArenaToCanvas * (f.x - hw), kAirShadowY,
                               2.0f * kArenaToCanvas * hw, kAirShadowHeight));
    GdipDeleteBrush(brush);
}

void DrawFaceSplash(DrawContext& ctx, const Fighter& f) {
    if (!(f.splatTimer > 0.0f) || f.beheaded || f.health == 0) return;
    DrawImagePart(ctx, ctx.images->images[DropSheet].image, kArenaToCanvas * (f.x - kFaceSplashAnchorX),
                  kArenaToCanvas * (HeadMarkY(f) - kFaceSplashAnchorY), kFaceSplashWidth, kFaceSplashHeight,
                  kFaceSplashCellX, 0.0f, kDropCellSize, kDropCellSize);
}

void DrawFromState(DrawContext& ctx, const DuelState& g, int fighter, bool closingView) {
    const Fighter& f = FighterAt(g, fighter);
    const FighterFrame choice = ChooseFighterFrame(g, f, closingView);
    DrawAirShadow(ctx, f);
    DrawFighterCell(ctx, fighter, choice.sheet, choice.frame, kArenaToCanvas * f.x,
                    kArenaToCanvas * (kFloorY - f.lift), kFighterBox, kFighterBox);
    DrawFaceSplash(ctx, f);
}

// One 320-pixel cell of a closing sheet in the 480 canvas box standing at the
// fighter's feet, mirrored about them when asked.
void DrawStandingCell(DrawContext& ctx, GpImage* sheet, float x, bool mirrored, float sx, float sy) {
    const GraphicsState saved = SaveGraphics(ctx);
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, kArenaToCanvas * x, 0.0f));
    if (mirrored) Check(ctx, GdipScaleWorldTransform(ctx.graphics, -1.0f, 1.0f));
    DrawImagePart(ctx, sheet, kClosingCellLeft, kClosingCellTop, kFighterBox, kFighterBox, sx, sy,
                  kClosingCellSize, kClosingCellSize);
    RestoreGraphics(ctx, saved);
}

}  // namespace

void DrawFighterCell(DrawContext& ctx, int fighter, int sheet, int frame, float x, float y,
                     float w, float h) {
    const FighterCell& c = FighterCellTable[fighter][sheet];
    const float sx = w / static_cast<float>(kFighterDesignSize);
    const float sy = h / static_cast<float>(kFighterDesignSize);
    const bool spin = sheet == kSpinSheet;
    const int cell = spin ? frame : frame / 2;
    const int columns = spin ? kSpinSheetColumns : kSheetColumns;
    const int column = cell % columns, row = cell / columns;
    DrawImagePart(ctx, ctx.images->fighterSheets[fighter][sheet].image, x - w * 0.5f + static_cast<float>(c.offsetX) * sx,
                  (y - h) + static_cast<float>(c.offsetY) * sy, static_cast<float>(c.width) * sx,
                  static_cast<float>(c.height) * sy, static_cast<float>(column * c.width),
                  static_cast<float>(row * c.height), static_cast<float>(c.width), static_cast<float>(c.height));
}

FighterFrame ChooseFighterFrame(const DuelState& g, const Fighter& f, bool closingView) {
    if (f.beheaded)
        return {kHeadlessSheet, FrameOf(g.resultClock / kHeadlessFall * kFramesPerAction, kLastFrame)};
    switch (f.state) {
        case Tumble:
            return {kFallSheet, TumbleFrame(f)};
        case Walk:
        case Shoved:
            return {kWalkSheet, FrameOf(f.walkPhase * kFramesPerAction, kLastFrame)};
        case Idle:
            return {kIdleSheet, FrameOf(LoopProgress(g, f, closingView, kIdleLoop) * kFramesPerAction, kLastFrame)};
        case Parry:
            return {kParrySheet,
                    FrameOf(LoopProgress(g, f, closingView, kParryLoop) * kFramesPerAction, kLastFrame)};
        case SpinStrike:
            return {kSpinSheet, ClampInt(ActionFrame(f), 0, kLastSpinCell)};
        default: {
            const int sheet = (f.state >= 0 && f.state < kFighterSheetCount) ? f.state : kIdleSheet;
            const float p = f.stateTime / std::max(f.stateDuration, kMinDuration);
            int frame = FrameOf(p * kFramesPerAction, kLastFrame);
            if (f.state == Roll && f.movingAway) frame = kLastFrame - frame;  // a roll away plays backwards
            return {sheet, frame};
        }
    }
}

int BladeWipeCell(float d, float r) {
    if (d < kWipeEdge) return ClampInt(ToIntClamped(d / kWipeStep), 0, kWipeTakeUpLast);
    if (r <= kWipeEdge)
        return kWipePutAwayFirst + FrameOf((kWipeEdge - r) / kWipeStep, kWipePutAwayLast - kWipePutAwayFirst);
    // The middle swings back and forth through the table; n whole cycles (plus
    // four entries) are fitted in, so the last entry shown is the hand-over cell.
    const float m = std::max(d + r - 2.0f * kWipeEdge, kMinDuration);
    float n = std::round((m * kWipeTableRate - kWipeReturnEntry) / kWipeCycle);
    if (n < 1.0f) n = 0.0f;
    const float progress = Clamp01((d - kWipeEdge) / m);
    const int entry = ToIntClamped((n * kWipeCycle + kWipeReturnEntry) * progress) % kWipeCycle;
    return kWipePingPong[entry];
}

ClosingPoseChoice ChooseClosingPose(const DuelState& g, int fighter) {
    const Fighter& f = FighterAt(g, fighter);
    const ClosingPlan& plan = g.closing;
    const float t = g.resultClock;
    const float fall = ClosingFallTime(g);
    const float embraceStart = ClosingEmbraceStart(g);
    const float embraceEnd = ClosingEmbraceEnd(g);
    const bool alive = f.health != 0;

    if (f.slainByHeadStrike) return {ClosingPose::Fallen, 0, false};
    if (alive && g.removals.count != 0 && t >= g.removals.entries[0].startTime) {
        const float d = t - g.removals.entries[0].startTime;
        const float r = g.removals.endTime - t;
        return {ClosingPose::BladeWipe, BladeWipeCell(d, r), plan.facing != PaintedFacing(fighter)};
    }
    if (g.closingHasWinner && alive && t >= embraceStart && t < embraceEnd)
        return {ClosingPose::Hidden, 0, false};
    if (g.closingBeheading && alive && t >= kSaluteStart && t < kFallTimeBeheading) {
        const float raised = Clamp01((t - kSaluteStart) / kSaluteRaise);
        const float lowered = Clamp01((kFallTimeBeheading - t) / kSaluteLower);
        const int cell = ToIntClamped(std::min(lowered, raised) * kSaluteLastCell + 0.5f);
        return {ClosingPose::Salute, cell, false};
    }
    if (g.closingHasWinner && alive && t >= fall) {
        if (plan.winnerNear && t - fall < kTurnTime)
            return {ClosingPose::Turn,
                    std::min(ToIntClamped((t - fall) * (kTurnLastCell + 1) / kTurnTime), kTurnLastCell), false};
        const float q = t - embraceEnd;
        const int row = (q >= 0.0f && q < 1.0f) ? static_cast<int>(q * kProfileSteps) : 0;
        return {ClosingPose::Profile, row, plan.facing < 0};
    }
    return {ClosingPose::Normal, 0, false};
}

void DrawFighter(DrawContext& ctx, const DuelState& g, int fighter, bool closingView) {
    if (!closingView) {
        DrawFromState(ctx, g, fighter, closingView);
        return;
    }
    const Fighter& f = FighterAt(g, fighter);
    const ClosingPoseChoice choice = ChooseClosingPose(g, fighter);
    switch (choice.pose) {
        case ClosingPose::Fallen:
        case ClosingPose::Hidden:
            return;
        case ClosingPose::BladeWipe: {
            const int column = choice.cell % kBladeWipeColumns;
            const int row = choice.cell / kBladeWipeColumns + kBladeWipeRowsPerFighter * fighter;
            DrawStandingCell(ctx, ctx.images->images[BladeWipeSheet].image, f.x, choice.mirrored,
                             static_cast<float>(column) * kClosingCellSize, static_cast<float>(row) * kClosingCellSize);
            return;
        }
        case ClosingPose::Salute: {
            const int column = choice.cell % kSaluteColumns;
            const int row = choice.cell / kSaluteColumns + kSaluteRowsPerFighter * fighter;
            DrawImagePart(ctx, ctx.images->images[SaluteSheet].image, kArenaToCanvas * (f.x - kSaluteAnchorX), kSaluteTop,
                          kSaluteBox, kSaluteBox, static_cast<float>(column) * kSaluteCellSize,
                          static_cast<float>(row) * kSaluteCellSize, kSaluteCellSize, kSaluteCellSize);
            return;
        }
        case ClosingPose::Turn:
            DrawFighterCell(ctx, fighter, kSpinSheet, choice.cell, kArenaToCanvas * f.x, kCanvasFloorY,
                            kFighterBox, kFighterBox);
            return;
        case ClosingPose::Profile: {
            const int column = (g.closingWomanOnRight ? 1 : 0) + 2 * fighter;
            DrawStandingCell(ctx, ctx.images->images[ProfileWalkSheet].image, f.x, choice.mirrored,
                             static_cast<float>(column) * kClosingCellSize,
                             static_cast<float>(choice.cell) * kClosingCellSize);
            return;
        }
        case ClosingPose::Normal:
            DrawFromState(ctx, g, fighter, closingView);
            return;
    }
}
