// The foundry hall behind the terrace on the right: stone walls, a slate roof,
// tall arched windows lit by the furnaces inside, and the chimney whose plume
// the game draws from its mouth.
#include <algorithm>
#include <cmath>

#include "world/backdrop_parts.h"
#include "world/noise.h"
#include "world/paint.h"

namespace {

constexpr uint32_t kWallSeed = 31, kRoofSeed = 32, kFurnaceSeed = 33;

constexpr double kRoofOverhang = 16;
constexpr double kRoofRidgeY = 402;
constexpr double kRoofHipInset = 74;       // the ridge is shorter than the eaves by this much each side
constexpr double kHallWallBottomY = kBalustradeFootY;

constexpr int kWindowCount = 6;
constexpr double kWindowWidth = 46, kWindowTopY = 494, kWindowBottomY = 604;
constexpr double kWindowMargin = 58;       // from the hall's corners to the first window's centre

constexpr double kChimneyWidth = 40, kChimneyCrownWidth = 50, kChimneyCrownHeight = 10;

const Rgb kWallStone = MakeRgb(84, 66, 68), kWallMortar = MakeRgb(40, 30, 36);
const Rgb kPilasterStone = MakeRgb(104, 82, 80);
const Rgb kRoofSlate = MakeRgb(48, 40, 54), kRoofEdge = MakeRgb(150, 96, 82);
const Rgb kBrick = MakeRgb(98, 58, 50), kBrickMortar = MakeRgb(44, 30, 32);
const Rgb kFurnaceHot = MakeRgb(255, 226, 140), kFurnaceWarm = MakeRgb(250, 140, 54), kFurnaceDeep = MakeRgb(150, 52, 24);
const Rgb kFireLight = MakeRgb(255, 150, 70);

double WindowCentreX(int i) {
    const double span = (kHallRightX - kHallLeftX) - 2 * kWindowMargin;
    return kHallLeftX + kWindowMargin + span * i / (kWindowCount - 1);
}

// Left and right roof edge at height y (a hipped roof: the ends slope inward).
void RoofSpanAt(double y, double& left, double& right) {
    const double t = std::clamp((kHallEavesY - y) / (kHallEavesY - kRoofRidgeY), 0.0, 1.0);
    left = kHallLeftX - kRoofOverhang + t * kRoofHipInset;
    right = kHallRightX + kRoofOverhang - t * kRoofHipInset;
}

bool InWindow(double x, double y, double& u, double& v) {
    for (int i = 0; i < kWindowCount; ++i) {
        const double cx = WindowCentreX(i), half = kWindowWidth / 2;
        if (x < cx - half || x >= cx + half || y >= kWindowBottomY) continue;
        const double archCentreY = kWindowTopY + half;
        if (y < archCentreY) {
            const double dx = x - cx, dy = y - archCentreY;
            if (dx * dx + dy * dy > half * half || y < kWindowTopY) continue;
        }
        u = (x - (cx - half)) / kWindowWidth;
        v = (y - kWindowTopY) / (kWindowBottomY - kWindowTopY);
        return true;
    }
    return false;
}

Rgb WindowColour(double x, double y, double u, double v) {
    // Mullions and transoms in dark iron; the panes glow, hotter low down where the furnaces are.
    const bool mullion = std::fabs(u - 0.5) < 0.05 || std::fmod(v * 6.0, 1.0) < 0.07 || u < 0.06 || u > 0.94;
    if (mullion) return MakeRgb(46, 30, 28);
    const float flicker = Fbm(kFurnaceSeed, static_cast<float>(x / 9), static_cast<float>(y / 14), {3, 0.5f});
    const float heat = Clamp01(static_cast<float>(v) * 0.9f + (flicker - 0.5f) * 0.6f);
    return SampleRamp({{0.0f, kFurnaceDeep}, {0.45f, kFurnaceWarm}, {1.0f, kFurnaceHot}}, heat);
}

Rgb WallColour(int x, int y) {
    constexpr int course = 9, block = 24;
    const int row = y / course, offset = (row % 2) * block / 2;
    const int bx = (x + offset) % block, by = y % course;
    const float tone = 0.82f + 0.3f * LatticeValue(kWallSeed, (x + offset) / block, row);
    const float grain = Fbm(kWallSeed + 1, x / 6.0f, y / 6.0f, {3, 0.5f});
    if (bx == 0 || by == 0) return kWallMortar;
    Rgb c = Scale(kWallStone, tone * (0.8f + 0.4f * grain));
    if (by == 1) c = Scale(c, 1.12f);
    // Pilasters between the windows stand out in a lighter stone.
    for (int i = 0; i <= kWindowCount; ++i) {
        const double px = i == 0 ? kHallLeftX + 12 : i == kWindowCount ? kHallRightX - 12
                                                                       : (WindowCentreX(i - 1) + WindowCentreX(i)) / 2;
        if (std::fabs(x - px) < 11) {
            const float edge = static_cast<float>(1.0 - std::fabs(x - px) / 11);
            c = Mix(c, Scale(kPilasterStone, tone), 0.75f);
            c = Scale(c, 0.85f + 0.3f * edge);
        }
    }
    return c;
}

Rgb RoofColour(int x, int y) {
    constexpr int row = 8, tile = 14;
    const int r = y / row, offset = (r % 2) * tile / 2;
    const double tx = ((x + offset) % tile) / static_cast<double>(tile) - 0.5;
    const double ty = (y % row) / static_cast<double>(row);
    // Scalloped slates: each tile is darker where the next row overlaps its rounded lower edge.
    const double scallop = ty - (1.0 - 0.6 * tx * tx * 4);
    const float tone = 0.8f + 0.35f * LatticeValue(kRoofSeed, (x + offset) / tile, r);
    Rgb c = Scale(kRoofSlate, tone * static_cast<float>(1.1 - 0.5 * ty));
    if (scallop > -0.12) c = Scale(c, 0.55f);
    const float moss = Fbm(kRoofSeed + 1, x / 20.0f, y / 10.0f, {3, 0.5f});
    return Scale(c, 0.8f + 0.4f * moss);
}

void PaintHallBody(PixelView& px) {
    for (int y = static_cast<int>(kRoofRidgeY); y < static_cast<int>(kHallWallBottomY); ++y) {
        for (int x = static_cast<int>(kHallLeftX - kRoofOverhang); x < static_cast<int>(kHallRightX + kRoofOverhang); ++x) {
            double u, v;
            if (y < kHallEavesY) {
                double left, right;
                RoofSpanAt(y + 0.5, left, right);
                if (x + 0.5 < left || x + 0.5 > right) continue;
                Rgb c = RoofColour(x, y);
                // The hipped ends face away from the light.
                if (x + 0.5 < left + 22 * (kHallEavesY - y) / (kHallEavesY - kRoofRidgeY) + 2 ||
                    x + 0.5 > right - 22 * (kHallEavesY - y) / (kHallEavesY - kRoofRidgeY) - 2)
                    c = Scale(c, 0.8f);
                if (y < kRoofRidgeY + 3) c = Mix(c, kRoofEdge, 0.5f);             // ridge caps
                if (y > kHallEavesY - 4) c = Mix(c, kRoofEdge, 0.35f);           // eaves board
                px.Set(x, y, c);
            } else if (x >= kHallLeftX && x < kHallRightX) {
                if (InWindow(x + 0.5, y + 0.5, u, v)) {
                    px.Set(x, y, WindowColour(x, y, u, v));
                } else {
                    Rgb c = WallColour(x, y);
                    const float eavesShadow = static_cast<float>(SmoothStep(0, 28, static_cast<float>(y - kHallEavesY)));
                    px.Set(x, y, Scale(c, 0.55f + 0.45f * eavesShadow));
                }
            }
        }
    }
}

void PaintChimney(PixelView& px) {
    const Point mouth = ChimneyMouthOnBitmap();
    const int left = static_cast<int>(mouth.x - kChimneyCrownWidth / 2), right = static_cast<int>(mouth.x + kChimneyCrownWidth / 2);
    for (int y = static_cast<int>(mouth.y); y < static_cast<int>(kHallEavesY - 20); ++y) {
        const bool crown = y < mouth.y + kChimneyCrownHeight;
        const double half = crown ? kChimneyCrownWidth / 2 : kChimneyWidth / 2;
        for (int x = left; x < right; ++x) {
            const double dx = x + 0.5 - mouth.x;
            if (std::fabs(dx) > half) continue;
            constexpr int course = 6, brick = 14;
            const int row = y / course, offset = (row % 2) * brick / 2;
            const bool mortar = (x + offset) % brick == 0 || y % course == 0;
            const float tone = 0.8f + 0.35f * LatticeValue(kWallSeed + 7, (x + offset) / brick, row);
            Rgb c = mortar ? kBrickMortar : Scale(kBrick, tone);
            // Round-ish shading: lit from the left, dark on the right flank.
            c = Scale(c, static_cast<float>(1.15 - 0.55 * (dx + half) / (2 * half)));
            if (crown) c = Scale(c, 1.15f);
            px.Set(x, y, c);
        }
    }
}

}  // namespace

void PaintForgeHall(cairo_surface_t* bitmap) {
    {
        PixelView px(bitmap);
        PaintChimney(px);
        PaintHallBody(px);
        px.Done();
    }
    cairo_t* cr = cairo_create(bitmap);
    // The mouth of the chimney glows from the furnace below.
    const Point mouth = ChimneyMouthOnBitmap();
    cairo_save(cr);
    cairo_translate(cr, mouth.x, mouth.y + 1);
    cairo_scale(cr, kChimneyWidth / 2, 3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetSource(cr, kFurnaceWarm, 0.95f);
    cairo_fill(cr);
    AddGlow(cr, mouth.x, mouth.y, 40, kFireLight, 0.35);
    // Window light spills onto the wall and the air in front of the hall.
    for (int i = 0; i < kWindowCount; ++i) {
        const double cx = WindowCentreX(i), cy = (kWindowTopY + kWindowBottomY) / 2;
        AddGlow(cr, cx, cy, 90, kFireLight, 0.22);
        AddGlow(cr, cx, cy + 20, 40, kFurnaceHot, 0.18);
    }
    cairo_destroy(cr);
}
