// One finished fighter picture: paint, finish (rim light, contour, glow), then
// tuck the floor shadow and the blade's streak behind the figure.
#include "fighters/render.h"

#include <algorithm>
#include <cmath>

#include "fighters/look.h"
#include "fighters/parts.h"

using rig::Vec2;

// Translation comes before scaling, so designOrigin stays in picture pixels: a design point p
// lands at designOrigin + p * scale.
static void ApplyLayout(cairo_t* cr, const FrameLayout& layout) {
    cairo_translate(cr, layout.designOrigin.x, layout.designOrigin.y);
    cairo_scale(cr, layout.scale, layout.scale);
}

// Mirrors x about kDesignCentreX, turning x into 2 * kDesignCentreX - x. It works in design units,
// so it has to follow ApplyLayout on the same context.
static void ApplyFacing(cairo_t* cr, int facing) {
    if (facing < 0) {
        cairo_translate(cr, 2 * kDesignCentreX, 0);
        cairo_scale(cr, -1, 1);
    }
}

// Does in plain arithmetic what ApplyLayout followed by ApplyFacing does to a cairo context; the
// three must change together, or computed points drift off the painted figure.
Vec2 PosedToPicture(int facing, Vec2 p, const FrameLayout& layout) {
    if (facing < 0) p.x = 2 * kDesignCentreX - p.x;
    return layout.designOrigin + p * layout.scale;
}

// A soft dark ellipse under the feet, fading as the feet leave the floor.
static void PaintFloorShadow(cairo_t* cr, int facing, const rig::Joints& j, float strength) {
    // y grows downward, so the largest y is the lowest foot point.
    const float lowest = std::max({j.nearHeel.y, j.nearToe.y, j.farHeel.y, j.farToe.y});
    constexpr float kFadeHeight = 26;
    // Full strength with a foot on the sole line, half at 13 units above it, nothing from 26 up.
    const float onFloor = rig::Clamp01(1 - (kSoleY - lowest) / kFadeHeight);
    const float alpha = strength * onFloor;
    if (alpha <= 0.01f) return;
    // The pelvis counts too, so the shadow still reaches under a body whose feet lie off to one
    // side.
    const float left = std::min({j.nearHeel.x, j.nearToe.x, j.farHeel.x, j.farToe.x, j.pelvis.x}) - 10;
    const float right = std::max({j.nearHeel.x, j.nearToe.x, j.farHeel.x, j.farToe.x, j.pelvis.x}) + 10;
    const float cx = (left + right) / 2, rx = (right - left) / 2;
    constexpr float kShadowHalfHeight = 4.2f;
    cairo_save(cr);
    ApplyFacing(cr, facing);
    cairo_translate(cr, cx, kSoleY - kShadowHalfHeight + 0.5);
    // The unit circle and its gradient are stretched together into the ellipse; the 10 units added
    // on each side keep rx above zero.
    cairo_scale(cr, rx, kShadowHalfHeight);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.06, 0.03, 0.08, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.06, 0.03, 0.08, 0.35 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.06, 0.03, 0.08, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The blade's streak: a ribbon between recent tip and root positions, fading
// toward the oldest.
static void PaintTrail(cairo_t* cr, int facing, const FrameExtras& e) {
    const size_t n = std::min(e.trailTips.size(), e.trailRoots.size());
    if (n < 2 || e.trailStrength <= 0.01f) return;
    cairo_save(cr);
    ApplyFacing(cr, facing);
    for (size_t i = 0; i + 1 < n; ++i) {
        // With six samples at full strength, the oldest of the five segments gets alpha 0.42 / 36,
        // about 0.01, and the newest 0.42 * 25 / 36, about 0.29.
        const float age = 1 - static_cast<float>(i + 1) / n;
        const float alpha = e.trailStrength * 0.42f * (1 - age) * (1 - age);
        cairo_new_path(cr);
        cairo_move_to(cr, e.trailTips[i].x, e.trailTips[i].y);
        cairo_line_to(cr, e.trailTips[i + 1].x, e.trailTips[i + 1].y);
        cairo_line_to(cr, e.trailRoots[i + 1].x, e.trailRoots[i + 1].y);
        cairo_line_to(cr, e.trailRoots[i].x, e.trailRoots[i].y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1.0, 0.93, 0.8, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

cairo_surface_t* RenderFighter(int fighter, const rig::Pose& pose, const FigureOptions& options,
                               const FrameLayout& layout, const FrameExtras& extras) {
    cairo_surface_t* picture = rig::NewPicture(layout.width, layout.height);
    cairo_t* cr = cairo_create(picture);
    ApplyLayout(cr, layout);
    PaintFighter(cr, fighter, pose, options);
    cairo_destroy(cr);
    rig::FinishFigure(picture, rig::EveningFinish());

    // The streak and shadow come after FinishFigure so that they get no rim light or contour. A
    // new context starts with a plain matrix, hence the second ApplyLayout.
    cr = cairo_create(picture);
    ApplyLayout(cr, layout);
    // Each later paint goes beneath what is already there, so the streak, drawn first, lies over
    // the shadow.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    const int facing = FacingOf(fighter, options);
    PaintTrail(cr, facing, extras);
    PaintFloorShadow(cr, facing, rig::SolvePose(LookOf(fighter).body, pose), extras.floorShadow);
    cairo_destroy(cr);
    return picture;
}

// Uses the same layout and painter as RenderFighter, so both pictures line up, but skips
// FinishFigure, which would alter the flat part colours.
cairo_surface_t* RenderFighterCensus(int fighter, const rig::Pose& pose, const FigureOptions& options,
                                     const FrameLayout& layout) {
    cairo_surface_t* picture = rig::NewPicture(layout.width, layout.height);
    cairo_t* cr = cairo_create(picture);
    ApplyLayout(cr, layout);
    rig::OpenPartCensus();
    PaintFighter(cr, fighter, pose, options);
    rig::ClosePartCensus();
    cairo_destroy(cr);
    return picture;
}
