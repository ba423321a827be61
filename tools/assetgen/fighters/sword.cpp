// The long sword and the wiping cloth.
#include <algorithm>
#include <cmath>

#include "fighters/figure.h"
#include "fighters/parts.h"

using rig::AppendSmoothPath;
using rig::Dir;
using rig::PaintPart;
using rig::PartStyle;
using rig::Perp;
using rig::SetColour;
using rig::Vec2;

// A blade turned fully toward the viewer still shows this share of its length.
constexpr float kShortestBlade = 0.45f;

// Paints the sword from a grip point, a direction and a shortening, and a cloth hanging at a hand.
// One length formula serves both the tip position and the painted blade, so the two agree for the
// same inputs. The sword is laid down as grip and pommel, then blade, then cross-guard over the
// blade's root, with the census part switched around the blade. Shortening is clamped and acts
// linearly: 0 gives the full length, 0.5 gives 0.725 of it, and 1 or more gives 0.45.
static float BladeLength(float shorten) { return kBladeLength * (1 - (1 - kShortestBlade) * rig::Clamp01(shorten)); }

// Only the blade shrinks with `shorten`; the stretch from grip to guard keeps its full length.
Vec2 SwordTip(Vec2 grip, float direction, float shorten) {
    return grip + Dir(direction) * (kGuardAhead + BladeLength(shorten));
}

void PaintSword(const PartContext& c, Vec2 grip, float direction, float shorten) {
    cairo_t* cr = c.cr;
    const Vec2 d = Dir(direction), n = Perp(d);
    const Vec2 guard = grip + d * kGuardAhead;
    const Vec2 tip = SwordTip(grip, direction, shorten);
    const float length = BladeLength(shorten);
    constexpr float kBladeHalfWidth = 3.2f;
    // The point may take at most half the blade, so the shoulder stays ahead of the middle when
    // the blade is short: a length of 24 gives a point of 12, not 16.
    const float kPointLength = std::min(16.0f, length * 0.5f);

    // Grip, wrapped in leather, then the pommel.
    const Vec2 gripEnd = grip - d * (kPommelBehind - 3);
    AppendSmoothPath(c.cr, {guard + n * 2.0f, gripEnd + n * 1.8f, gripEnd - n * 1.8f, guard - n * 2.0f}, true);
    PartStyle grips;
    grips.outline = 0.9f;
    grips.contactShadow = 0.25f;
    PaintPart(cr, c.look.leather, grips, c.light);
    // Without a fresh sub-path, cairo_arc would draw a line from any leftover current point to the
    // start of the circle.
    cairo_new_sub_path(cr);
    const Vec2 pommel = grip - d * kPommelBehind;
    cairo_arc(cr, pommel.x, pommel.y, 4.3, 0, 2 * M_PI);
    PaintPart(cr, c.look.trim, grips, c.light);

    // Blade: straight, a point, a fuller down the middle. The census counts
    // it apart from the hilt: a blade turned away to a stub has vanished.
    rig::SetCensusPart(kCensusBlade);
    // The blade begins 1.5 ahead of the guard's centre; the cross-guard, painted later and
    // reaching about 2.4 ahead, hides this joint.
    const Vec2 base = guard + d * 1.5f;
    const Vec2 shoulder = tip - d * kPointLength;
    cairo_new_sub_path(cr);
    const Vec2 p[] = {base + n * kBladeHalfWidth, shoulder + n * (kBladeHalfWidth * 0.8f), tip,
                      shoulder - n * (kBladeHalfWidth * 0.8f), base - n * kBladeHalfWidth};
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 1; i < 5; ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
    PartStyle blade;
    blade.kind = rig::ShadeKind::Limb;
    blade.axisFrom = base;
    blade.axisTo = tip;
    blade.halfWidth = kBladeHalfWidth;
    blade.outline = 0.9f;
    blade.contactShadow = 0.3f;
    blade.core = 0.4f;
    PaintPart(cr, c.look.blade, blade, c.light, [&] {
        const Vec2 f0 = base + d * 3.0f, f1 = base + d * (length * 0.62f);
        cairo_move_to(cr, f0.x, f0.y);
        cairo_line_to(cr, f1.x, f1.y);
        SetColour(cr, c.look.blade.deep, 0.7f);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    });

    // The part stays set to the hilt on return, so a caller that goes on painting during a census
    // must set its own part.
    rig::SetCensusPart(kCensusHilt);
    // Cross-guard: a bar with round ends.
    constexpr float kGuardHalfLength = 13;
    const Vec2 g0 = guard + n * kGuardHalfLength, g1 = guard - n * kGuardHalfLength;
    AppendSmoothPath(cr, {g0 + d * 1.6f, g0 + d * 2.6f - n * 1.0f, guard + d * 2.4f, g1 + d * 2.6f + n * 1.0f, g1 + d * 1.6f,
                          g1 - d * 1.6f, guard - d * 2.4f, g0 - d * 1.6f},
                     true);
    PaintPart(cr, c.look.trim, grips, c.light);
    for (Vec2 end : {g0, g1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, end.x, end.y, 2.6, 0, 2 * M_PI);
        PaintPart(cr, c.look.trim, grips, c.light);
    }
}

// A size of 0 or less paints nothing. Above that the scale starts at 0.4, so even a tiny size
// shows a cloth; size 0.5 gives a scale of 0.7. The cloth extends along the perpendicular of
// `direction`, not along it.
void PaintCloth(const PartContext& c, Vec2 hand, float direction, float size) {
    if (size <= 0) return;
    cairo_t* cr = c.cr;
    const Vec2 d = Dir(direction), n = Perp(d);
    const float s = 0.4f + 0.6f * size;
    // A folded linen cloth hanging from the fist.
    AppendSmoothPath(cr, {hand + n * (5 * s) - d * (4 * s), hand + n * (6 * s) + d * (5 * s), hand + n * (18 * s) + d * (4 * s),
                          hand + n * (22 * s) - d * (2 * s), hand + n * (17 * s) - d * (7 * s), hand + n * (8 * s) - d * (7 * s)},
                     true);
    PartStyle linen;
    linen.outline = 1.0f;
    PaintPart(cr, rig::MakeMaterial(rig::RgbBytes(214, 204, 184), 0.0f), linen, c.light, [&] {
        for (int i = 0; i < 2; ++i) {
            const Vec2 a = hand + n * ((8 + 6 * i) * s) + d * (3 * s), b = hand + n * ((10 + 6 * i) * s) - d * (6 * s);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            SetColour(cr, rig::RgbBytes(120, 100, 110), 0.6f);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    });
}
