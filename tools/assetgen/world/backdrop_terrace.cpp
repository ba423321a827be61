// The terrace in front: the balustrade along its back edge, the paved floor in
// perspective (rows spaced by one over depth, staggered stones with joints and
// bevels, pools of fire light), and the two pillars with their fire bowls,
// whose rims lie exactly under the game's flame rectangles.
#include <algorithm>
#include <cmath>

#include "world/backdrop_parts.h"
#include "world/noise.h"
#include "world/paint.h"

namespace {

// Paints the foreground in four passes, alternating between direct pixels and cairo, with
// PaintTerrace closing each view or context before the next opens. Balustrade and floor come
// first, then the wide fire glow and the pillars' shadows, then the pillars, which overwrite both
// where they stand, and last a small glow over the bowls. BowlRimOnBitmap ties these together:
// floor light, balustrade warmth, pillars and glows all take their position from it, so they move
// with the flame. FloorWorld links the floor's pixels to stones and light in one shared plane.
constexpr uint32_t kStoneSeed = 41, kStainSeed = 42, kCoalSeed = 43, kBalusterSeed = 44;

// Perspective of the floor: the eye level, the vanishing point, and the
// back edge at depth 1. Screen y = horizon + kFocal / depth.
constexpr double kHorizonY = 520;
constexpr double kVanishX = kBackdropWidth / 2.0;
// This makes depth exactly 1 at the balustrade's foot. A row twice as far below the horizon has
// depth 0.5.
constexpr double kFocal = kBalustradeFootY - kHorizonY;
constexpr double kTileDepth = 0.062;   // depth units per row of stones
constexpr double kTileWidth = 0.36;    // world units across a stone
constexpr double kJointAcross = 0.028, kJointAlong = 0.05;
constexpr double kBevel = 0.14;        // part of a stone rounded off at its edges

const Rgb kPaving = MakeRgb(92, 80, 80), kJoint = MakeRgb(26, 20, 24);
const Rgb kFireLight = MakeRgb(255, 146, 62), kWindowLight = MakeRgb(255, 170, 90);
const Rgb kSkyLight = MakeRgb(120, 100, 150);
constexpr float kFloorAmbient = 0.3f;

// Balustrade (bitmap pixels).
constexpr double kRailHeight = 14, kBaseRailHeight = 14;
constexpr double kBalusterSpacing = 26, kBalusterHalfWidth = 8;
constexpr int kPostEvery = 9;          // a square post after this many balusters
constexpr double kPostHalfWidth = 16, kPostRise = 7;
const Rgb kBalustradeStone = MakeRgb(98, 80, 76);

// Pillars under the bowls (bitmap pixels, relative to the bowl rim's centre).
constexpr double kBowlHalfWidth = 56, kBowlRimHalfHeight = 8, kBowlDepth = 30;
constexpr double kNeckHalfWidth = 15, kNeckBottom = 48;
constexpr double kCapitalHalfWidth = 42, kCapitalBottom = 64;
constexpr double kShaftHalfWidth = 33;
constexpr double kPillarFootY = 872, kPlinthHalfWidth = 44, kPlinthBottomY = 906;
constexpr double kCourseHeight = 27;
const Rgb kPillarStone = MakeRgb(108, 88, 82), kBowlMetal = MakeRgb(70, 52, 44);

// The rim is derived from the flame's root and not stored, so a change in the layout carries the
// bowl and its light along.
Point BowlRimOnBitmap(int bowl) { return CanvasToBitmap(FlameRootOnCanvas(bowl)); }

// World position (across, depth) of a floor pixel.
void FloorWorld(double x, double y, double& across, double& depth) {
    // Inverts the floor's projection, so y must lie below the horizon; at y = kHorizonY it would
    // divide by zero. A pixel kFocal to the right of the vanishing point is at across = 1 on the
    // back edge, but at 0.5 where depth is 0.5.
    depth = kFocal / (y - kHorizonY);
    across = (x - kVanishX) * depth / kFocal;
}

float PillowHeight(double u, double v) {
    // Height rises from 0 at the edge to 1 past the bevel, which takes 0.14 of the stone across
    // and 0.224 along. At u = 0.07, v = 0.5 it is 0.5. Samples slightly past 1 give a negative
    // distance, which SmoothStep holds at 0.
    const double eu = std::min(u, 1 - u) / kBevel, ev = std::min(v, 1 - v) / (kBevel * 1.6);
    return static_cast<float>(SmoothStep(0, 1, static_cast<float>(eu)) * SmoothStep(0, 1, static_cast<float>(ev)));
}

float FireLightAt(double across, double depth) {
    float light = 0;
    for (int bowl = 0; bowl < 2; ++bowl) {
        const Point rim = BowlRimOnBitmap(bowl);
        double fa, fd;
        // The light is centred on the pillar's foot, because the bowl hangs in the air and its own
        // pixel is not a point on the floor.
        FloorWorld(rim.x, kPillarFootY, fa, fd);
        const double da = (across - fa) / 1.25, dd = (depth - fd) / 0.45;
        // The Gaussian makes the bright pool and the slower second term keeps distant stones
        // faintly lit. One bowl gives 1.05 at its foot and about 0.42 at 1.25 units across; the
        // two bowls add up without a limit.
        light += static_cast<float>(std::exp(-(da * da + dd * dd)) * 0.8 + 0.25 / (1.0 + da * da + dd * dd));
    }
    return light;
}

float WindowLightAt(double across, double depth) {
    // The hall's pixel edges become floor positions at depth 1, where the division by kFocal alone
    // is the whole projection.
    const double left = (kHallLeftX - kVanishX) / kFocal, right = (kHallRightX - kVanishX) / kFocal;
    const double inside = SmoothStep(static_cast<float>(left), static_cast<float>(left + 0.8), static_cast<float>(across)) *
                          (1 - SmoothStep(static_cast<float>(right - 0.6), static_cast<float>(right + 0.2), static_cast<float>(across)));
    // The light hugs the back edge: it drops to about 0.61 at depth 0.9 and 0.14 at depth 0.8.
    return static_cast<float>(inside * std::exp(-(depth - 1.0) * (depth - 1.0) / 0.02) );
}

void PaintFloor(PixelView& px) {
    // Starts on the row where PaintBalustrade stops, so the two neither overlap nor leave a gap.
    for (int y = static_cast<int>(kBalustradeFootY); y < px.Height(); ++y) {
        for (int x = 0; x < px.Width(); ++x) {
            double across, depth;
            FloorWorld(x + 0.5, y + 0.5, across, depth);
            // Rows count from the back edge towards the viewer, so equal steps in depth give
            // taller stones lower on the screen.
            const double rowPos = (1.0 - depth) / kTileDepth;
            const int row = static_cast<int>(std::floor(rowPos));
            const double colPos = across / kTileWidth + 0.5 * (row & 1);
            // Rounding down, not towards zero, keeps u between 0 and 1 left of the vanishing
            // point. At depth 0.9 and across = -0.2 the row is 1, colPos is -0.056, and the stone
            // is column -1 with u = 0.944.
            const int col = static_cast<int>(std::floor(colPos));
            const double u = colPos - col, v = rowPos - row;
            Rgb c;
            // Side joints are split between two neighbours, while the joint between rows belongs
            // wholly to the start of each row.
            const bool joint = u < kJointAcross || u > 1 - kJointAcross || v < kJointAlong;
            if (joint) {
                c = kJoint;
            } else {
                const float tone = 0.72f + 0.42f * LatticeValue(kStoneSeed, col, row);
                const float warmth = LatticeValue(kStoneSeed + 1, col, row);
                // The stain is sampled in floor coordinates, so it shrinks with distance and runs
                // on across the joints between stones.
                const float stain = Fbm(kStainSeed, static_cast<float>(across * 18), static_cast<float>(depth * 60), {4, 0.55f});
                c = Scale(Mix(kPaving, MakeRgb(108, 84, 74), warmth * 0.5f), tone * (0.72f + 0.5f * stain));
                // Bevel: light from the front and from the nearer fire.
                const float h = PillowHeight(u, v);
                const float hu = PillowHeight(u + 0.01, v), hv = PillowHeight(u, v + 0.01);
                // Flips the sideways part of the bevel at the vanishing point, so the left and
                // right halves of the floor mirror each other.
                const float side = across < 0 ? -1.0f : 1.0f;
                const float bevel = (hv - h) * 28.0f - (hu - h) * 14.0f * side;
                // On the flat top both differences are 0 and h is 1, so the factor is exactly 1;
                // only the bevels get lighter or darker.
                c = Scale(c, 0.78f + 0.22f * h + Clamp01(bevel) * 0.5f - Clamp01(-bevel) * 0.35f);
            }
            const float fire = FireLightAt(across, depth), window = WindowLightAt(across, depth);
            Rgb lit = Scale(c, kFloorAmbient);
            // Each light is multiplied with the stone channel by channel before it is added, so
            // the paving's own colour tints what it reflects.
            lit = Add(lit, Scale(Rgb{c.r * kSkyLight.r, c.g * kSkyLight.g, c.b * kSkyLight.b}, 0.35f));
            lit = Add(lit, Scale(Rgb{c.r * kFireLight.r, c.g * kFireLight.g, c.b * kFireLight.b}, 1.2f * fire));
            lit = Add(lit, Scale(Rgb{c.r * kWindowLight.r, c.g * kWindowLight.g, c.b * kWindowLight.b}, 0.6f * window));
            // Contact shadow along the balustrade's foot.
            lit = Scale(lit, 0.55f + 0.45f * static_cast<float>(SmoothStep(0, 10, static_cast<float>(y - kBalustradeFootY))));
            px.Set(x, y, lit);
        }
    }
}

// Vase profile of a baluster: half width at height t (0 top, 1 bottom).
double BalusterHalfWidth(double t) {
    const double belly = std::exp(-std::pow((t - 0.62) / 0.2, 2)) * 0.55;
    const double neck = 0.35 + 0.15 * std::cos(t * M_PI * 2);
    // The clamp keeps the half width between 2.4 and 8 pixels. The ends come out at about 4 pixels
    // and the belly at t = 0.62 at about 6.3.
    return kBalusterHalfWidth * std::clamp(neck + belly, 0.3, 1.0);
}

float FireNear(double x) {
    float k = 0;
    for (int bowl = 0; bowl < 2; ++bowl) {
        // Only the sideways distance counts here: 360 pixels from a bowl its share is about 0.37.
        const double d = (x - BowlRimOnBitmap(bowl).x) / 360.0;
        k += static_cast<float>(std::exp(-d * d));
    }
    return k;
}

void PaintBalustrade(PixelView& px) {
    const double railBottom = kBalustradeTopY + kRailHeight, baseTop = kBalustradeFootY - kBaseRailHeight;
    const int count = static_cast<int>(px.Width() / kBalusterSpacing) + 2;
    for (int y = static_cast<int>(kBalustradeTopY - kPostRise); y < static_cast<int>(kBalustradeFootY); ++y) {
        for (int x = 0; x < px.Width(); ++x) {
            const double fx = x + 0.5, fy = y + 0.5;
            const int index = static_cast<int>(std::floor(fx / kBalusterSpacing));
            // Measured from the middle of the cell: x = 30 lies in cell 1, whose middle is 39, so
            // local is -8.5.
            const double local = fx - (index + 0.5) * kBalusterSpacing;
            // Cells 0, 9, 18 and so on hold posts, which leaves eight balusters between two of
            // them. The post is tested first so that it runs unbroken through both rails.
            const bool post = (index % kPostEvery) == 0 && std::fabs(local) < kPostHalfWidth;
            double shade = 1;  // across a round or square face
            bool stone = false;
            if (post) {
                stone = true;
                shade = 1.05 - 0.35 * (local + kPostHalfWidth) / (2 * kPostHalfWidth);
                if (fy < kBalustradeTopY) shade = 1.25;  // the post's cap
            } else if (fy >= kBalustradeTopY && fy < railBottom) {
                stone = true;
                shade = fy < kBalustradeTopY + 3 ? 1.3 : 0.95;  // top face catches the light
            } else if (fy >= baseTop) {
                stone = true;
                shade = fy < baseTop + 3 ? 1.2 : 0.85;
            } else if (fy >= railBottom && fy < baseTop && index < count) {
                const double t = (fy - railBottom) / (baseTop - railBottom);
                const double half = BalusterHalfWidth(t);
                if (std::fabs(local) < half) {
                    stone = true;
                    const double n = local / half;  // -1..1 across the round baluster
                    // Lit from the left: the shade is 0.95 at the left edge, 1.2 in the middle and
                    // 0.55 at the right edge.
                    shade = 0.75 + 0.45 * std::sqrt(std::max(0.0, 1 - n * n)) - 0.2 * n;
                }
            }
            // Pixels above the rail stay as earlier layers left them and the gaps are only
            // darkened, so the land and the hall must be in the bitmap before this runs.
            if (!stone) {
                // Shadow between the balusters: the gaps read darker than the far land.
                if (fy >= railBottom && fy < baseTop) px.Darken(x, y, 0.7f);
                continue;
            }
            const float grain = Fbm(kBalusterSeed, static_cast<float>(fx / 5), static_cast<float>(fy / 5), {3, 0.5f});
            Rgb c = Scale(kBalustradeStone, static_cast<float>(shade) * (0.75f + 0.45f * grain));
            const float fire = FireNear(fx);
            c = Add(Scale(c, 0.55f), Scale(Rgb{c.r * kFireLight.r, c.g * kFireLight.g, c.b * kFireLight.b}, 0.8f * fire));
            px.Set(x, y, c);
        }
    }
}

// Stone of the pillar, with its courses, lit from the bowl above.
Rgb PillarStone(double x, double y, double centreX, double halfWidth, double rimY) {
    const double n = (x - centreX) / halfWidth;
    // Courses are counted from the rim, so the joints move with the bowl. At 54.5 pixels below it
    // the course is 2 and the remainder 0.5, which is a joint. Callers pass a y below the rim, so
    // the remainder is never negative.
    const int course = static_cast<int>(std::floor((y - rimY) / kCourseHeight));
    const bool joint = std::fmod(y - rimY, kCourseHeight) < 1.2;
    const float tone = 0.85f + 0.25f * LatticeValue(kStoneSeed + 9, static_cast<int>(centreX), course);
    const float grain = Fbm(kStoneSeed + 10, static_cast<float>(x / 6), static_cast<float>(y / 6), {4, 0.5f});
    Rgb c = joint ? kJoint : Scale(kPillarStone, tone * (0.7f + 0.5f * grain));
    const double faceLight = 0.95 - 0.25 * n * n - 0.1 * n;
    // The warmth fades downwards but keeps a floor of 0.25; 260 pixels below the rim it is about
    // 0.58.
    const double fromBowl = std::exp(-(y - rimY) / 260.0);
    const float warm = static_cast<float>(0.25 + 0.9 * fromBowl);
    c = Scale(c, static_cast<float>(faceLight));
    return Add(Scale(c, 0.35f), Scale(Rgb{c.r * kFireLight.r, c.g * kFireLight.g, c.b * kFireLight.b}, warm));
}

void PaintPillar(PixelView& px, int bowl) {
    const Point rim = BowlRimOnBitmap(bowl);
    // The bowl is the widest part, so its width plus a small margin bounds the plinth as well.
    const int x0 = std::max(0, static_cast<int>(rim.x - kBowlHalfWidth - 2));
    const int x1 = std::min(px.Width(), static_cast<int>(rim.x + kBowlHalfWidth + 2));
    for (int y = static_cast<int>(rim.y - kBowlRimHalfHeight); y < static_cast<int>(kPlinthBottomY); ++y) {
        for (int x = x0; x < x1; ++x) {
            const double fx = x + 0.5, fy = y + 0.5, dx = fx - rim.x, dy = fy - rim.y;
            const double ad = std::fabs(dx);
            // The bowl: the rim ellipse, its glowing coals, and the rounded iron body.
            const double rimE = (dx * dx) / (kBowlHalfWidth * kBowlHalfWidth) + (dy * dy) / (kBowlRimHalfHeight * kBowlRimHalfHeight);
            if (rimE <= 1.0) {
                const double inner = (dx * dx) / std::pow(kBowlHalfWidth - 5, 2) + (dy * dy) / std::pow(kBowlRimHalfHeight - 2.5, 2);
                // Coals stop two pixels below the centre although their ellipse reaches 5.5, so
                // the front lip looks thicker than the back.
                if (inner <= 1.0 && dy < 2) {
                    const float heat = Fbm(kCoalSeed + bowl, static_cast<float>(fx / 5), static_cast<float>(fy / 3), {3, 0.55f});
                    px.Set(x, y, SampleRamp({{0.3f, MakeRgb(120, 30, 12)}, {0.6f, MakeRgb(250, 120, 40)}, {0.85f, MakeRgb(255, 230, 150)}}, heat));
                } else {
                    px.Set(x, y, Scale(MakeRgb(200, 120, 70), 0.8f + 0.4f * static_cast<float>(1 - ad / kBowlHalfWidth)));
                }
                continue;
            }
            if (dy > 0 && dy < kBowlDepth) {
                const double t = dy / kBowlDepth;
                // The body is a half ellipse: 48.5 pixels to each side halfway down, closing to
                // nothing at kBowlDepth.
                const double half = kBowlHalfWidth * std::sqrt(std::max(0.0, 1 - t * t));
                if (ad < half) {
                    const double n = dx / half;
                    const float shade = static_cast<float>(0.55 + 0.5 * (1 - t) - 0.25 * n * n);
                    Rgb c = Scale(kBowlMetal, shade);
                    c = Add(c, Scale(kFireLight, static_cast<float>(0.25 * (1 - t) * (1 - t))));
                    if (std::fmod(dy, 10.0) < 1.5) c = Scale(c, 1.4f);  // hammered bands
                    px.Set(x, y, c);
                    continue;
                }
            }
            double half = 0;
            // The neck starts four pixels before the bowl ends, because the bowl's curve becomes
            // narrower than the neck there and would leave gaps beside it.
            if (dy >= kBowlDepth - 4 && dy < kNeckBottom) half = kNeckHalfWidth;
            else if (dy >= kNeckBottom && dy < kCapitalBottom) half = kCapitalHalfWidth - (dy - kNeckBottom) * 0.4;
            else if (dy >= kCapitalBottom && fy < kPillarFootY) half = kShaftHalfWidth;
            else if (fy >= kPillarFootY && fy < kPlinthBottomY) half = kPlinthHalfWidth;
            if (half > 0 && ad < half) px.Set(x, y, PillarStone(fx, fy, rim.x, half, rim.y));
        }
    }
}

void PaintFireLight(cairo_t* cr) {
    for (int bowl = 0; bowl < 2; ++bowl) {
        const Point rim = BowlRimOnBitmap(bowl);
        AddGlow(cr, rim.x, rim.y - 24, 330, kFireLight, 0.32);
        AddGlow(cr, rim.x, rim.y - 14, 120, MakeRgb(255, 190, 110), 0.45);
        // The pillar's contact shadow on the floor.
        cairo_save(cr);
        cairo_translate(cr, rim.x, kPlinthBottomY);
        // Stretches a unit circle into an ellipse of 74.8 by 9 pixels. The gradient is set while
        // the scale is active, so it flattens too, and the restore keeps the scale from the next
        // bowl.
        cairo_scale(cr, kPlinthHalfWidth * 1.7, 9);
        cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0.05, 0.03, 0.04, 0.55);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0.05, 0.03, 0.04, 0);
        cairo_set_source(cr, shadow);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        // The context still holds its own reference to the pattern, so this only gives up the one
        // from its creation.
        cairo_pattern_destroy(shadow);
        cairo_restore(cr);
    }
}

}  // namespace

void PaintTerrace(cairo_surface_t* bitmap) {
    {
        PixelView px(bitmap);
        PaintBalustrade(px);
        PaintFloor(px);
        px.Done();
    }
    cairo_t* cr = cairo_create(bitmap);
    PaintFireLight(cr);
    cairo_destroy(cr);
    {
        PixelView px(bitmap);
        PaintPillar(px, 0);
        PaintPillar(px, 1);
        px.Done();
    }
    cairo_t* glow = cairo_create(bitmap);
    // The pillars were written over the earlier glow, so the bowls need this smaller one to shine
    // again.
    for (int bowl = 0; bowl < 2; ++bowl) {
        const Point rim = BowlRimOnBitmap(bowl);
        AddGlow(glow, rim.x, rim.y - 6, 70, MakeRgb(255, 170, 80), 0.35);
    }
    cairo_destroy(glow);
}
