// The moving scenery: the cloud band that drifts over the sky, the three smoke
// loops, the fire-bowl flame loop and the drop the flying creature lets fall.
// Loops are built by scrolling noise that repeats after exactly one loop, so
// the last frame runs on into the first.
#include <cmath>
#include <string>
#include <vector>

#include "common/image_io.h"
#include "rig/rig.h"
#include "world/checks.h"
#include "world/noise.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// ---- Cloud band ----------------------------------------------------------------
constexpr uint32_t kCloudSeed = 51;
constexpr int kCloudLatticeX = 7;             // lattice cells across the band: it tiles at 560 pixels
constexpr float kCloudCellHeight = 26;
constexpr float kCloudMaxAlpha = 0.62f;
const Rgb kCloudBody = MakeRgb(38, 28, 52), kCloudUnderLight = MakeRgb(210, 112, 96);

float CloudDensity(float x, float y) {
    const float lx = x * kCloudLatticeX / kCloudBandWidth;
    const float n = Fbm(kCloudSeed, lx, y / kCloudCellHeight, {5, 0.55f, kCloudLatticeX, 0});
    const float band = SmoothStep(4, 46, y) * (1.0f - SmoothStep(96, 140, y));
    return SmoothStep(0.46f, 0.74f, n) * band;
}

// ---- Smoke ---------------------------------------------------------------------
constexpr uint32_t kSmokeSeed = 61;
constexpr int kSmokeLatticeY = 6;             // lattice cells per cell height: one loop scrolls one period
constexpr float kSmokeLatticeX = 24;          // pixels per lattice cell across
struct SmokeStyle {
    float drift;       // sideways lean at the top of the cell, pixels
    float spread;      // how fast the column widens with height
    float maxAlpha;
    Rgb tint;
};
const SmokeStyle kSmokeStyles[kSmokeLoops] = {
    {18, 0.32f, 0.44f, MakeRgb(120, 104, 112)},   // left bowl: leans into the arena
    {-16, 0.32f, 0.44f, MakeRgb(120, 104, 112)},  // right bowl: leans into the arena
    {22, 0.42f, 0.52f, MakeRgb(128, 112, 116)},   // forge chimney: denser, lit by the furnace below
};
const Rgb kSmokeFireTint = MakeRgb(230, 130, 80);

// ---- Flames --------------------------------------------------------------------
constexpr uint32_t kFlameSeed = 71;
constexpr int kFlameLatticeY = 6;             // the coarse noise rises one period per loop
constexpr float kFlameLatticeX = 17;
constexpr float kFlameHeight = kFlameRootInCell.y - kFlameTipInCellY;
constexpr int kEmberCount = 9;
constexpr float kFlameTopReach = 1.2f;    // tongues may lick this far above the usual tip

// ---- Drops ---------------------------------------------------------------------
constexpr int kDropCell = 128;
constexpr int kSplatLobes = 14;
const Rgb kDropWhite = MakeRgb(236, 234, 214), kDropGrey = MakeRgb(150, 156, 120), kDropDark = MakeRgb(70, 74, 52);

bool FinishImage(cairo_surface_t* image, const std::string& path, const std::string& name, int columns, int rows,
                 bool checksPassed, const ReviewStyle& review = {}) {
    const bool written = WritePng(image, path);
    WriteContactSheet(name, image, columns, rows, {}, review);
    cairo_surface_destroy(image);
    return written && checksPassed;
}

}  // namespace

bool MakeCloudBand(const std::string& path) {
    cairo_surface_t* image = NewSurface(kCloudBandWidth, kCloudBandHeight);
    PixelView px(image);
    for (int y = 0; y < kCloudBandHeight; ++y)
        for (int x = 0; x < kCloudBandWidth; ++x) {
            const float d = CloudDensity(x + 0.5f, y + 0.5f);
            if (d <= 0) continue;
            const float below = CloudDensity(x + 0.5f, y + 6.5f);
            const float lit = Clamp01((d - below) * 3.0f) * SmoothStep(30, 120, y);
            px.Set(x, y, Mix(kCloudBody, kCloudUnderLight, lit * 0.7f), d * kCloudMaxAlpha);
        }
    px.Done();
    // Tiling: the first and last columns must join as neighbours do.
    const double seam = CellDifference(image, {0, 0, 1, kCloudBandHeight}, {kCloudBandWidth - 1.0, 0, 1, kCloudBandHeight});
    const double inside = CellDifference(image, {0, 0, 1, kCloudBandHeight}, {1, 0, 1, kCloudBandHeight});
    const bool tiles = seam <= inside * 2 + 1.0;
    if (!tiles) std::fprintf(stderr, "assetgen: cloud band does not tile (%.2f vs %.2f)\n", seam, inside);
    ReviewStyle review;
    review.dusk = true;
    return FinishImage(image, path, "clouds", 1, 1, CheckSize(image, kCloudBandWidth, kCloudBandHeight, "CloudBand") && tiles, review);
}

bool MakeSmokeStrip(const std::string& path) {
    const CellGrid grid{kSmokeCellWidth, kSmokeCellHeight, kSmokeColumns};
    cairo_surface_t* image = NewSurface(kSmokeCellWidth * kSmokeColumns, kSmokeCellHeight * kSmokeLoopRows * kSmokeLoops);
    PixelView px(image);
    for (int loop = 0; loop < kSmokeLoops; ++loop) {
        const SmokeStyle& style = kSmokeStyles[loop];
        const Point source = SmokeSourceInCell(loop);
        for (int frame = 0; frame < kSmokeLoopFrames; ++frame) {
            const float phase = static_cast<float>(frame) / kSmokeLoopFrames;
            const Box cell = grid.Cell(loop * kSmokeLoopFrames + frame);
            for (int y = 0; y < kSmokeCellHeight; ++y) {
                const float rise = static_cast<float>(source.y) - y;  // height above the source
                if (rise < -4) continue;
                const float h = Clamp01(rise / static_cast<float>(source.y));
                const float lean = style.drift * h * h;
                const float sway = 5.0f * h * std::sin(kTwoPi * (phase + h * 0.7f));
                const float centre = static_cast<float>(source.x) + lean + sway;
                const float halfWidth = 4.0f + style.spread * std::max(rise, 0.0f);
                for (int x = 0; x < kSmokeCellWidth; ++x) {
                    const float across = (x + 0.5f - centre) / halfWidth;
                    if (std::fabs(across) > 1.6f) continue;
                    const float ny = (y + 0.5f) * kSmokeLatticeY / kSmokeCellHeight + phase * kSmokeLatticeY;
                    const float n = Fbm(kSmokeSeed + loop, (x + 0.5f) / kSmokeLatticeX, ny, {4, 0.55f, 0, kSmokeLatticeY});
                    const float envelope = std::exp(-across * across * 1.6f);
                    const float fadeIn = SmoothStep(-4, 14, rise), fadeOut = 1.0f - SmoothStep(0.55f, 1.0f, h);
                    // Edges fade so no cell ever shows a hard border.
                    const float edge = SmoothStep(0, 8, static_cast<float>(x)) * SmoothStep(0, 8, static_cast<float>(kSmokeCellWidth - 1 - x)) *
                                       SmoothStep(0, 10, static_cast<float>(y));
                    const float density = Clamp01(envelope * (0.3f + 1.4f * (n - 0.35f))) * fadeIn * fadeOut * edge;
                    if (density <= 0.003f) continue;
                    const Rgb c = Mix(style.tint, kSmokeFireTint, (loop == 2 ? 0.25f : 0.35f) * (1.0f - h));
                    px.Set(static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y, c, density * style.maxAlpha);
                }
            }
        }
    }
    px.Done();
    bool ok = CheckSize(image, 720, 4608, "SmokeStrip");
    for (int loop = 0; loop < kSmokeLoops; ++loop)
        ok = CheckLoopSeam(image, grid, loop * kSmokeLoopFrames, kSmokeLoopFrames, "SmokeStrip loop " + std::to_string(loop)) && ok;
    ReviewStyle review;
    review.dusk = true;
    review.maxHeight = 4608;
    return FinishImage(image, path, "smoke", kSmokeColumns, kSmokeLoopRows * kSmokeLoops, ok, review);
}

bool MakeFlameSheet(const std::string& path) {
    const CellGrid grid{kFlameCell, kFlameCell, kFlameColumns};
    cairo_surface_t* image = NewSurface(kFlameCell * kFlameColumns, kFlameCell * (kFlameFrames / kFlameColumns));
    PixelView px(image);
    for (int frame = 0; frame < kFlameFrames; ++frame) {
        const float phase = static_cast<float>(frame) / kFlameFrames;
        const Box cell = grid.Cell(frame);
        for (int y = 0; y < kFlameCell; ++y) {
            const float h = static_cast<float>(kFlameRootInCell.y - (y + 0.5)) / kFlameHeight;  // 0 at the root, 1 at the tip
            if (h < -0.08f || h > kFlameTopReach) continue;
            const float sway = 0.2f * std::pow(std::max(h, 0.0f), 1.5f) * std::sin(kTwoPi * (phase * 2 + h * 0.9f));
            // A teardrop: round at the root, drawn out to a point at the tip.
            const float width = std::pow(std::max(0.0f, 1.2f - h) / 1.2f, 1.15f) * (0.82f + 0.18f * SmoothStep(-0.08f, 0.15f, h));
            for (int x = 0; x < kFlameCell; ++x) {
                const float u = static_cast<float>((x + 0.5 - kFlameRootInCell.x) / kFlameRootHalfWidthInCell) - sway;
                if (std::fabs(u) > width * 1.3f + 0.05f) continue;
                // Two noise layers rise through the flame: a coarse one by one period per
                // loop and a fine one by two, so the loop closes on itself.
                const float ny = (y + 0.5f) * kFlameLatticeY / kFlameCell;
                const float coarse = Fbm(kFlameSeed, (x + 0.5f) / kFlameLatticeX, ny + phase * kFlameLatticeY, {3, 0.5f, 0, kFlameLatticeY});
                const float fine = Fbm(kFlameSeed + 9, (x + 0.5f) / (kFlameLatticeX * 0.5f), ny * 2 + phase * 4 * kFlameLatticeY,
                                       {2, 0.5f, 0, 2 * kFlameLatticeY});
                const float n = coarse * 0.65f + fine * 0.35f;
                const float drop = Clamp01(1.0f - (u * u) / std::max(width * width, 1e-4f));
                // A solid hot core; higher up the noise eats into the edges and tears them into tongues.
                const float hh = std::max(h, 0.0f);
                const float fade = (1.0f - SmoothStep(0.9f, kFlameTopReach, h)) * SmoothStep(-0.08f, 0.03f, h);
                const float intensity = (std::sqrt(drop) * (1.12f - 0.5f * hh) - (1.0f - n) * (0.2f + 0.75f * hh) + 0.12f) * fade;
                if (intensity <= 0.06f) continue;
                const Rgb c = SampleRamp({{0.06f, MakeRgb(120, 18, 6)}, {0.25f, MakeRgb(206, 52, 14)}, {0.45f, MakeRgb(246, 118, 28)},
                                          {0.68f, MakeRgb(255, 190, 70)}, {0.88f, MakeRgb(255, 236, 150)}, {1.0f, MakeRgb(255, 250, 220)}},
                                         intensity);
                px.Set(static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y, c, SmoothStep(0.06f, 0.32f, intensity));
            }
        }
        // Embers rise and fade; each starts where the last one of its lane ended a loop ago.
        Scatter lanes(kFlameSeed + 3);
        for (int e = 0; e < kEmberCount; ++e) {
            const float offset = lanes.Uniform(), lane = lanes.Range(-40, 40), wobble = lanes.Range(4, 12);
            const float t = std::fmod(phase + offset, 1.0f);
            const float ex = static_cast<float>(kFlameRootInCell.x) + lane + wobble * std::sin(kTwoPi * (t + offset));
            const float ey = static_cast<float>(kFlameRootInCell.y) - 60 - t * 170;
            const float glow = std::sin(t * 3.14159f);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int x = static_cast<int>(ex) + dx, y = static_cast<int>(ey) + dy;
                    if (x < 0 || y < 0 || x >= kFlameCell || y >= kFlameCell) continue;
                    const float fall = std::exp(-(dx * dx + dy * dy) / 1.5f) * glow;
                    px.Over(static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y, MakeRgb(255, 200, 110), fall);
                }
        }
    }
    px.Done();
    const bool ok = CheckSize(image, 1536, 1024, "FlameSheet") && CheckLoopSeam(image, grid, 0, kFlameFrames, "FlameSheet");
    return FinishImage(image, path, "flames", kFlameColumns, kFlameFrames / kFlameColumns, ok);
}

namespace {

// A glossy blob: a filled path with a darker rim, a lighter core and a highlight.
void FillGlossy(cairo_t* cr, double highlightX, double highlightY, double highlightR) {
    cairo_path_t* path = cairo_copy_path(cr);
    SetSource(cr, kDropWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetSource(cr, kDropDark, 0.9f);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(highlightX, highlightY, 0, highlightX, highlightY, highlightR * 4);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, kDropGrey.r, kDropGrey.g, kDropGrey.b, 0.75);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_reset_clip(cr);
    cairo_arc(cr, highlightX, highlightY, highlightR, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

void Splatter(cairo_t* cr, double cx, double cy, double rx, double ry, int count, uint32_t seed) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double a = s.Range(0, kTwoPi), d = s.Range(1.05f, 1.5f), r = s.Range(2.5f, 6.0f);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d);
        cairo_scale(cr, 1, ry / rx);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        FillGlossy(cr, cx + std::cos(a) * rx * d - r * 0.3, cy + std::sin(a) * ry * d - r * 0.3, r * 0.3);
    }
}

}  // namespace

bool MakeDropSheet(const std::string& path) {
    cairo_surface_t* image = NewSurface(3 * kDropCell, kDropCell);
    cairo_t* cr = cairo_create(image);
    // Cell 0: the falling drop, centred on (64, 64), with a faint streak above it.
    cairo_pattern_t* streak = cairo_pattern_create_linear(0, 10, 0, 56);
    cairo_pattern_add_color_stop_rgba(streak, 0, kDropWhite.r, kDropWhite.g, kDropWhite.b, 0);
    cairo_pattern_add_color_stop_rgba(streak, 1, kDropWhite.r, kDropWhite.g, kDropWhite.b, 0.45);
    cairo_set_source(cr, streak);
    cairo_move_to(cr, 58, 12);
    cairo_line_to(cr, 70, 12);
    cairo_line_to(cr, 68, 56);
    cairo_line_to(cr, 60, 56);
    cairo_fill(cr);
    cairo_pattern_destroy(streak);
    cairo_move_to(cr, 64, 30);
    cairo_curve_to(cr, 70, 46, 84, 56, 84, 70);
    cairo_curve_to(cr, 84, 84, 74, 90, 64, 90);
    cairo_curve_to(cr, 54, 90, 44, 84, 44, 70);
    cairo_curve_to(cr, 44, 56, 58, 46, 64, 30);
    cairo_close_path(cr);
    FillGlossy(cr, 56, 64, 5);
    // Cell 1: the splat lying on the floor, flattened, centred where the drop lands.
    cairo_save(cr);
    cairo_translate(cr, kDropCell + 64, 90);
    cairo_new_path(cr);
    Scatter lobes(81);
    std::vector<rig::Vec2> rim;
    for (int i = 0; i < kSplatLobes; ++i) {
        const float a = i * kTwoPi / kSplatLobes, r = lobes.Range(0.78f, 1.05f);
        rim.push_back({std::cos(a) * 50 * r, std::sin(a) * 17 * r});
    }
    rig::AppendSmoothPath(cr, rim, true);
    cairo_restore(cr);
    FillGlossy(cr, kDropCell + 50, 84, 5);
    Splatter(cr, kDropCell + 64, 90, 50, 17, 9, 82);
    // Cell 2: the splash over a face: a broad blob with drips running down.
    cairo_new_path(cr);
    cairo_move_to(cr, 2 * kDropCell + 22, 50);
    cairo_curve_to(cr, 2 * kDropCell + 24, 26, 2 * kDropCell + 60, 20, 2 * kDropCell + 84, 30);
    cairo_curve_to(cr, 2 * kDropCell + 106, 38, 2 * kDropCell + 108, 62, 2 * kDropCell + 98, 74);
    cairo_line_to(cr, 2 * kDropCell + 96, 96);   // drip
    cairo_curve_to(cr, 2 * kDropCell + 95, 103, 2 * kDropCell + 88, 103, 2 * kDropCell + 88, 96);
    cairo_line_to(cr, 2 * kDropCell + 86, 80);
    cairo_curve_to(cr, 2 * kDropCell + 70, 86, 2 * kDropCell + 60, 84, 2 * kDropCell + 52, 82);
    cairo_line_to(cr, 2 * kDropCell + 50, 106);  // a longer drip
    cairo_curve_to(cr, 2 * kDropCell + 49, 114, 2 * kDropCell + 41, 114, 2 * kDropCell + 41, 106);
    cairo_line_to(cr, 2 * kDropCell + 40, 78);
    cairo_curve_to(cr, 2 * kDropCell + 26, 72, 2 * kDropCell + 20, 64, 2 * kDropCell + 22, 50);
    cairo_close_path(cr);
    FillGlossy(cr, 2 * kDropCell + 46, 42, 6);
    Splatter(cr, 2 * kDropCell + 64, 54, 46, 32, 7, 83);
    cairo_destroy(cr);
    const bool ok = CheckSize(image, 384, 128, "DropSheet") && CheckOpaqueNear(image, {64, 64}, 2, "DropSheet drop") &&
                    CheckOpaqueNear(image, {kDropCell + 64, 90}, 2, "DropSheet splat") &&
                    CheckOpaqueNear(image, {2 * kDropCell + 64, 64}, 4, "DropSheet face splash");
    return FinishImage(image, path, "drop", 3, 1, ok);
}
