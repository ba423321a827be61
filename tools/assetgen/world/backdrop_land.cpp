// The backdrop's far layers: the evening sky with its clouds and stars, the
// mountain ranges under the ridge line, and the castle ruin on the ridge.
// The ridge and the castle's outline are the sky polygon's lower edge, so the
// game's drifting clouds, clipped to that polygon, meet them without a gap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "world/backdrop_parts.h"
#include "world/noise.h"
#include "world/paint.h"

namespace {

// Fills the upper part of the bitmap with sky and lays the land over it, in the order set by
// PaintSkyAndRidge. SkyCoverage first turns the sky polygon into a mask. PaintSky then writes
// opaque rows down past the polygon's lowest corner, and PaintMountains blends the land in by one
// minus the mask, so sky must already lie under the soft edge. Windows and valley lamps come last
// because they glow over finished land. The mask and RidgeOnBitmapFromPolygon read the same
// polygon, which keeps the shading depth in step with the visible edge.
constexpr uint32_t kCloudSeed = 11, kRockSeed = 12, kGullySeed = 13, kMidRangeSeed = 14, kHillSeed = 15,
                   kStarSeed = 16, kLightsSeed = 17, kMasonrySeed = 18;

// Sky colours from the zenith down to the horizon behind the left ridge.
const std::initializer_list<RampStop> kSkyRamp = {
    {0.00f, MakeRgb(14, 13, 34)},  {0.30f, MakeRgb(34, 25, 60)},   {0.55f, MakeRgb(74, 42, 82)},
    {0.78f, MakeRgb(150, 74, 92)}, {0.92f, MakeRgb(206, 108, 88)}, {1.00f, MakeRgb(232, 140, 96)},
};
constexpr double kSkyRampBottomY = 280;       // the ramp reaches its horizon colour here
constexpr Point kSunsetGlowCentre{600, 300};  // the afterglow behind the left ridge
constexpr double kSunsetGlowRadius = 560;
const Rgb kSunsetGlow = MakeRgb(120, 52, 20);

const Rgb kCloudDark = MakeRgb(46, 32, 62);
const Rgb kCloudLitUnderside = MakeRgb(236, 128, 98);
constexpr int kStarCount = 320;
constexpr double kStarLowestY = 230;

// Far range (the ridge itself), mid range and the near hills.
const Rgb kFarRim = MakeRgb(176, 104, 116), kFarBody = MakeRgb(96, 62, 92), kFarDeep = MakeRgb(62, 44, 74);
const Rgb kValleyHaze = MakeRgb(128, 78, 106);
const Rgb kMidRim = MakeRgb(132, 74, 90), kMidBody = MakeRgb(40, 29, 52);
const Rgb kHillBody = MakeRgb(34, 26, 42), kHillRim = MakeRgb(74, 46, 62);
constexpr double kMidRangeBaseY = 372, kMidRangeSwing = 70;
constexpr double kHillBaseY = 500, kHillSwing = 34;
constexpr double kValleyHazeTopY = 320, kValleyHazeBottomY = 560;
constexpr double kTerrainBottomY = kBalustradeFootY;  // the terrace hides everything below

// The castle ruin: masonry from the ridge line down to a ragged foot.
const Rgb kMasonry = MakeRgb(64, 50, 70), kMortar = MakeRgb(34, 26, 40);
const Rgb kWindowLight = MakeRgb(255, 176, 92);
constexpr double kCastleWallDepth = 74;
constexpr int kCourseHeight = 7, kBlockLength = 16;
struct CastleWindow {
    double x, y, w, h;
};
// Positions are bitmap pixels handed to cairo unchanged, while InCastle takes its left limit from
// kCastleLeftUnits through UnitsToBitmap, so moving the castle means editing this table as well.
constexpr CastleWindow kCastleWindows[] = {
    {1420, 58, 5, 10}, {1424, 86, 5, 10}, {1506, 78, 4, 8}, {1530, 70, 4, 8},
    {1588, 98, 5, 10}, {1610, 98, 5, 10}, {1598, 124, 5, 9}, {1640, 140, 4, 8},
};

// Interpolates on the first segment whose x range holds x, so where segments overlap, the earlier
// one in the array wins. On a segment from (200, 300) to (100, 350), x = 150 gives t = 0.5 and y =
// 325.
double RidgeOnBitmapFromPolygon(double x) {
    // The polygon runs from the right edge to the left with falling x after its two top corners.
    for (int i = 2; i + 1 < kSkyVertexCount; ++i) {
        const Point a = UnitsToBitmap(kSkyPolygon[i]), b = UnitsToBitmap(kSkyPolygon[i + 1]);
        if (x <= a.x && x >= b.x) {
            // A vertical segment would divide by zero here, so it takes the height of its first
            // corner.
            const double t = a.x == b.x ? 0 : (x - a.x) / (b.x - a.x);
            return a.y + (b.y - a.y) * t;
        }
    }
    // An x beyond the ends of the edge takes the height of the end on its own half of the bitmap.
    return x < kBackdropWidth / 2 ? UnitsToBitmap(kSkyPolygon[kSkyVertexCount - 1]).y
                                  : UnitsToBitmap(kSkyPolygon[2]).y;
}

// Coverage of the sky polygon, rasterised once so the ridge edge is anti-aliased like the game's clip.
std::vector<float> SkyCoverage() {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kBackdropWidth, kBackdropHeight);
    cairo_t* cr = cairo_create(mask);
    // On an empty path the first cairo_line_to acts as a move, so the loop needs no special case
    // for vertex 0.
    for (int i = 0; i < kSkyVertexCount; ++i) {
        const Point p = UnitsToBitmap(kSkyPolygon[i]);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    // Cairo may pad its rows, so the mask is read by stride while the returned vector is packed at
    // kBackdropWidth per row. A full 255 divides to exactly 1, the value PaintMountains tests for
    // to skip open sky.
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<float> coverage(static_cast<size_t>(kBackdropWidth) * kBackdropHeight);
    for (int y = 0; y < kBackdropHeight; ++y)
        for (int x = 0; x < kBackdropWidth; ++x)
            coverage[static_cast<size_t>(y) * kBackdropWidth + x] = data[y * stride + x] / 255.0f;
    cairo_surface_destroy(mask);
    return coverage;
}

Rgb SkyColour(int x, int y) {
    Rgb c = SampleRamp(kSkyRamp, static_cast<float>(y / kSkyRampBottomY));
    // The glow is a flattened Gaussian, 560 pixels wide but only 252 high in scale: at 252 pixels
    // above the centre it has dropped to exp(-1), about 0.37.
    const double dx = (x - kSunsetGlowCentre.x) / kSunsetGlowRadius, dy = (y - kSunsetGlowCentre.y) / (kSunsetGlowRadius * 0.45);
    const float glow = static_cast<float>(std::exp(-(dx * dx + dy * dy)));
    return Add(c, Scale(kSunsetGlow, glow));
}

float CloudDensity(float x, float y) {
    const FbmSettings s{5, 0.55f};
    // Dividing x by 280 but y by 34 stretches the noise about eight times sideways, which turns
    // blobs into streaks.
    const float d = Fbm(kCloudSeed, x / 280.0f, y / 34.0f, s);
    // The band is zero down to y = 10, full from 80 to 160, and back to one half from 260 on, so
    // the clouds thin out towards the horizon.
    const float band = SmoothStep(10, 80, y) * (1.0f - 0.5f * SmoothStep(160, 260, y));  // mid-sky streaks
    return SmoothStep(0.48f, 0.78f, d) * band;
}

void PaintSky(PixelView& px, int bottom) {
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < px.Width(); ++x) {
            Rgb c = SkyColour(x, y);
            const float d = CloudDensity(static_cast<float>(x), static_cast<float>(y));
            if (d > 0.002f) {
                const float below = CloudDensity(static_cast<float>(x), static_cast<float>(y + 5));
                // A cloud is lit where it gets thinner just below, which marks its underside. With
                // d = 0.6 and 0.5 five pixels lower, the first factor is 0.1 * 5 + 0.15 = 0.65;
                // the second dims clouds high in the sky.
                const float lit = Clamp01((d - below) * 5.0f + 0.15f) * SmoothStep(40, 240, y);
                const Rgb cloud = Mix(kCloudDark, kCloudLitUnderside, lit * 0.75f);
                c = Mix(c, cloud, d * 0.8f);
            }
            px.Set(x, y, c);
        }
    }
    Scatter stars(kStarSeed);
    for (int i = 0; i < kStarCount; ++i) {
        const int x = static_cast<int>(stars.Range(0, px.Width()));
        const float fy = stars.Uniform();
        // Squaring pulls the values towards zero: a draw of 0.5 lands at y = 57, not 115.
        const int y = static_cast<int>(fy * fy * kStarLowestY);  // more stars high up
        // All of a star's random draws are made before the ridge test below, so a skipped star
        // does not shift the ones after it.
        const float bright = stars.Range(0.15f, 0.75f) * (1.0f - static_cast<float>(y / kStarLowestY));
        if (y >= RidgeOnBitmapFromPolygon(x) - 4) continue;
        const float veil = 1.0f - CloudDensity(static_cast<float>(x), static_cast<float>(y));
        const Rgb tint = MakeRgb(255, 238, 214);
        px.AddLight(x, y, tint, bright * veil);
        // Brightness falls with y from at most 0.75, so a cross can appear only in about the top
        // 61 rows.
        if (bright > 0.55f) {  // the brightest get a small cross
            for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (px.Inside(x + ox, y + oy)) px.AddLight(x + ox, y + oy, tint, bright * veil * 0.3f);
        }
    }
}

// A height field of the rock, for lighting by slope. The domain is warped so
// gullies bend and fan out rather than hang straight.
float RockHeight(float x, float y) {
    const float warpX = Fbm(kRockSeed + 2, x / 170.0f, y / 170.0f, {3, 0.5f}) - 0.5f;
    const float warpY = Fbm(kRockSeed + 3, x / 170.0f, y / 170.0f, {3, 0.5f}) - 0.5f;
    // Subtracting 0.5 centres the warp, so the sample point moves either way, by up to about 55
    // pixels across and 40 down for noise between 0 and 1.
    const float qx = x + warpX * 110.0f, qy = y + warpY * 80.0f;
    const float mass = Fbm(kRockSeed, qx / 230.0f, qy / 160.0f, {4, 0.5f});
    const float gully = RidgedFbm(kGullySeed, qx / 70.0f + qy / 300.0f, qy / 120.0f, {3, 0.5f});
    // The weights add up to 1, so the height stays within the range of the two noises it mixes.
    return mass * 0.72f + gully * 0.28f;
}

float MidRangeY(float x) {
    const float broad = Fbm(kMidRangeSeed, x / 340.0f, 0.5f, {4, 0.5f});
    const float peaks = RidgedFbm(kMidRangeSeed + 1, x / 90.0f, 0.5f, {3, 0.5f});
    // Y grows downwards, so subtracting the peaks raises them. With broad = 0.7 and peaks = 0.5
    // the line lies at 372 + 30.8 - 13 = 389.8.
    return static_cast<float>(kMidRangeBaseY + kMidRangeSwing * (broad - 0.5f) * 2.2f - 26.0f * peaks);
}

float HillY(float x) {
    const float broad = Fbm(kHillSeed, x / 260.0f, 0.5f, {3, 0.5f});
    // Sampling at x / 3 changes the value every few pixels, and the fringe lifts the line by three
    // pixels at most for noise up to 1. PaintValleyLights calls HillY too, so the lamps follow the
    // same line.
    const float treetops = ValueNoise(kHillSeed + 1, x / 3.0f, 0.5f);  // a fringe of forest
    return static_cast<float>(kHillBaseY + kHillSwing * (broad - 0.5f) * 2.0f - 3.0f * treetops);
}

// Tests the left limit and the ragged foot but not the ridge itself, so the caller must already
// have ruled out open sky. With the ridge at 100 and noise of 0.25, the foot lies at 100 + 74 - 4
// = 170.
bool InCastle(double x, double y, double ridge) {
    if (x < UnitsToBitmap({kCastleLeftUnits, 0}).x) return false;
    const double foot = ridge + kCastleWallDepth + 16 * (ValueNoise(kMasonrySeed, static_cast<float>(x / 9), 0.5f) - 0.5);
    return y < foot;
}

Rgb MasonryColour(int x, int y, float light) {
    // Courses count from the top of the bitmap, not from the ridge, so they stay level under a
    // sloping edge. Odd courses shift by half a block: at x = 24, y = 8 the course is 1, and (24 +
    // 8) % 16 = 0 makes the pixel mortar. Both coordinates must be non-negative for the remainders
    // to work.
    const int course = y / kCourseHeight;
    const int offset = (course % 2) * (kBlockLength / 2);
    const int inBlockX = (x + offset) % kBlockLength, inBlockY = y % kCourseHeight;
    const bool mortar = inBlockX == 0 || inBlockY == 0;
    const float blockTone = 0.8f + 0.4f * LatticeValue(kMasonrySeed, (x + offset) / kBlockLength, course);
    Rgb c = mortar ? kMortar : Scale(kMasonry, blockTone * (0.85f + 0.3f * light));
    if (!mortar && inBlockY == 1) c = Scale(c, 1.18f);  // upper edge of each block catches the sky light
    return c;
}

void PaintMountains(PixelView& px, const std::vector<float>& skyCoverage) {
    const int w = px.Width();
    const int bottom = static_cast<int>(kTerrainBottomY);
    std::vector<float> ridge(w), mid(w), hill(w);
    int top = px.Height();
    for (int x = 0; x < w; ++x) {
        ridge[x] = static_cast<float>(RidgeYOnBitmap(x + 0.5));
        mid[x] = MidRangeY(static_cast<float>(x));
        hill[x] = HillY(static_cast<float>(x));
        // One extra row above the highest ridge point leaves room for the partly covered edge
        // pixels.
        top = std::min(top, static_cast<int>(ridge[x]) - 1);
    }
    top = std::max(top, 0);
    // Height field over the terrain's bounding box, then light it by its slope.
    const int rows = bottom - top;
    // Cells start at zero and are filled only from two rows above the ridge, because the slope
    // below reads two rows up; this avoids costly noise in open sky.
    std::vector<float> height(static_cast<size_t>(w) * rows);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x)
            if (y >= ridge[x] - 2) height[static_cast<size_t>(y - top) * w + x] = RockHeight(static_cast<float>(x), static_cast<float>(y));
    const auto heightAt = [&](int x, int y) {
        // Clamping repeats the border cells, so the two-pixel reach of the slope stays inside the
        // array at the edges.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, top, bottom - 1);
        return height[static_cast<size_t>(y - top) * w + x];
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            const float sky = skyCoverage[static_cast<size_t>(y) * w + x];
            if (sky >= 1.0f) continue;
            const float h = heightAt(x, y);
            // Light from the afterglow on the left and a little from above.
            const float slope = (heightAt(x - 2, y) - heightAt(x + 2, y)) * 3.6f + (heightAt(x, y - 2) - h) * 2.4f;
            // Level rock gets 0.5. A height difference of 0.1 across alone moves that to 0.86.
            const float light = Clamp01(0.5f + slope);
            Rgb c;
            const float depth = static_cast<float>(y) - ridge[x];
            // The layers are tested from front to back and the first match wins, so the hills hide
            // the mid range, and both hide the castle and the far rock.
            if (y >= hill[x]) {
                const float rim = 1.0f - SmoothStep(0, 5, y - hill[x]);
                c = Mix(Scale(kHillBody, 0.8f + 0.4f * h), kHillRim, rim * 0.6f);
            } else if (y >= mid[x]) {
                const float rim = 1.0f - SmoothStep(0, 5, y - mid[x]);
                c = Mix(kMidBody, kMidRim, rim * 0.35f);
                c = Scale(c, 0.7f + 0.55f * light);
                // The haze follows screen height, not depth below a ridge, so the mid and far
                // ranges fade over the same rows. At y = 440, halfway, the mid range takes 0.225
                // of the haze colour.
                c = Mix(c, kValleyHaze, 0.45f * SmoothStep(static_cast<float>(kValleyHazeTopY), static_cast<float>(kValleyHazeBottomY), static_cast<float>(y)));
            } else if (InCastle(x, y, ridge[x])) {
                c = MasonryColour(x, y, light);
                c = Mix(c, kFarRim, 0.25f * (1.0f - SmoothStep(0, 3, depth)));
                // The walls crumble into the crag below.
                const float rubble = SmoothStep(static_cast<float>(kCastleWallDepth) - 30, static_cast<float>(kCastleWallDepth) + 10,
                                                depth + 30.0f * (Fbm(kMasonrySeed + 1, x / 12.0f, y / 12.0f, {3, 0.5f}) - 0.5f));
                c = Mix(c, Scale(Mix(kFarRim, kFarBody, 0.8f), 0.5f + 0.8f * light), rubble);
            } else {
                const float deep = SmoothStep(0, 170, depth);
                c = Mix(Mix(kFarRim, kFarBody, SmoothStep(0, 26, depth)), kFarDeep, deep);
                // Broad patches of darker rock and scree break up the face.
                const float patch = Fbm(kRockSeed + 5, x / 300.0f, y / 120.0f, {3, 0.5f});
                // Squaring the light keeps level rock dim and lets lit slopes stand out: with a
                // neutral patch the factor is 0.5 unlit, about 0.74 on the level and 1.45 in full
                // light.
                c = Scale(c, 0.5f + 0.95f * light * light + 0.25f * (patch - 0.5f));
                c = Mix(c, kValleyHaze, 0.5f * SmoothStep(static_cast<float>(kValleyHazeTopY), static_cast<float>(kValleyHazeBottomY), static_cast<float>(y)));
            }
            px.Over(x, y, c, 1.0f - sky);
        }
    }
}

void PaintCastleWindows(cairo_t* cr) {
    for (const CastleWindow& win : kCastleWindows) {
        cairo_rectangle(cr, win.x, win.y + win.w / 2, win.w, win.h - win.w / 2);
        // From pi to 2 pi cairo draws the upper half circle, since y points down. It starts at the
        // rectangle's top left corner, so no stray line joins the two. The first window has its
        // arch centre at y = 60.5 and its top at 58.
        cairo_arc(cr, win.x + win.w / 2, win.y + win.w / 2, win.w / 2, M_PI, 2 * M_PI);
        SetSource(cr, kWindowLight, 0.9f);
        cairo_fill(cr);
        AddGlow(cr, win.x + win.w / 2, win.y + win.h / 2, win.h * 1.8, kWindowLight, 0.35);
    }
}

void PaintValleyLights(cairo_t* cr) {
    Scatter lights(kLightsSeed);
    const Rgb lamp = MakeRgb(255, 170, 90);
    for (int i = 0; i < 14; ++i) {
        const double x = lights.Range(120, static_cast<float>(kHallLeftX - 40));
        const double hillTop = HillY(static_cast<float>(x));
        // The hill line stays above about y = 534 for noise up to 1, so the lower limit stays
        // below the upper one of 599.
        const double y = lights.Range(static_cast<float>(hillTop + 10), static_cast<float>(kBalustradeTopY - 4));
        SetSource(cr, lamp, 0.85f);
        cairo_rectangle(cr, x, y, 2, 2);
        cairo_fill(cr);
        AddGlow(cr, x + 1, y + 1, 9, lamp, 0.3);
    }
}

}  // namespace

double RidgeYOnBitmap(double x) { return RidgeOnBitmapFromPolygon(x); }

void PaintSkyAndRidge(cairo_surface_t* bitmap) {
    const std::vector<float> skyCoverage = SkyCoverage();
    int skyBottom = 0;
    // The two extra rows make up for the truncation and put sky under the soft edge at the lowest
    // corner.
    for (int i = 0; i < kSkyVertexCount; ++i) skyBottom = std::max(skyBottom, static_cast<int>(UnitsToBitmap(kSkyPolygon[i]).y) + 2);
    {
        PixelView px(bitmap);
        PaintSky(px, skyBottom);
        PaintMountains(px, skyCoverage);
        px.Done();
    }
    cairo_t* cr = cairo_create(bitmap);
    PaintCastleWindows(cr);
    PaintValleyLights(cr);
    cairo_destroy(cr);
}
