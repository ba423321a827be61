// A fighter cleft by a head strike, once the duel is over: the two halves fall
// apart, blood pools under them and vanishes under the attendant's broom, and
// the halves slide away on their ropes when she drags them off.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/closing.h"
#include "shared/art_contracts.h"
#include "shared/canvas.h"
#include "shared/to_int.h"
#include "sim/duel.h"

namespace {

// Moments (result clock, s) at which the falling-apart picture steps on.
constexpr int kFallenFrameCount = 12;
constexpr float kFallThresholds[] = {0.055f, 0.12f, 0.18f, 0.24f, 0.3f, 0.36f, 0.42f, 0.49f, 0.57f, 0.68f, 0.82f};
static_assert(sizeof(kFallThresholds) / sizeof(kFallThresholds[0]) == kFallenFrameCount - 1,
              "one threshold between each two fallen frames");

// The hauler's pull: speed rises toward the attendant's drag speed (82 units/s)
// with a 0.18 s time constant, and each hand-over-hand grip makes it wobble by
// 1.6 units every 35 units.
constexpr float kDragRiseTime = 0.18f;
constexpr float kGripWobble = 1.6f;
constexpr float kGripWavenumber = 0.17951958f;  // 2 pi / 35 units
// Each half trails the attendant by its rope's slack (half 0, half 1).
constexpr float kRopeSlack[2] = {4.0f, 8.0f};
// How far a rope end rises as its half starts to slide, over the first 55 units.
constexpr float kRopeLift[2] = {5.0f, 2.0f};
constexpr float kRopeLiftDistance = 55.0f;

// The fallen picture is drawn at 0.75 arena units per pixel, centred on the
// body, its bottom edge on the floor.
constexpr float kFallenPictureCentre = 320.0f;
constexpr float kFallenArenaPerPixel = 0.75f;

// DraggedBodySheet: 4 columns of 320-pixel cells (the anchors: shared/art_contracts.h).
constexpr int kDraggedColumns = 4;
constexpr int kDraggedCellSize = 320;
// Drag frames 0..7 while a half is pulled straight (one per 7 units after the
// first), then frames 8..11 in a loop, one per 10 units.
constexpr float kDragStartDistance = 1.0f;
constexpr float kStraightenStep = 7.0f;
constexpr int kLastStraightenFrame = 7;
constexpr float kStraightenedDistance = 57.0f;
constexpr float kSlideStep = 10.0f;
constexpr int kSlideLoopStart = 8;
constexpr int kSlideLoopLength = 4;
// A dragged half hangs at its rope end at 1.5 canvas units per pixel.
constexpr float kDraggedScale = 1.5f;

// FallenSheets: frame i is two 320-pixel cells side by side (left half, right
// half), four frames per row; each half lies 480 canvas units wide, the pair
// centred on the fighter and standing on the canvas floor row 896.
constexpr int kFallenCellSize = 320;
constexpr int kFallenFramesPerRow = 4;
constexpr float kLyingHalfSize = 480.0f;       // canvas units
constexpr float kLyingHalfWidthArena = 240.0f;  // arena units
constexpr float kLyingTop = 416.0f;            // canvas units

// The blood pool: 28 drops appearing one by one under the body, each
// vanishing at its own moment of the attendant's sweep.
constexpr int kPoolDropCount = 28;
constexpr float kPoolFirstDrop = 0.34f;    // s after the duel's end
constexpr float kPoolDropSpacing = 0.019f;  // s per step of the appearance order
constexpr float kPoolDropHeight = 4.8f;    // canvas units
constexpr ARGB kPoolDropColour = 0xCD661114;  // alpha 205, red 102 (+3 per shade), green 17, blue 20
constexpr int kPoolShades = 7;
constexpr int kPoolRedStep = 3;


const RemovalEntry* EntryFor(const DuelState& g, int who) {
    const int count = std::min<int32_t>(g.removals.count, 2);
    for (int i = 0; i < count; ++i) {
        if (g.removals.entries[i].who == who) return &g.removals.entries[i];
    }
    return nullptr;
}

int WhoIndex(int32_t who) { return who == kCpuIndex ? kCpuIndex : kPlayerIndex; }
int HalfIndex(int half) { return half == 1 ? 1 : 0; }

void DrawPoolDrop(DrawContext& ctx, const Fighter& f, int j) {
    const ARGB colour = kPoolDropColour + (static_cast<ARGB>(kPoolRedStep * (j % kPoolShades)) << 16);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(colour, &brush);
    const float x = (static_cast<float>((79 * j % 109) - 54) + f.x) * 2.0f;
    const float y = static_cast<float>(((j % 10) + 437) * 2);
    const float w = (static_cast<float>(j % 5) * 0.8f + 2.0f) * 2.0f;
    Check(ctx, GdipFillEllipse(ctx.graphics, brush, x, y, w, kPoolDropHeight));
    if (brush) GdipDeleteBrush(brush);
}

void DrawDraggedHalf(DrawContext& ctx, const DuelState& g, const RemovalEntry& e, int who, int half, float dragged) {
    const int m = DraggedBodyCell(who, half, e.direction, dragged);
    const PointF anchor = DraggedBodyAnchor(m);
    const PointF rope = RopeEndPoint(e, half, g.resultClock);
    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, 2.0f * rope.x, 2.0f * rope.y));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, kDraggedScale * e.direction, kDraggedScale));
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->images[DraggedBodySheet].image, -anchor.x, -anchor.y,
                                     kDraggedCellSize, kDraggedCellSize,
                                     static_cast<float>((m % kDraggedColumns) * kDraggedCellSize),
                                     static_cast<float>((m / kDraggedColumns) * kDraggedCellSize),
                                     kDraggedCellSize, kDraggedCellSize, UnitPixel, nullptr, nullptr, nullptr));
    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
}

void DrawLyingHalf(DrawContext& ctx, const Fighter& f, int who, int half, int frame) {
    const float sx = static_cast<float>((2 * (frame % kFallenFramesPerRow) + half) * kFallenCellSize);
    const float sy = static_cast<float>((frame / kFallenFramesPerRow) * kFallenCellSize);
    const float x = (f.x - kLyingHalfWidthArena + kLyingHalfWidthArena * static_cast<float>(half)) * 2.0f;
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->fallenSheets[who].image, x, kLyingTop, kLyingHalfSize,
                                     kLyingHalfSize, sx, sy, kFallenCellSize, kFallenCellSize, UnitPixel, nullptr,
                                     nullptr, nullptr));
}

}  // namespace

float DragDistance(const RemovalEntry& e, float t) {
    const float u = std::max(t - e.dragStartTime, 0.0f);
    const float s = (u - (1.0f - std::exp(-u / kDragRiseTime)) * kDragRiseTime) * kAttendantDragSpeed;
    return s - kGripWobble * std::sin(s * kGripWavenumber);
}

float DragOffset(const RemovalEntry& e, float t, int half) {
    const float w = DragDistance(e, t);
    return std::max(w - kRopeSlack[HalfIndex(half)], 0.0f) * e.direction;
}

PointF RopeEndPoint(const RemovalEntry& e, int half, float t) {
    const int h = HalfIndex(half);
    const PointF end = {kFallenRopeEnds[WhoIndex(e.who)][h].x, kFallenRopeEnds[WhoIndex(e.who)][h].y};
    const float o = DragOffset(e, t, h);
    const float r = Clamp01(std::fabs(o) / kRopeLiftDistance);
    return {o + (end.x - kFallenPictureCentre) * kFallenArenaPerPixel + e.bodyX,
            (end.y - kFallenPictureCentre) * kFallenArenaPerPixel + kFloorY - kRopeLift[h] * r};
}

int FallenFrame(float t) {
    int frame = 0;
    for (float threshold : kFallThresholds) {
        if (t >= threshold) ++frame;
    }
    return frame;
}

int DraggedBodyCell(int who, int half, float direction, float dragged) {
    int d;
    if (dragged < kStraightenedDistance) {
        d = std::min(ToIntClamped((dragged - kDragStartDistance) / kStraightenStep), kLastStraightenFrame);
    } else {
        d = kSlideLoopStart + ToIntClamped((dragged - kStraightenedDistance) / kSlideStep) % kSlideLoopLength;
    }
    d = std::max(d, 0);
    // A half dragged to the left is drawn mirrored, with the other half's frames.
    const int l = direction > 0 ? HalfIndex(half) : 1 - HalfIndex(half);
    return kDragFramesPerHalf * (2 * WhoIndex(who) + l) + d;
}

PointF DraggedBodyAnchor(int cell) {
    const ArtPoint& a = kDraggedAnchors[std::min(std::max(cell, 0), kDraggedCellCount - 1)];
    return {a.x, a.y};
}

void DrawFallenFighter(DrawContext& ctx, const DuelState& g, const Fighter& f, int who) {
    who = WhoIndex(who);
    const float cc = g.resultClock;
    const int frame = FallenFrame(cc);
    const RemovalEntry* entry = EntryFor(g, who);
    const float sweep = entry ? Clamp01((cc - entry->arriveTime) / kAttendantGrabSeconds) : 0.0f;

    for (int j = 0; j < kPoolDropCount; ++j) {
        const bool appeared = cc >= static_cast<float>(17 * j % 30) * kPoolDropSpacing + kPoolFirstDrop;
        const bool swept = !(sweep < static_cast<float>((11 * j % 28) + 1) / 28.0f);
        if (appeared && !swept) DrawPoolDrop(ctx, f, j);
    }

    for (int half = 0; half < 2; ++half) {
        const float dragged = entry ? std::fabs(DragOffset(*entry, cc, half)) : 0.0f;
        if (dragged >= kDragStartDistance) {
            DrawDraggedHalf(ctx, g, *entry, who, half, dragged);
        } else {
            DrawLyingHalf(ctx, f, who, half, frame);
        }
    }
}
