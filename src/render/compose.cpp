// One frame: the backdrop band copied with GDI, the scene drawn with GDI+ on the
// 1920 by 1080 design canvas in a fixed layer order, then the GDI text layer.
// Only the fire-bowl flames, the drop, the splat, the hit splashes and the title
// logo are drawn here; every other layer has its own renderer.
#include "render/compose.h"

#include <cmath>
#include <cstdint>

#include "render/closing.h"
#include "render/draw_context.h"
#include "render/image_part.h"
#include "render/scene.h"
#include "shared/canvas.h"
#include "shared/to_int.h"

namespace {

// ---- Canvas and backdrop band ----
constexpr int64_t kLogicalHeight = 540;
constexpr int64_t kBandTopRow = 71;      // logical row where the top bar ends
constexpr int64_t kBandBottomRow = 474;  // logical row where the bottom panel begins

// ---- Fire-bowl flames: 24 cells of 256 in a 6-column sheet ----
constexpr int kFlameCells = 24;
constexpr int kFlameColumns = 6;
constexpr float kFlameCellSize = 256.0f;
constexpr float kLeftFlameRate = 17.0f;   // frames per second
constexpr float kRightFlameRate = 19.0f;
constexpr int kRightFlameLead = 9;        // the right flame is 9 frames ahead at T = 0
struct CanvasRect {
    float x, y, w, h;
};
constexpr CanvasRect kLeftFlameRect = {-22.0f, 458.0f, 144.0f, 116.0f};
constexpr CanvasRect kRightFlameRect = {1806.0f, 464.0f, 144.0f, 116.0f};

// ---- The drop sheet: three cells of 128 side by side ----
constexpr float kDropCellSize = 128.0f;
constexpr float kFallingDropCellX = 0.0f;
constexpr float kSplatCellX = 128.0f;
constexpr float kSplatAnchorX = 27.0f, kSplatAnchorY = 28.0f;  // arena units from the splat's point
constexpr float kSplatWidth = 108.0f, kSplatHeight = 80.0f;    // canvas units
constexpr float kDropAnchorX = 15.0f, kDropAnchorY = 17.0f;
constexpr float kDropWidth = 60.0f, kDropHeight = 68.0f;

// ---- Hit splashes ----
constexpr float kSplashLifetime = 0.32f;  // seconds a splash is drawn
constexpr float kSplashFullAlpha = 235.0f;
constexpr ARGB kSplashRgb = 0x00A01D19;
constexpr int kSplashDroplets = 9;
constexpr float kSplashGravity = 255.0f;  // half of 510 arena units per second squared

// ---- Title logo: floats on two unrelated sine periods ----
constexpr float kLogoWidth = 1140.0f, kLogoHeight = 399.0f;
constexpr float kLogoBaseX = 195.0f, kLogoSwayX = 2.8f, kLogoRateX = 0.82f;
constexpr float kLogoBaseY = 31.0f, kLogoSwayY = 4.2f, kLogoRateY = 1.35f;


void DrawFlame(DrawContext& ctx, GpImage* sheet, int cell, const CanvasRect& to) {
    const float sx = static_cast<float>(cell % kFlameColumns) * kFlameCellSize;
    const float sy = static_cast<float>(cell / kFlameColumns) * kFlameCellSize;
    DrawImagePart(ctx, sheet, to.x, to.y, to.w, to.h, sx, sy, kFlameCellSize, kFlameCellSize);
}

void DrawFireBowlFlames(DrawContext& ctx, const DuelState& g) {
    GpImage* sheet = ctx.images->images[FlameSheet].image;
    DrawFlame(ctx, sheet, LeftFlameCell(g.ambientClock), kLeftFlameRect);
    DrawFlame(ctx, sheet, RightFlameCell(g.ambientClock), kRightFlameRect);
}

void DrawSplat(DrawContext& ctx, const DuelState& g) {
    DrawImagePart(ctx, ctx.images->images[DropSheet].image, (g.dropX - kSplatAnchorX) * kArenaToCanvas,
                  (g.dropY - kSplatAnchorY) * kArenaToCanvas, kSplatWidth, kSplatHeight, kSplatCellX, 0.0f,
                  kDropCellSize, kDropCellSize);
}

void DrawFallingDrop(DrawContext& ctx, const DuelState& g) {
    DrawImagePart(ctx, ctx.images->images[DropSheet].image, (g.dropX - kDropAnchorX) * kArenaToCanvas,
                  (g.dropY - kDropAnchorY) * kArenaToCanvas, kDropWidth, kDropHeight, kFallingDropCellX, 0.0f,
                  kDropCellSize, kDropCellSize);
}

// Nine droplets fly out in the splash's direction and upward, then fall.
void DrawHitSplash(DrawContext& ctx, const HitSplash& s) {
    const int alpha = HitSplashAlpha(s.age);
    if (alpha < 0) return;
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill((static_cast<ARGB>(alpha) << 24) | kSplashRgb, &brush);
    const float a = s.age;
    for (int k = 0; k < kSplashDroplets; ++k) {
        const float x = (static_cast<float>(k * 37 % 95 + 55) * a + static_cast<float>(k % 3)) * s.direction + s.x;
        const float y = static_cast<float>(k % 4) + s.y - static_cast<float>(k * 29 % 82 + 28) * a +
                        kSplashGravity * a * a;
        Check(ctx, GdipFillEllipse(ctx.graphics, brush, kArenaToCanvas * x, kArenaToCanvas * y,
                                   static_cast<float>(k % 3 + 5), static_cast<float>(k % 2 + 3)));
    }
    GdipDeleteBrush(brush);
}

void DrawTitleLogo(DrawContext& ctx, const DuelState& g) {
    const float t = g.ambientClock;
    const float x = (std::sin(t * kLogoRateX) * kLogoSwayX + kLogoBaseX) * kArenaToCanvas;
    const float y = (std::sin(t * kLogoRateY) * kLogoSwayY + kLogoBaseY) * kArenaToCanvas;
    Check(ctx, GdipDrawImageRect(ctx.graphics, ctx.images->images[TitleLogo].image, x, y, kLogoWidth, kLogoHeight));
}

// Stage 1: the prepared backdrop, pixel for pixel, under everything else.
void CopyBackdropBand(const DuelState& g, const BackBuffer& b, HDC dc) {
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    const BackdropRows rows = BackdropBandRows(g.phase, b.height);
    BitBlt(dc, 0, rows.top, b.width, rows.height, b.backdropDc, 0, rows.top, SRCCOPY);
    RestoreDC(dc, saved);
    SetBkMode(dc, TRANSPARENT);
}

// Layer 9 for one fighter: its sprite (or, for a cleft body in the closing view,
// the fallen halves), then the blood from its neck when it has lost its head.
void DrawFighterLayer(DrawContext& ctx, const DuelState& g, int index, bool closingView) {
    const Fighter& f = FighterAt(g, index);
    if (closingView && f.slainByHeadStrike) {
        DrawFallenFighter(ctx, g, f, index);
        return;
    }
    DrawFighter(ctx, g, index, closingView);
    if (closingView) DrawNeckBlood(ctx, g, f, index, false);
}

// Stage 2: every layer of the scene, back to front.
void DrawScene(DrawContext& ctx, const DuelState& g) {
    const bool closingView = ClosingView(g);

    DrawBackdrop(ctx, g);
    DrawFireBowlFlames(ctx, g);
    DrawLightning(ctx, g);
    DrawTerraceWoman(ctx, g, closingView);
    if (closingView) DrawRewardSequence(ctx, g, 0);
    if (g.dropPhase == kDropSplat) DrawSplat(ctx, g);
    if (g.flyerTimer >= 0.0f) DrawFlyer(ctx, g);
    if (closingView) {
        DrawNeckBlood(ctx, g, g.player, kPlayerIndex, true);
        DrawNeckBlood(ctx, g, g.cpu, kCpuIndex, true);
    }
    DrawFighterLayer(ctx, g, kPlayerIndex, closingView);
    DrawFighterLayer(ctx, g, kCpuIndex, closingView);
    if (g.dropPhase == kDropFalling) DrawFallingDrop(ctx, g);
    DrawHitSplash(ctx, g.hitSplash[kPlayerIndex]);
    DrawHitSplash(ctx, g.hitSplash[kCpuIndex]);
    for (int index : {kPlayerIndex, kCpuIndex})
        if (FighterAt(g, index).beheaded) DrawSeveredHead(ctx, g, index, closingView);
    if (closingView) {
        DrawRewardSequence(ctx, g, 1);
        DrawSweepers(ctx, g);
    }
    if (g.phase == Title)
        DrawTitleLogo(ctx, g);
    else
        DrawCarafePanel(ctx, g);
    if (HitCaptionShown(g)) DrawHitCaption(ctx, g);
}

}  // namespace

bool ClosingView(const DuelState& g) {
    return g.phase == Result || (g.phase == Pause && g.phaseBeforePause == Result);
}

BackdropRows BackdropBandRows(GamePhase phase, int bufferHeight) {
    if (phase == Title) return {0, bufferHeight};
    const int64_t h = bufferHeight;
    const int64_t top = h * kBandTopRow / kLogicalHeight;
    const int64_t bottom = (h * kBandBottomRow + kLogicalHeight - 1) / kLogicalHeight;
    return {static_cast<int>(top), static_cast<int>(bottom - top)};
}

int LeftFlameCell(float ambientClock) { return ToIntClamped(ambientClock * kLeftFlameRate) % kFlameCells; }

int RightFlameCell(float ambientClock) {
    return (kRightFlameLead + ToIntClamped(ambientClock * kRightFlameRate) % kFlameCells) % kFlameCells;
}

int HitSplashAlpha(float age) {
    if (!(age < kSplashLifetime)) return -1;
    return ToIntClamped((1.0f - age / kSplashLifetime) * kSplashFullAlpha) & 0xFF;
}

void ComposeFrame(const DuelState& g, const ImageSet& images, const BackBuffer& buffer, HDC dc) {
    CopyBackdropBand(g, buffer, dc);

    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    DrawContext ctx;
    ctx.images = &images;
    Check(ctx, GdipCreateFromHDC(dc, &ctx.graphics));
    Check(ctx, GdipSetPageUnit(ctx.graphics, UnitPixel));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, static_cast<float>(buffer.width) / kCanvasWidth,
                                       static_cast<float>(buffer.height) / kCanvasHeight));
    Check(ctx, GdipSetInterpolationMode(ctx.graphics, InterpolationModeHighQualityBicubic));
    Check(ctx, GdipSetPixelOffsetMode(ctx.graphics, PixelOffsetModeHalf));
    DrawScene(ctx, g);
    if (ctx.graphics) GdipDeleteGraphics(ctx.graphics);
    RestoreDC(dc, saved);

    DrawTextLayer(dc, g);
}
