// Blood from the neck of a beheaded body, once it has finished collapsing: six
// weakening spurts of seven drops, then eighteen slow drips. Each drop flies on
// its own parabola, leaves a small splash where it lands and a pool that
// spreads and stays. Pools lie behind the fighters; the flying drops are drawn
// with their fighter.
#include <algorithm>
#include <cmath>

#include "render/closing.h"

namespace {

constexpr float kCollapseTime = 1.05f;  // the headless body has come to rest
constexpr float kGravity = 390.0f;      // units/s^2
constexpr float kHalfGravity = 195.0f;

// Spurts: seven drops 0.018 s apart, a spurt every 0.43 s, each 9 % weaker.
constexpr int kSpurtDrops = 42;
constexpr int kDropsPerSpurt = 7;
constexpr float kSpurtInterval = 0.43f;
constexpr float kSpurtDropSpacing = 0.018f;
constexpr float kSpurtWeakening = 0.09f;
// Slow drips after the spurts.
constexpr float kFirstDrip = 2.7f;
constexpr float kDripInterval = 0.48f;

// Per fighter: neck offset from x, base height, direction the blood flies,
// seed and the extra terms of the per-drop integer hashes.
struct Neck {
    float offsetX;
    float baseY;
    float direction;
    int seed;
    int speedSalt;
    int floorSalt;
    int sizeSalt;
};
constexpr Neck kNecks[kFighterCount] = {
    {26.25f, 403.0f, +1.0f, 5, 85, 35, 25},
    {-30.0f, 409.75f, -1.0f, 17, 289, 119, 85},
};

constexpr ARGB kPoolColour = 0xD2621318;  // alpha 210, red 98, green 19, blue 24
constexpr ARGB kDropColour = 0xE9991B1E;  // alpha 233, red 153, green 27, blue 30
constexpr float kPoolSpreadRate = 3.0f;   // reaches full width a third of a second after landing
constexpr float kPoolBaseWidth = 2.5f;    // widths of the drop's size
constexpr float kPoolTop = 0.35f;
constexpr float kPoolHeight = 0.76f;
constexpr float kDropStretch = 0.9f;  // longer the longer it falls
constexpr float kDropBaseLength = 1.3f;
constexpr float kSplashTime = 0.17f;
constexpr int kSplashEvery = 3;  // every third drop splashes
constexpr float kSplashHeight = 12.0f;
constexpr float kSplashSpread = 7.0f;
constexpr float kSplashWidth = 1.6f;
constexpr float kSplashDropHeight = 1.4f;

void FillEllipse(DrawContext& ctx, GpBrush* brush, float x, float y, float w, float h) {
    Check(ctx, GdipFillEllipse(ctx.graphics, brush, x, y, w, h));
}

}  // namespace

NeckDrop ComputeNeckDrop(const Fighter& f, int side, int k) {
    const Neck& neck = kNecks[side == 1 ? 1 : 0];
    NeckDrop d;
    const int T = 73 * k + neck.seed;
    float u, v;
    if (k < kSpurtDrops) {
        d.start = static_cast<float>(k / kDropsPerSpurt) * kSpurtInterval +
                  static_cast<float>(k % kDropsPerSpurt) * kSpurtDropSpacing;
        u = static_cast<float>(((1241 * k + neck.speedSalt) % 121) - 19);
        v = static_cast<float>(T % 83 + 40) * (1.0f - static_cast<float>(k / kDropsPerSpurt) * kSpurtWeakening);
    } else {
        d.start = kFirstDrip + static_cast<float>(k - kSpurtDrops) * kDripInterval;
        u = static_cast<float>((T % 18) - 4);
        v = static_cast<float>(T % 13);
    }
    d.velX = u * neck.direction;
    d.velUp = v;
    d.x0 = static_cast<float>(T % 7) + (f.x + neck.offsetX) - 3.0f;
    d.y0 = static_cast<float>(T % 5) + neck.baseY - 2.0f;
    d.floorY = static_cast<float>(((511 * k + neck.floorSalt) % 10) + 438);
    d.size = static_cast<float>((365 * k + neck.sizeSalt) % 9) * 0.18f + 1.1f;
    d.landTime = (std::sqrt((d.floorY - d.y0) * (2.0f * kGravity) + v * v) + v) / kGravity;
    d.landX = d.x0 + d.velX * d.landTime;
    return d;
}

void DrawNeckBlood(DrawContext& ctx, const DuelState& g, const Fighter& f, int side, bool pools) {
    if (!f.beheaded || !(g.resultClock >= kCollapseTime)) return;
    const float t = g.resultClock - kCollapseTime;

    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, 2.0f, 2.0f));
    Check(ctx, GdipSetSmoothingMode(ctx.graphics, SmoothingModeAntiAlias));
    GpSolidFill* poolBrush = nullptr;
    GpSolidFill* dropBrush = nullptr;
    GdipCreateSolidFill(kPoolColour, &poolBrush);
    GdipCreateSolidFill(kDropColour, &dropBrush);

    for (int k = 0; k < kNeckDropCount; ++k) {
        const NeckDrop d = ComputeNeckDrop(f, side, k);
        const float r = t - d.start;
        if (r < 0) break;  // every later drop starts later still
        const float h = d.size;
        if (pools) {
            if (r >= d.landTime) {
                const float w = (std::min((r - d.landTime) * kPoolSpreadRate, 1.0f) + kPoolBaseWidth) * h;
                FillEllipse(ctx, poolBrush, d.landX - w / 2.0f, d.floorY - kPoolTop * h, w, kPoolHeight * h);
            }
        } else if (r < d.landTime) {
            const float x = d.x0 + d.velX * r;
            const float y = d.y0 - d.velUp * r + kHalfGravity * r * r;
            FillEllipse(ctx, dropBrush, x - 0.5f * h, y - 0.8f * h, h, (kDropStretch * r + kDropBaseLength) * h);
        } else if (r - d.landTime < kSplashTime && k % kSplashEvery == 0) {
            const float G = (r - d.landTime) / kSplashTime;
            const float ys = d.floorY - (1.0f - G) * G * kSplashHeight;
            FillEllipse(ctx, dropBrush, d.landX - kSplashSpread * G, ys, kSplashWidth, kSplashDropHeight);
            FillEllipse(ctx, dropBrush, d.landX + kSplashSpread * G, ys, kSplashWidth, kSplashDropHeight);
        }
    }

    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
    if (poolBrush) GdipDeleteBrush(poolBrush);
    if (dropBrush) GdipDeleteBrush(dropBrush);
}
