// The program's icons: the emblem (a sword standing in a flaming fire bowl on
// a dark shield with a gold rim) at the ten sizes of icon group 1, and the
// group listing the windowing layer reads. Small sizes draw fewer, bolder
// shapes on whole pixels so the emblem stays legible down to 16 pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assetgen.h"
#include "common/image_io.h"
#include "world/checks.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr int kSmallIcon = 24;   // at or below this, the simplified emblem
// From this size up a glow lies behind the fire; sizes from 25 to 47 get the full shapes without
// it.
constexpr int kDetailedIcon = 48;

const Rgb kFieldLight = MakeRgb(70, 36, 44), kFieldDark = MakeRgb(22, 13, 20);
const Rgb kOutlineDark = MakeRgb(14, 8, 8);
const Rgb kBlade = MakeRgb(232, 238, 248), kBladeShade = MakeRgb(138, 150, 172);
const Rgb kBowl = MakeRgb(56, 40, 36), kBowlRim = MakeRgb(236, 150, 70);

// Emblem coordinates are parts of the icon's size; this maps them to pixels,
// snapping to pixel centres or edges at the small sizes.
struct IconSpace {
    double size;
    bool snap;
    // With snap on, 0.31 of 16 pixels is 4.96 and becomes 5, a pixel edge, so level edges stay
    // crisp.
    double X(double u) const { return snap ? std::round(u * size) : u * size; }
    double Y(double v) const { return snap ? std::round(v * size) : v * size; }
    // Lengths are not rounded, only held above a minimum so that thin lines do not fade: 0.018 of
    // a 32 pixel icon is 0.576 and is drawn as 1.
    double Px(double u, double minimum = 1) const { return std::max(minimum, u * size); }
};

// Starts a new path, so whatever path was pending is dropped. The inset is in pixels and is turned
// into a part of the size: 1 pixel at size 32 is 0.03125, which moves the left edge from 3.2 to
// 4.2. The middle control points stay put, so the border between two insets is only roughly even
// along the curves.
void ShieldPath(cairo_t* cr, const IconSpace& s, double inset) {
    const double i = inset / s.size;
    cairo_new_path(cr);
    cairo_move_to(cr, s.size * (0.1 + i), s.size * (0.07 + i));
    cairo_curve_to(cr, s.size * 0.35, s.size * (0.03 + i), s.size * 0.65, s.size * (0.03 + i), s.size * (0.9 - i), s.size * (0.07 + i));
    cairo_line_to(cr, s.size * (0.9 - i), s.size * 0.5);
    cairo_curve_to(cr, s.size * (0.9 - i), s.size * 0.74, s.size * 0.7, s.size * 0.86, s.size * 0.5, s.size * (0.97 - i));
    cairo_curve_to(cr, s.size * 0.3, s.size * 0.86, s.size * (0.1 + i), s.size * 0.74, s.size * (0.1 + i), s.size * 0.5);
    cairo_close_path(cr);
}

void FlamePath(cairo_t* cr, const IconSpace& s, double cx, double baseY, double halfWidth, double height, double lean) {
    const double x = s.size * cx, y = s.size * baseY, w = s.size * halfWidth, h = s.size * height, l = s.size * lean;
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w * 1.1, y - h * 0.45, x - w * 0.2 + l * 0.5, y - h * 0.6, x + l, y - h);
    cairo_curve_to(cr, x + w * 0.3 + l * 0.5, y - h * 0.6, x + w * 1.1, y - h * 0.45, x + w, y);
    cairo_close_path(cr);
}

void PaintFlames(cairo_t* cr, const IconSpace& s, bool small) {
    // The colours follow the height in the icon and not each flame, so the short side flames begin
    // further down the ramp than the tall one: red at the top, pale yellow at the bottom.
    cairo_pattern_t* fire = cairo_pattern_create_linear(0, s.size * 0.2, 0, s.size * 0.7);
    cairo_pattern_add_color_stop_rgb(fire, 0, 0.85, 0.2, 0.05);
    cairo_pattern_add_color_stop_rgb(fire, 0.45, 1.0, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(fire, 1.0, 1.0, 0.86, 0.4);
    cairo_set_source(cr, fire);
    cairo_new_path(cr);
    FlamePath(cr, s, 0.5, 0.66, 0.26, 0.5, 0.02);
    if (!small) {
        FlamePath(cr, s, 0.33, 0.66, 0.12, 0.3, -0.08);
        FlamePath(cr, s, 0.67, 0.66, 0.12, 0.32, 0.08);
    }
    // All flames run the same way round, so under Cairo's default winding rule their overlaps fill
    // as one shape instead of leaving holes.
    cairo_fill(cr);
    cairo_pattern_destroy(fire);
    if (!small) {  // the white-hot core
        cairo_new_path(cr);
        FlamePath(cr, s, 0.5, 0.66, 0.12, 0.26, 0.0);
        cairo_set_source_rgba(cr, 1, 0.97, 0.75, 0.9);
        cairo_fill(cr);
    }
}

void PaintBowl(cairo_t* cr, const IconSpace& s, bool small) {
    const double cx = s.size * 0.5, top = s.Y(small ? 0.64 : 0.63), half = s.size * (small ? 0.3 : 0.28);
    const double depth = s.size * (small ? 0.14 : 0.13);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, top);
    cairo_curve_to(cr, cx - half, top + depth, cx + half, top + depth, cx + half, top);
    cairo_close_path(cr);
    SetSource(cr, kBowl);
    cairo_fill(cr);
    // At 16 pixels the top is 10.24, snapped to 10, and both lengths rise to their 1 pixel
    // minimum, so the rim fills exactly the row from 9 to 10.
    cairo_rectangle(cr, cx - half, top - s.Px(0.025), 2 * half, s.Px(0.04));
    SetSource(cr, kBowlRim);
    cairo_fill(cr);
    if (!small) {  // foot of the bowl
        cairo_rectangle(cr, cx - s.size * 0.08, top + depth * 0.8, s.size * 0.16, s.size * 0.05);
        SetSource(cr, kBowl);
        cairo_fill(cr);
    }
}

void PaintSword(cairo_t* cr, const IconSpace& s, bool small) {
    // A whole-number centre lets the small blade, 1 pixel to each side, cover two full columns: 11
    // to 13 at size 24.
    const double cx = s.snap ? std::floor(s.size * 0.5) : s.size * 0.5;
    const double bladeHalf = small ? 1.0 : s.Px(0.04, 1.5);
    const double guardY = s.Y(0.31), tipY = s.Y(0.72);  // the point stands in the bowl
    const double outline = small ? 0 : s.Px(0.018);
    // Blade: a bright edge and a shaded edge, pointed at the bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bladeHalf, guardY);
    cairo_line_to(cr, cx + bladeHalf, guardY);
    cairo_line_to(cr, cx + bladeHalf, tipY - bladeHalf * 2);
    cairo_line_to(cr, cx, tipY);
    cairo_line_to(cr, cx - bladeHalf, tipY - bladeHalf * 2);
    cairo_close_path(cr);
    if (outline > 0) {
        // The stroke is centred on the edge and the fill then covers its inner half, so twice the
        // width leaves the wanted outline outside the blade.
        cairo_set_line_width(cr, outline * 2);
        SetSource(cr, kOutlineDark);
        cairo_stroke_preserve(cr);
    }
    SetSource(cr, kBlade);
    cairo_fill(cr);
    if (!small) {
        cairo_rectangle(cr, cx, guardY, bladeHalf, tipY - guardY - bladeHalf * 2);
        SetSource(cr, kBladeShade);
        cairo_fill(cr);
    }
    // Guard, grip and pommel in gold.
    const double guardHalf = s.size * (small ? 0.25 : 0.22), guardThick = small ? 2 : s.Px(0.05);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, s.Y(0.11), 0, guardY + guardThick);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.88, 0.5);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.72, 0.46, 0.14);
    cairo_new_path(cr);
    // Guard, grip and pommel share one path so that the gold fill hides the outline wherever they
    // overlap. At size 24 guardY is 7: the guard spans rows 5 to 7, the grip 4 to 5 and the pommel
    // 3 to 5.
    cairo_rectangle(cr, cx - guardHalf, guardY - guardThick, 2 * guardHalf, guardThick);
    const double gripHalf = small ? 1 : s.Px(0.03);
    cairo_rectangle(cr, cx - gripHalf, s.Y(0.17), 2 * gripHalf, guardY - guardThick - s.Y(0.17));
    if (small) cairo_rectangle(cr, cx - 1, s.Y(0.13), 2, 2);
    else cairo_arc(cr, cx, s.size * 0.155, s.Px(0.045), 0, 2 * M_PI);
    if (outline > 0) {
        cairo_set_line_width(cr, outline * 2);
        SetSource(cr, kOutlineDark);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
}

// Paints from back to front, and the order makes the picture: the sword goes over the flames, and
// the bowl comes last so that its front covers the lower end of the blade. The caller owns the
// returned surface and must destroy it.
cairo_surface_t* PaintEmblem(int size) {
    cairo_surface_t* icon = NewSurface(size, size);
    cairo_t* cr = cairo_create(icon);
    const bool small = size <= kSmallIcon;
    const IconSpace s{static_cast<double>(size), small};
    // The shield: dark outline, gold rim, dark field.
    const double rim = small ? 1.0 : s.Px(0.05);
    ShieldPath(cr, s, small ? 0.5 : s.Px(0.02));
    if (!small) {
        cairo_set_line_width(cr, s.Px(0.04) * 2);
        SetSource(cr, kOutlineDark);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.86, 0.5);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 0.78, 0.52, 0.18);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.95, 0.72, 0.34);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    ShieldPath(cr, s, (small ? 0.5 : s.Px(0.02)) + rim);
    cairo_pattern_t* field = cairo_pattern_create_radial(size * 0.5, size * 0.55, 0, size * 0.5, size * 0.55, size * 0.55);
    cairo_pattern_add_color_stop_rgb(field, 0, kFieldLight.r, kFieldLight.g, kFieldLight.b);
    cairo_pattern_add_color_stop_rgb(field, 1, kFieldDark.r, kFieldDark.g, kFieldDark.b);
    cairo_set_source(cr, field);
    // The path is kept because the same shape becomes the clip, which stops the glow and
    // everything painted after it from spilling onto the rim.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(field);
    cairo_clip(cr);
    if (size >= kDetailedIcon) AddGlow(cr, size * 0.5, size * 0.55, size * 0.42, MakeRgb(255, 120, 40), 0.45);
    PaintFlames(cr, s, small);
    PaintSword(cr, s, small);
    PaintBowl(cr, s, small);
    cairo_destroy(cr);
    return icon;
}

}  // namespace

bool MakeIcon(int size, const std::string& path) {
    cairo_surface_t* icon = PaintEmblem(size);
    // The emblem fills its square: opaque in the middle, transparent in the corners.
    const bool ok = CheckSize(icon, size, size, "icon " + std::to_string(size)) &&
                    CheckOpaqueNear(icon, {size / 2.0, size / 2.0}, 1, "icon " + std::to_string(size) + " centre") &&
                    !OpaqueNear(icon, {0.5, size - 0.5}, 0.5);
    if (!ok) std::fprintf(stderr, "assetgen: icon %d is not the emblem on a transparent square\n", size);
    // The picture is written even when a check failed, so it can be looked at, but the result is
    // still false.
    const bool written = WritePng(icon, path);
    cairo_surface_destroy(icon);
    return written && ok;
}

bool MakeIconGroup(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // Each line holds a size and its number, counted from 1. The numbers follow the order of
    // kIconSizes, so reordering that table renumbers the icons.
    for (int i = 0; i < kIconCount; ++i) std::fprintf(f, "%d %d\n", kIconSizes[i], i + 1);
    // The lines may still sit in the buffer until now, so a write error can first show up in the
    // close.
    const bool closed = std::fclose(f) == 0;
    // Review: every size at 1:1 in a row, then the small ones enlarged.
    if (!ReviewFolder().empty()) {
        cairo_surface_t* sheet = NewSurface(1200, 520);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_paint(cr);
        double x = 8;
        for (int i = 0; i < kIconCount; ++i) {
            cairo_surface_t* icon = PaintEmblem(kIconSizes[i]);
            cairo_set_source_surface(cr, icon, x, 8);
            cairo_paint(cr);
            if (kIconSizes[i] <= 48) {
                // Every enlarged icon becomes 192 pixels wide: 16 is scaled by 12 and 48 by 4. The
                // column comes from the index in the whole table, and the sheet holds six of them:
                // index 5 starts at 1008 and ends at 1200, the sheet's width.
                const double zoom = 192.0 / kIconSizes[i];
                cairo_save(cr);
                cairo_translate(cr, 8 + i * 200, 300);
                cairo_scale(cr, zoom, zoom);
                cairo_set_source_surface(cr, icon, 0, 0);
                // The filter belongs to the source pattern, so it has to be set after the source.
                // Nearest keeps the enlarged pixels as sharp squares.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            x += kIconSizes[i] + 8;
            cairo_surface_destroy(icon);
        }
        cairo_destroy(cr);
        WriteContactSheet("icons", sheet, 1, 1, {}, {1200, 520});
        cairo_surface_destroy(sheet);
    }
    return closed;
}
