// The lightning flash in the sky: a jagged bolt with a soft glow and a bright
// core, and two short branches, flickering twice within a third of a second.
// Arena units (the canvas scaled by 2).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/image_part.h"
#include "render/scene.h"
#include "shared/canvas.h"
#include "shared/to_int.h"

namespace {

constexpr float kFlashVisible = 0.32f;   // s of the cycle in which anything may show
constexpr float kFirstStrike = 0.1f;     // s the first strike takes to fade
constexpr float kFlickerPeak = 0.68f;    // intensity of the second flicker
constexpr float kFlickerTime = 0.18f;    // s at which the second flicker peaks
constexpr float kFlickerFade = 8.0f;     // intensity lost per second away from the peak

constexpr int kBoltPoints = 11;
constexpr float kBoltTop = 75.0f;
constexpr float kBoltStep = 7.0f;        // units down per point
constexpr float kBoltLean = 1.3f;        // units left per point
constexpr int kJagModulus = 17;
constexpr int kJagCentre = 8;
constexpr int kShapeStride = 7;

struct Branch {
    int from;   // bolt point it leaves from
    float side; // +1 to the right, -1 to the left
};
constexpr Branch kBranches[2] = {{3, +1.0f}, {6, -1.0f}};
constexpr int kBranchPoints = 4;
constexpr GpPointF kBranchShape[kBranchPoints] = {{0, 0}, {9, 4}, {7, 9}, {14, 14}};

struct PenLook {
    float width;
    float alpha;  // at full intensity
    ARGB rgb;
};
constexpr PenLook kGlow = {3.7f, 65.0f, 0x00B4C5F5};  // 180, 197, 245
constexpr PenLook kCore = {1.1f, 232.0f, 0x00EBEFFF};  // 235, 239, 255

GpPen* FlashPen(const PenLook& look, float intensity) {
    const ARGB alpha = static_cast<ARGB>(ToIntClamped(look.alpha * intensity) & 0xFF);
    GpPen* pen = nullptr;
    GdipCreatePen1((alpha << 24) | look.rgb, look.width, UnitWorld, &pen);
    return pen;
}

}  // namespace

float LightningIntensity(float a) {
    if (!(a >= 0.0f && a < kFlashVisible)) return 0.0f;
    const float flicker = kFlickerPeak - kFlickerFade * std::fabs(a - kFlickerTime);
    const float strike = 1.0f - a / kFirstStrike;
    return std::max(std::max(flicker, strike), 0.0f);
}

ArenaPoint LightningBoltPoint(int k, int32_t flashShape, float flashX) {
    const int jag = (k * (3 * k + 19) + kShapeStride * flashShape) % kJagModulus - kJagCentre;
    return {static_cast<float>(jag) + flashX - kBoltLean * static_cast<float>(k),
            kBoltTop + kBoltStep * static_cast<float>(k)};
}

void DrawLightning(DrawContext& ctx, const DuelState& g) {
    const float b = LightningIntensity(g.flashTimer);
    if (!(b > 0.0f)) return;
    const GraphicsState saved = SaveGraphics(ctx);
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, kArenaToCanvas, kArenaToCanvas));
    Check(ctx, GdipSetSmoothingMode(ctx.graphics, SmoothingModeAntiAlias));
    GpPen* glow = FlashPen(kGlow, b);
    GpPen* core = FlashPen(kCore, b);

    GpPointF bolt[kBoltPoints];
    for (int k = 0; k < kBoltPoints; ++k) {
        const ArenaPoint p = LightningBoltPoint(k, g.flashShape, g.flashX);
        bolt[k] = {p.x, p.y};
    }
    Check(ctx, GdipDrawLines(ctx.graphics, glow, bolt, kBoltPoints));
    Check(ctx, GdipDrawLines(ctx.graphics, core, bolt, kBoltPoints));
    for (const Branch& branch : kBranches) {
        GpPointF points[kBranchPoints];
        for (int j = 0; j < kBranchPoints; ++j)
            points[j] = {bolt[branch.from].X + kBranchShape[j].X * branch.side,
                         bolt[branch.from].Y + kBranchShape[j].Y};
        Check(ctx, GdipDrawLines(ctx.graphics, core, points, kBranchPoints));
    }

    RestoreGraphics(ctx, saved);
    GdipDeletePen(glow);
    GdipDeletePen(core);
}
