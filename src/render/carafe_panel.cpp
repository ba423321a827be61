// The panel along the bottom edge: two glass carafes filling with the damage
// each fighter has dealt, their caption-art labels, and five hearts filling with
// the crowd's cheer. Arena units (the canvas scaled by 2).
#include <algorithm>

#include "render/image_part.h"
#include "render/scene.h"
#include "shared/canvas.h"

namespace {


// ---- Colours (ARGB) ----
constexpr ARGB kPanelTop = 0xFF2F2523;
constexpr ARGB kPanelBottom = 0xFF131117;
constexpr ARGB kGoldPen = 0xFFAF7D42;
constexpr ARGB kHeartPen = 0xB9705135;
// Alpha 0xA0 lets the panel show through an empty carafe, while the liquid colours are fully
// opaque and hide the glass behind them.
constexpr ARGB kGlass = 0xA045434D;
constexpr ARGB kLiquidTop = 0xFFF54138;
constexpr ARGB kLiquidBottom = 0xFF650918;
constexpr ARGB kSurfacePen = 0xF2FF7C5F;
constexpr ARGB kGlintPen = 0x96FFEBC2;
constexpr ARGB kEmptyHeart = 0xFF39262B;
constexpr ARGB kHeartTop = 0xFFFB705E;
constexpr ARGB kHeartBottom = 0xFF901F32;

constexpr float kGoldPenWidth = 1.5f;
constexpr float kHeartPenWidth = 1.0f;
constexpr float kSurfacePenWidth = 1.4f;
constexpr float kGlintPenWidth = 1.6f;
constexpr float kVertical = 90.0f;  // gradient angle: first colour at the top edge

// ---- Panel ----
constexpr GpRect kPanelRect = {0, 474, 960, 66};
// One unit below the panel's top edge, so the 1.5-unit gold line covers 474.25 to 475.75 and stays
// inside the panel.
constexpr int kPanelRuleY = 475;

// ---- Carafes (local units: origin at the middle of the mouth, y down) ----
constexpr float kCarafeX[2] = {58.0f, 902.0f};  // player's on the left, CPU's on the right
constexpr float kCarafeY = 480.0f;
// Spans the outline's full extent (x -20 to 20, y 2 to 51), so the gradient does not repeat inside
// the glass. It stays fixed as the level changes, so a low level shows only the dark end.
constexpr GpRect kLiquidRect = {-20, 2, 40, 50};
constexpr float kLiquidBottomY = 51.0f;   // the surface at level 0
constexpr float kLiquidRise = 48.0f;      // units from empty to full
constexpr float kFullLevel = 100.0f;
// One unit wider than the glass on each side and two units below its bottom; the clip to the
// outline trims the excess.
constexpr float kLiquidFillX = -21.0f, kLiquidFillWidth = 42.0f, kLiquidFillBottom = 53.0f;
constexpr float kSurfaceHalfWidth = 20.0f;

// ---- Labels from the caption art ----
struct Label {
    // The source rectangle comes first here, while DrawImagePart takes the destination first.
    // Width and height scale separately: 527 pixels go into 78 units, 128 into 18.
    float sx, sy, sw, sh;  // pixels of the caption art
    float x, y, w, h;      // arena units
};
constexpr Label kLabels[2] = {
    {0, 0, 527, 128, 90, 482, 78, 18},     // TREFFER
    {0, 384, 678, 128, 774, 482, 102, 18}, // CPU-TREFFER
};

// ---- Hearts ----
constexpr int kHeartCount = 5;
constexpr float kHeartFirstX = 298.0f, kHeartSpacing = 28.0f, kHeartY = 516.0f;
// Five hearts of 20 each are all full at a cheer of 100.
constexpr float kCheerPerHeart = 20.0f;
constexpr GpRect kHeartGradientRect = {-12, -12, 24, 24};
constexpr float kHeartFillX = -12.0f, kHeartFillY = -13.0f, kHeartFillWidth = 24.0f, kHeartFillHeight = 25.0f;

// Runs clockwise from the left of the mouth, each segment starting where the last one ended; a gap
// would be bridged by a straight line. The caller owns the path and must delete it.
GpPath* CarafeOutline() {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathLineI(path, -6, 2, 6, 2);
    GdipAddPathLineI(path, 6, 2, 5, 12);
    GdipAddPathBezierI(path, 5, 12, 6, 19, 20, 20, 20, 35);
    GdipAddPathBezierI(path, 20, 35, 20, 48, 13, 51, 0, 51);
    GdipAddPathBezierI(path, 0, 51, -13, 51, -20, 48, -20, 35);
    GdipAddPathBezierI(path, -20, 35, -20, 20, -6, 19, -5, 12);
    GdipAddPathLineI(path, -5, 12, -6, 2);
    GdipClosePathFigure(path);
    return path;
}

// The point of the heart is at the bottom; origin at its middle.
GpPath* HeartOutline() {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    // The left lobe climbs from the point to the notch at (0, -8), and the next curve mirrors it
    // back down. The control points reach x -20, but the curve itself stays within the 12 units
    // that the gradient and fill cover.
    GdipAddPathBezierI(path, 0, 9, -20, -3, -9, -18, 0, -8);
    GdipAddPathBezierI(path, 0, -8, 9, -18, 20, -3, 0, 9);
    GdipClosePathFigure(path);
    return path;
}

// The rectangle is in the coordinates current when the brush is used, so carafes and hearts pass
// local ones. The caller deletes the brush.
GpLineGradient* VerticalGradient(const GpRect& rect, ARGB top, ARGB bottom) {
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(&rect, top, bottom, kVertical, FALSE, WrapModeTile, &brush);
    return brush;
}

void DrawCarafe(DrawContext& ctx, int index, int32_t level, GpPen* gold) {
    const GraphicsState placed = SaveGraphics(ctx);
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, kCarafeX[index], kCarafeY));
    GpPath* outline = CarafeOutline();
    GpSolidFill* glass = nullptr;
    GdipCreateSolidFill(kGlass, &glass);
    Check(ctx, GdipFillPath(ctx.graphics, glass, outline));

    // The liquid is clipped to the whole outline, so a full carafe shows red in the neck too.
    const GraphicsState clipped = SaveGraphics(ctx);
    Check(ctx, GdipSetClipPath(ctx.graphics, outline, CombineModeIntersect));
    GpLineGradient* liquid = VerticalGradient(kLiquidRect, kLiquidTop, kLiquidBottom);
    // At level 0 the surface line would still show at the bottom of the glass, so both it and the
    // fill are skipped.
    if (level > 0) {
        // Level 50 puts the surface at 51 - 24 = 27 and level 100 at 3, just under the mouth. The
        // level is not clamped here; the clip confines whatever is drawn to the outline.
        const float surface = kLiquidBottomY - static_cast<float>(level) * kLiquidRise / kFullLevel;
        Check(ctx, GdipFillRectangle(ctx.graphics, liquid, kLiquidFillX, surface, kLiquidFillWidth,
                                     kLiquidFillBottom - surface));
        GpPen* surfacePen = nullptr;
        GdipCreatePen1(kSurfacePen, kSurfacePenWidth, UnitWorld, &surfacePen);
        Check(ctx, GdipDrawLine(ctx.graphics, surfacePen, -kSurfaceHalfWidth, surface, kSurfaceHalfWidth, surface));
        GdipDeletePen(surfacePen);
    }
    // The clip must go before the outline is stroked, because the pen straddles the path and would
    // lose its outer half.
    RestoreGraphics(ctx, clipped);
    Check(ctx, GdipDrawPath(ctx.graphics, gold, outline));

    GpPen* glint = nullptr;
    GdipCreatePen1(kGlintPen, kGlintPenWidth, UnitWorld, &glint);
    Check(ctx, GdipDrawBezierI(ctx.graphics, glint, -10, 25, -14, 29, -15, 34, -14, 37));
    Check(ctx, GdipDrawLineI(ctx.graphics, gold, -8, 2, 8, 2));  // the rim
    // Drops the translation too, so the next carafe is placed from the panel's origin and not from
    // this one.
    RestoreGraphics(ctx, placed);
    GdipDeletePen(glint);
    GdipDeleteBrush(liquid);
    GdipDeleteBrush(glass);
    GdipDeletePath(outline);
}

void DrawHeart(DrawContext& ctx, int index, int32_t cheer, GpPen* heartPen) {
    const GraphicsState placed = SaveGraphics(ctx);
    // Heart 0 is centred at x 298 and heart 4 at 298 + 4 * 28 = 410.
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, kHeartFirstX + kHeartSpacing * static_cast<float>(index),
                                           kHeartY));
    GpPath* outline = HeartOutline();
    GpSolidFill* empty = nullptr;
    GdipCreateSolidFill(kEmptyHeart, &empty);
    Check(ctx, GdipFillPath(ctx.graphics, empty, outline));
    const float fill = HeartFill(cheer, index);
    if (fill > 0.0f) {
        const GraphicsState clipped = SaveGraphics(ctx);
        Check(ctx, GdipSetClipPath(ctx.graphics, outline, CombineModeIntersect));
        GpLineGradient* red = VerticalGradient(kHeartGradientRect, kHeartTop, kHeartBottom);
        // Fills from the left: a fill of 0.5 is 12 units wide and ends at the heart's middle.
        Check(ctx, GdipFillRectangle(ctx.graphics, red, kHeartFillX, kHeartFillY, fill * kHeartFillWidth,
                                     kHeartFillHeight));
        RestoreGraphics(ctx, clipped);
        GdipDeleteBrush(red);
    }
    Check(ctx, GdipDrawPath(ctx.graphics, heartPen, outline));
    RestoreGraphics(ctx, placed);
    GdipDeleteBrush(empty);
    GdipDeletePath(outline);
}

}  // namespace

// Each heart takes its own 20 points of cheer, clamped to 0..1. At cheer 50, hearts 0 and 1 are
// full, heart 2 gets (50 - 40) / 20 = 0.5, and heart 3 comes out at -0.5 and is raised to 0.
float HeartFill(int32_t cheer, int heart) {
    const float fill = static_cast<float>(cheer - static_cast<int32_t>(kCheerPerHeart) * heart) / kCheerPerHeart;
    return std::min(std::max(fill, 0.0f), 1.0f);
}

void DrawCarafePanel(DrawContext& ctx, const DuelState& g) {
    const GraphicsState outer = SaveGraphics(ctx);
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, kArenaToCanvas, kArenaToCanvas));
    Check(ctx, GdipSetSmoothingMode(ctx.graphics, SmoothingModeAntiAlias));

    // The panel is opaque, so it has to be painted before everything that stands on it.
    GpLineGradient* panel = VerticalGradient(kPanelRect, kPanelTop, kPanelBottom);
    Check(ctx, GdipFillRectangleI(ctx.graphics, panel, kPanelRect.X, kPanelRect.Y, kPanelRect.Width,
                                  kPanelRect.Height));
    // Both pens are shared by the helpers, which only borrow them; they are deleted here after the
    // last heart. Their widths are in world units and grow with the arena scale.
    GpPen* gold = nullptr;
    GdipCreatePen1(kGoldPen, kGoldPenWidth, UnitWorld, &gold);
    GpPen* heartPen = nullptr;
    GdipCreatePen1(kHeartPen, kHeartPenWidth, UnitWorld, &heartPen);
    Check(ctx, GdipDrawLineI(ctx.graphics, gold, kPanelRect.X, kPanelRuleY, kPanelRect.X + kPanelRect.Width,
                             kPanelRuleY));

    DrawCarafe(ctx, kPlayerIndex, g.carafe[kPlayerIndex], gold);
    DrawCarafe(ctx, kCpuIndex, g.carafe[kCpuIndex], gold);
    for (const Label& label : kLabels)
        DrawImagePart(ctx, ctx.images->images[CaptionArt].image, label.x, label.y, label.w, label.h, label.sx, label.sy,
                      label.sw, label.sh);
    for (int i = 0; i < kHeartCount; ++i) DrawHeart(ctx, i, g.cheer, heartPen);

    RestoreGraphics(ctx, outer);
    GdipDeletePen(heartPen);
    GdipDeletePen(gold);
    GdipDeleteBrush(panel);
}
