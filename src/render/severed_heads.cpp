// A head struck off by a spin strike: it rolls across the floor on its own
// sheet, lies there, and once the raven has taken its eye shows the portrait
// with the empty socket. In the closing view its raven is drawn with it.
#include <algorithm>
#include <cmath>

#include "render/closing.h"
#include "render/scene.h"
#include "shared/art_contracts.h"
#include "sim/duel.h"
#include "shared/to_int.h"

namespace {

constexpr int kHeadSheet = 10;
constexpr int kHeadFrames = 48;  // 24 rotations of 15 degrees, two frames each
constexpr float kFullTurn = 360.0f;
// The head's 320-pixel design frame is drawn 94 canvas units square, centred
// on (headX, headY).
constexpr float kHeadSize = 94.0f;
constexpr float kHeadHalfArena = 23.5f;
constexpr float kHeadArenaSize = 47.0f;   // arena units the design frame covers
constexpr float kHeadDesignPixels = 320.0f;
constexpr int kPortraitCellSize = 320;

constexpr float kEyeTakenTime = 3.12f;
constexpr float kArenaMiddleX = 480.0f;
// The eye in the head's 320-pixel design frame, by fighter.
constexpr PointF kEyeInHead[kFighterCount] = {{27, -33}, {-22, -22}};

// RavenSheet: 4 columns of 256-pixel cells drawn at 0.51 canvas units per pixel.
constexpr int kRavenColumns = 4;
constexpr int kRavenCellSize = 256;
constexpr float kRavenCanvasPerPixel = 0.51f;
constexpr float kRavenDrawSize = 130.56f;
// The eyeball at the beak, canvas units in the raven's frame.
constexpr float kEyeLeft = -6.6f;
constexpr float kEyeTop = -1.0f;
constexpr float kEyeSize = static_cast<float>(kEyeDrawnSize);

void DrawRaven(DrawContext& ctx, const Fighter& f, int fighter, float sceneTime) {
    const float side = f.headX < kArenaMiddleX ? 1.0f : -1.0f;
    const PointF eyeInHead = kEyeInHead[fighter];
    const float eyeX = f.headX + eyeInHead.x * kHeadArenaSize / kHeadDesignPixels;
    const float eyeY = f.headY + eyeInHead.y * kHeadArenaSize / kHeadDesignPixels;
    const RavenPose pose = ComputeRavenPose(sceneTime, eyeX, eyeY, side);
    const PointF anchor = RavenAnchorTable[pose.cell];

    GraphicsState saved = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &saved));
    Check(ctx, GdipTranslateWorldTransform(ctx.graphics, 2.0f * pose.x, 2.0f * pose.y));
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, side, 1.0f));
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->images[RavenSheet].image, -kRavenCanvasPerPixel * anchor.x,
                                     -kRavenCanvasPerPixel * anchor.y, kRavenDrawSize, kRavenDrawSize,
                                     static_cast<float>((pose.cell % kRavenColumns) * kRavenCellSize),
                                     static_cast<float>((pose.cell / kRavenColumns) * kRavenCellSize),
                                     kRavenCellSize, kRavenCellSize, UnitPixel, nullptr, nullptr, nullptr));
    if (pose.carriesEye) {
        Check(ctx, GdipDrawImageRect(ctx.graphics, ctx.images->images[EyeImage].image, kEyeLeft, kEyeTop, kEyeSize, kEyeSize));
    }
    Check(ctx, GdipRestoreGraphics(ctx.graphics, saved));
}

}  // namespace

int SeveredHeadFrame(float headAngle) {
    const float angle = std::fmod(std::fabs(headAngle), kFullTurn);
    // An angle a hair below a full turn can round up to frame 48: keep it on the sheet.
    return std::min(std::max(ToIntClamped(angle * kHeadFrames / kFullTurn), 0), kHeadFrames - 1);
}

void DrawSeveredHead(DrawContext& ctx, const DuelState& g, int fighter, bool closingView) {
    fighter = fighter == kCpuIndex ? kCpuIndex : kPlayerIndex;
    const Fighter& f = FighterAt(g, fighter);
    if (!f.beheaded) return;
    const float sceneTime = g.resultClock - HeadSceneStart(g, fighter);

    if (sceneTime >= kEyeTakenTime) {
        Check(ctx, GdipDrawImageRectRect(ctx.graphics, ctx.images->images[PortraitSheet].image,
                                         2.0f * (f.headX - kHeadHalfArena), 2.0f * (f.headY - kHeadHalfArena),
                                         kHeadSize, kHeadSize, static_cast<float>(fighter * kPortraitCellSize), 0,
                                         kPortraitCellSize, kPortraitCellSize, UnitPixel, nullptr, nullptr,
                                         nullptr));
    } else {
        DrawFighterCell(ctx, fighter, kHeadSheet, SeveredHeadFrame(f.headAngle), 2.0f * f.headX,
                        2.0f * f.headY + kHeadSize * 0.5f, kHeadSize, kHeadSize);
    }

    if (closingView && sceneTime >= 0 && sceneTime < kHeadSceneSeconds) DrawRaven(ctx, f, fighter, sceneTime);
}
