// Colour, the evening grade, materials and the painting of one shaded part:
// contact shadow, gradient toward the light, core shadow, lit edge, details,
// outline.
#include <algorithm>
#include <cmath>

#include "rig/rig.h"

namespace rig {

Rgb MixRgb(Rgb a, Rgb b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }
Rgb ScaleRgb(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
Rgb RgbBytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

static Rgb ClampRgb(Rgb c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)}; }

// Fire light warms what it lights; the dusk sky turns shadows violet.
constexpr Rgb kFireTint{1.14f, 0.98f, 0.78f};
constexpr Rgb kFireLift{0.07f, 0.035f, 0.0f};
constexpr Rgb kDuskTint{0.78f, 0.72f, 1.06f};
constexpr Rgb kDuskLift{0.025f, 0.012f, 0.06f};
constexpr float kGradeStrength = 0.55f;

Rgb EveningGrade(Rgb c, float brightness) {
    brightness = Clamp(brightness, -1, 1);
    if (brightness >= 0) {
        const Rgb warm{c.r * kFireTint.r + kFireLift.r, c.g * kFireTint.g + kFireLift.g, c.b * kFireTint.b + kFireLift.b};
        return ClampRgb(MixRgb(c, warm, brightness * kGradeStrength));
    }
    const Rgb dusk{c.r * kDuskTint.r + kDuskLift.r, c.g * kDuskTint.g + kDuskLift.g, c.b * kDuskTint.b + kDuskLift.b};
    return ClampRgb(MixRgb(c, dusk, -brightness * kGradeStrength * 1.4f));
}

Material MakeMaterial(Rgb base, float gloss) {
    constexpr Rgb kWhite{1, 1, 1};
    constexpr Rgb kInk{0.05f, 0.03f, 0.07f};
    Material m;
    m.gloss = Clamp01(gloss);
    m.deep = EveningGrade(ScaleRgb(base, 0.34f), -1);
    m.shade = EveningGrade(ScaleRgb(base, 0.60f), -0.6f);
    m.base = EveningGrade(base, 0);
    m.lit = EveningGrade(MixRgb(ScaleRgb(base, 1.18f), kWhite, 0.06f + 0.08f * m.gloss), 0.5f);
    m.shine = EveningGrade(MixRgb(base, kWhite, 0.45f + 0.3f * m.gloss), 1);
    m.line = MixRgb(kInk, ScaleRgb(base, 0.2f), 0.35f);
    return m;
}

Light LightFor(int facing) {
    Light light;
    light.toward = Normalized(Vec2{-0.55f * static_cast<float>(facing >= 0 ? 1 : -1), -0.83f});
    return light;
}

void SetColour(cairo_t* cr, Rgb c, float alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

static void AddStop(cairo_pattern_t* p, double at, Rgb c) { cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b); }

// Plates: a gradient along the light over the part's extent, curved like the
// light's reflection on a convex plate (a radial gradient centred far out
// toward the light). Polished plates carry a bright band toward the light and
// a sharp dark line near the middle.
static cairo_pattern_t* PlateGradient(const Material& m, const Light& light, double x1, double y1, double x2, double y2) {
    const Vec2 centre{float(x1 + x2) * 0.5f, float(y1 + y2) * 0.5f};
    const float radius = 0.5f * std::max(float(x2 - x1), float(y2 - y1));
    constexpr float kFocusDistance = 2.2f;
    const Vec2 focus = centre + light.toward * (radius * kFocusDistance);
    cairo_pattern_t* p = cairo_pattern_create_radial(focus.x, focus.y, radius * (kFocusDistance - 1.05f), focus.x,
                                                     focus.y, radius * (kFocusDistance + 1.05f));
    // Offsets run from the lit side (0) to the shadow side (1).
    if (m.gloss > 0.5f) {
        AddStop(p, 0.0, m.lit);
        AddStop(p, 0.14, m.shine);
        AddStop(p, 0.30, m.lit);
        AddStop(p, 0.47, m.base);
        AddStop(p, 0.51, MixRgb(m.deep, m.shade, 0.55f));
        AddStop(p, 0.56, MixRgb(m.base, m.shade, 0.35f));
        AddStop(p, 0.80, m.shade);
        AddStop(p, 1.0, MixRgb(m.shade, m.base, 0.3f));
    } else {
        AddStop(p, 0.0, MixRgb(m.lit, m.shine, 0.35f));
        AddStop(p, 0.2, m.lit);
        AddStop(p, 0.55, m.base);
        AddStop(p, 1.0, m.shade);
    }
    return p;
}

// Limbs: a band across the axis, from the reflected rim on the shadow side over
// the dark core line to the highlight band on the lit side.
static cairo_pattern_t* LimbGradient(const Material& m, const Light& light, const PartStyle& s) {
    const Vec2 axis = Normalized(s.axisTo - s.axisFrom);
    Vec2 across = Perp(axis);
    if (across.x * light.toward.x + across.y * light.toward.y < 0) across = across * -1.0f;
    const Vec2 centre = Lerp(s.axisFrom, s.axisTo, 0.5f);
    const Vec2 from = centre - across * s.halfWidth, to = centre + across * s.halfWidth;
    cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    AddStop(p, 0.0, MixRgb(m.shade, m.base, 0.45f));
    AddStop(p, 0.12, m.shade);
    if (m.gloss > 0.5f) {
        AddStop(p, 0.30, MixRgb(m.shade, m.base, 0.6f));
        AddStop(p, 0.36, MixRgb(m.deep, m.shade, 0.4f));
        AddStop(p, 0.42, m.base);
        AddStop(p, 0.64, m.lit);
        AddStop(p, 0.76, m.shine);
        AddStop(p, 0.88, m.lit);
        AddStop(p, 1.0, m.base);
    } else {
        AddStop(p, 0.5, m.base);
        AddStop(p, 0.8, m.lit);
        AddStop(p, 1.0, MixRgb(m.lit, m.shine, 0.3f));
    }
    return p;
}

// Fills (part minus the part shifted by `shift`) with a colour: the crescent on
// the side opposite the shift.
static void PaintCrescent(cairo_t* cr, const cairo_path_t* path, Vec2 shift, Rgb colour, float alpha) {
    if (alpha <= 0) return;
    cairo_push_group(cr);
    cairo_append_path(cr, path);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_save(cr);
    cairo_translate(cr, shift.x, shift.y);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void PaintPart(cairo_t* cr, const Material& m, const PartStyle& s, const Light& light,
               const std::function<void()>& details) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (x2 <= x1 || y2 <= y1) {
        cairo_path_destroy(path);
        return;
    }
    if (PaintCensusPart(cr, path)) {
        cairo_path_destroy(path);
        return;
    }
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // Contact shadow: falls only on what is already painted (ATOP keeps the
    // destination's coverage), in two soft steps.
    if (s.contactShadow > 0) {
        Vec2 offset = s.shadowOffset;
        if (offset.x == 0 && offset.y == 0) offset = light.toward * -3.5f;
        constexpr Rgb kShadow{0.07f, 0.03f, 0.10f};
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        const float steps[] = {0.55f, 1.15f};
        for (float k : steps) {
            cairo_save(cr);
            cairo_translate(cr, offset.x * k, offset.y * k);
            cairo_append_path(cr, path);
            cairo_restore(cr);
            SetColour(cr, kShadow, s.contactShadow * 0.55f);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    // Work only within the part's box (plus the shifts): groups stay small.
    const double margin = 2 + std::max(light.coreShift, light.edgeShift);
    cairo_rectangle(cr, x1 - margin, y1 - margin, x2 - x1 + 2 * margin, y2 - y1 + 2 * margin);
    cairo_clip(cr);

    cairo_pattern_t* gradient =
        s.kind == ShadeKind::Limb ? LimbGradient(m, light, s) : PlateGradient(m, light, x1, y1, x2, y2);
    cairo_append_path(cr, path);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);

    // Core shadow (soft: a wide faint step and a narrow stronger one) and the lit edge.
    PaintCrescent(cr, path, light.toward * light.coreShift, m.deep, 0.38f * s.core);
    PaintCrescent(cr, path, light.toward * (light.coreShift * 0.5f), m.deep, 0.36f * s.core);
    PaintCrescent(cr, path, light.toward * -light.edgeShift, m.shine, 0.75f * s.edge);

    if (details) {
        cairo_save(cr);
        cairo_append_path(cr, path);
        cairo_clip(cr);
        details();
        cairo_restore(cr);
    }
    if (s.outline > 0) {
        cairo_append_path(cr, path);
        SetColour(cr, m.line);
        cairo_set_line_width(cr, s.outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_path_destroy(path);
}

}  // namespace rig
