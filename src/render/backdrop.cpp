// The moving parts of the arena's sky: a band of dark clouds drifting right
// behind the mountain ridge, and three smoke plumes over the fire bowls and the
// forge chimney. Laid out in backdrop units (840 by 473).
#include <array>
#include <cmath>

#include "render/image_part.h"
#include "render/scene.h"
#include "shared/art_contracts.h"
#include "shared/to_int.h"

namespace {

// 1920/840 and 1080/473 in single precision: backdrop units onto the canvas.
constexpr float kBackdropScaleX = 2.2857143878936768f;
constexpr float kBackdropScaleY = 2.2832980155944824f;

// The sky above the ridge (backdrop units), as the picture was painted to it.
constexpr std::array<GpPointF, kSkyVertexCount> kSkyPolygon = ArtPointsAs<GpPointF>(kSkyOutline);

// ---- Cloud band: a seamless strip drawn whole three times side by side ----
constexpr float kCloudWidth = 560.0f;
constexpr float kCloudHeight = 145.0f;
constexpr float kCloudDrift = 7.0f;  // backdrop units per second

// ---- Smoke: 5 columns of 144 by 192 cells, three loops of 40 frames ----
constexpr int kSmokeColumns = 5;
constexpr int kSmokeFrames = 40;
constexpr float kSmokeCellWidth = 144.0f;
constexpr float kSmokeCellHeight = 192.0f;
constexpr float kSmokeLoopHeight = 1536.0f;  // 8 rows per loop

struct Plume {
    int loop;
    float rate;  // frames per second
    int lead;    // frames ahead at T = 0
    float x, y;  // backdrop units
};
constexpr int kPlumeCount = 3;
constexpr Plume kPlumes[kPlumeCount] = {
    {0, 16.0f, 0, -5.0f, 58.0f},    // left fire bowl
    {1, 17.0f, 11, 705.0f, 58.0f},  // right fire bowl
    {2, 11.0f, 23, 669.0f, 12.0f},  // forge chimney
};

void DrawPlume(DrawContext& ctx, GpImage* strip, const Plume& plume, float t) {
    const int n = (ToIntClamped(t * plume.rate) % kSmokeFrames + plume.lead) % kSmokeFrames;
    const float sx = static_cast<float>(n % kSmokeColumns) * kSmokeCellWidth;
    const float sy = static_cast<float>(plume.loop) * kSmokeLoopHeight +
                     static_cast<float>(n / kSmokeColumns) * kSmokeCellHeight;
    DrawImagePart(ctx, strip, plume.x, plume.y, kSmokeCellWidth, kSmokeCellHeight, sx, sy, kSmokeCellWidth,
                  kSmokeCellHeight);
}

}  // namespace

void DrawBackdrop(DrawContext& ctx, const DuelState& g) {
    const float t = g.ambientClock;
    const GraphicsState outer = SaveGraphics(ctx);
    Check(ctx, GdipScaleWorldTransform(ctx.graphics, kBackdropScaleX, kBackdropScaleY));

    // The clouds only show in the sky: clip them to the polygon above the ridge.
    const GraphicsState clipped = SaveGraphics(ctx);
    GpPath* sky = nullptr;
    GdipCreatePath(FillModeAlternate, &sky);
    GdipAddPathPolygon(sky, kSkyPolygon.data(), kSkyVertexCount);
    Check(ctx, GdipSetClipPath(ctx.graphics, sky, CombineModeIntersect));
    const float drift = std::fmod(t * kCloudDrift, kCloudWidth);
    GpImage* clouds = ctx.images->images[CloudBand].image;
    for (int i = -1; i <= 1; ++i)
        DrawImagePart(ctx, clouds, static_cast<float>(i) * kCloudWidth + drift, 0.0f, kCloudWidth, kCloudHeight, 0.0f,
                      0.0f, kCloudWidth, kCloudHeight);
    RestoreGraphics(ctx, clipped);

    for (const Plume& plume : kPlumes) DrawPlume(ctx, ctx.images->images[SmokeStrip].image, plume, t);

    RestoreGraphics(ctx, outer);
    GdipDeletePath(sky);
}
