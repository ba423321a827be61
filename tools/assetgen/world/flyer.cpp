// FlyerSheet: the pterosaur crossing the sky, heading right, one wing-beat in
// 48 frames that loops without a seam. The wings are posed in three dimensions
// (a flap about the body's axis, folding on the upstroke) and projected as the
// arena sees them, from a little below; the body bobs with each downstroke.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/image_io.h"
#include "rig/rig.h"
#include "world/checks.h"
#include "world/figure_paint.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/world_jobs.h"

namespace {

constexpr int kFlyerCell = 320, kFlyerColumns = 8, kFlyerFrames = 48;
constexpr float kTwoPi = 6.2831853f;

// Flap: the wing's angle above level swings between these; the camera looks up by kViewTilt.
constexpr float kFlapMid = 12, kFlapSwing = 40, kViewTilt = 32;
constexpr float kUpstrokeFold = 0.34f;   // how much of the span folds away on the upstroke
constexpr float kBobHeight = 6;
constexpr float kBodyPitch = 4;  // degrees either way

// The body in the cell, heading right (+x).
constexpr rig::Vec2 kShoulder{160, 166};
constexpr rig::Vec2 kBodyCentre{142, 174};
constexpr float kBodyHalfLength = 40, kBodyHalfHeight = 17;

// The wing's leading edge and trailing edge: (along the body from the shoulder,
// out along the span). The long fourth finger carries the tip.
struct WingPoint {
    float along, span;
};
const WingPoint kLeadingEdge[] = {{0, 0}, {12, 40}, {20, 76}, {-4, 120}, {-40, 152}};
const WingPoint kTrailingEdge[] = {{-64, 124}, {-70, 80}, {-70, 40}, {-56, 6}};

const rig::Rgb kHide = rig::RgbBytes(104, 82, 78), kMembrane = rig::RgbBytes(112, 62, 56), kCrest = rig::RgbBytes(170, 70, 48);
const rig::Rgb kBeakColour = rig::RgbBytes(190, 160, 120);

// The beat is driven from the shoulder: the downstroke is quicker than the
// recovery, and the outer wing follows the inner with a lag that grows toward
// the tip, so the wing bends through each stroke and whips at its end.
// The membrane's trailing edge lags its leading edge, so the wing twists
// (pressed up on the downstroke, trailing on the upstroke), and the tip
// sweeps forward on the way down and back on the way up.
constexpr float kStrokeSkew = 0.07f;    // share of the cycle the downstroke gains
constexpr float kTipLag = 0.22f;        // cycles the tip trails the shoulder
constexpr float kTrailingLag = 0.1f;   // cycles the trailing edge trails the leading edge
constexpr float kTipSweep = 22;         // how far the tip sweeps forward and back (pixels)
constexpr float kSpan = 152;            // the tip's distance out along the span
float Beat(float t) { return t + kStrokeSkew * std::sin(kTwoPi * t); }
float FlapAngle(float t, float lag = 0) { return kFlapMid + kFlapSwing * std::cos(kTwoPi * (Beat(t) - lag)); }
float Extension(float t) { return 1.0f - kUpstrokeFold * 0.5f * (1.0f - std::sin(kTwoPi * Beat(t))); }
// How hard the wing presses down on the air, 0..1 (the membrane billows).
float Downstroke(float t) { return std::max(0.0f, std::sin(kTwoPi * Beat(t))); }

// A wing point on screen: near wing toward the viewer, far wing away.
rig::Vec2 Project(WingPoint p, float t, float extension, bool near, rig::Vec2 shoulder, bool trailing) {
    const float spanShare = std::min(1.0f, p.span / kSpan);
    const float lag = kTipLag * spanShare + (trailing ? kTrailingLag * spanShare : 0.0f);
    const float span = p.span * extension;
    // Folding sweeps the tip back; the stroke carries it forward and back.
    const float sweep = kTipSweep * spanShare * std::sin(kTwoPi * (Beat(t) - lag));
    const float along = p.along - (1.0f - extension) * p.span * 0.45f + sweep;
    const float tilt = near ? kViewTilt : -kViewTilt;
    const float flapDegrees = FlapAngle(t, lag);
    const float up = span * std::sin((flapDegrees + tilt) * 3.14159265f / 180.0f);
    return {shoulder.x + along, shoulder.y - up};
}

void PaintWing(cairo_t* cr, float t, bool near, rig::Vec2 shoulder, const rig::Light& light) {
    const float extension = Extension(t);
    std::vector<rig::Vec2> leading, trailing;
    for (const WingPoint& p : kLeadingEdge) leading.push_back(Project(p, t, extension, near, shoulder, false));
    for (const WingPoint& p : kTrailingEdge) trailing.push_back(Project(p, t, extension, near, shoulder, true));
    const float sag = 4.0f + 7.0f * Downstroke(t);
    const rig::Material membrane = rig::MakeMaterial(kMembrane, 0.15f);
    const rig::Material bone = rig::MakeMaterial(kHide, 0.3f);
    cairo_new_path(cr);
    cairo_move_to(cr, leading[0].x, leading[0].y);
    for (size_t i = 1; i < leading.size(); ++i) cairo_line_to(cr, leading[i].x, leading[i].y);
    // The membrane's trailing edge sags between its supports.
    rig::Vec2 prev = leading.back();
    for (const rig::Vec2& p : trailing) {
        const rig::Vec2 mid = rig::Lerp(prev, p, 0.5f) + rig::Normalized(rig::Perp(p - prev)) * sag;
        cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, p.x, p.y);
        prev = p;
    }
    cairo_close_path(cr);
    rig::PartStyle style;
    style.contactShadow = near ? 0.3f : 0;
    rig::PaintPart(cr, near ? membrane : ShadeMaterial(membrane), style, light, [&] {
        // Stiffening fibres fanning from the arm toward the trailing edge.
        rig::SetColour(cr, membrane.deep, 0.45f);
        cairo_set_line_width(cr, 1.0);
        for (size_t i = 1; i < leading.size(); ++i) {
            const rig::Vec2 to = trailing[std::min(trailing.size() - 1, leading.size() - 1 - i)];
            cairo_move_to(cr, leading[i].x, leading[i].y);
            cairo_line_to(cr, rig::Lerp(leading[i], to, 0.8f).x, rig::Lerp(leading[i], to, 0.8f).y);
        }
        cairo_stroke(cr);
    });
    // The arm and the long finger along the leading edge.
    cairo_new_path(cr);
    for (size_t i = 0; i + 1 < leading.size(); ++i)
        rig::AppendCapsule(cr, leading[i], leading[i + 1], i == 0 ? 6.0f : 5.0f - i, 4.5f - i);
    rig::PartStyle boneStyle;
    boneStyle.contactShadow = 0;
    rig::PaintPart(cr, near ? bone : ShadeMaterial(bone), boneStyle, light);
}

cairo_surface_t* PaintFlyer(int frame) {
    const float t = static_cast<float>(frame) / kFlyerFrames;
    const float beat = Beat(t);
    cairo_surface_t* picture = rig::NewPicture(kFlyerCell, kFlyerCell);
    cairo_t* cr = cairo_create(picture);
    const rig::Light light = rig::LightFor(+1);
    // The body rises at the end of each downstroke.
    const rig::Vec2 lift{0, -kBobHeight * std::sin(kTwoPi * (beat - 0.25f)) * 0.5f - kBobHeight * 0.5f};
    const rig::Vec2 shoulder = kShoulder + lift, body = kBodyCentre + lift;
    const rig::Material hide = rig::MakeMaterial(kHide, 0.3f);
    const rig::Material crest = rig::MakeMaterial(kCrest, 0.35f);
    const rig::Material beak = rig::MakeMaterial(kBeakColour, 0.45f);
    // The whole body pitches with the beat: nose up as the downstroke ends,
    // down again through the recovery.
    const float pitch = kBodyPitch * std::sin(kTwoPi * (beat - 0.1f));
    cairo_translate(cr, body.x, body.y);
    cairo_rotate(cr, -pitch * 3.14159265 / 180);
    cairo_translate(cr, -body.x, -body.y);

    PaintWing(cr, t, false, shoulder + rig::Vec2{-4, -2}, light);

    // Hind legs trailing, swinging a little with the beat.
    // Legs and head answer the beat late.
    const float swing = 4 * std::sin(kTwoPi * (beat - 0.12f));
    for (int leg = 0; leg < 2; ++leg) {
        const rig::Vec2 hip = body + rig::Vec2{-28.0f, 8.0f + leg * 3};
        const rig::Vec2 knee = hip + rig::Vec2{-22, 10.0f + swing};
        const rig::Vec2 foot = knee + rig::Vec2{-26, 4.0f + swing * 0.5f};
        cairo_new_path(cr);
        rig::AppendCapsule(cr, hip, knee, 6, 4);
        rig::AppendCapsule(cr, knee, foot, 4, 2.5f);
        rig::AppendCapsule(cr, foot, foot + rig::Vec2{-8, 4}, 2.5f, 1.2f);
        rig::PaintPart(cr, leg == 0 ? ShadeMaterial(hide) : hide, {}, light);
    }

    // Torso, neck, head with its long beak and swept-back crest.
    cairo_new_path(cr);
    rig::AppendSmoothPath(cr,
                          {body + rig::Vec2{kBodyHalfLength, -6}, body + rig::Vec2{10, -kBodyHalfHeight},
                           body + rig::Vec2{-kBodyHalfLength, -5}, body + rig::Vec2{-kBodyHalfLength - 8, 3},
                           body + rig::Vec2{-10, kBodyHalfHeight}, body + rig::Vec2{kBodyHalfLength - 6, 8}},
                          true);
    rig::PaintPart(cr, hide, {}, light);
    PaintWing(cr, t, true, shoulder, light);
    // Neck and head last: they reach forward over the wing's root.
    const rig::Vec2 neckBase = body + rig::Vec2{kBodyHalfLength - 6, -4};
    const rig::Vec2 head = neckBase + rig::Vec2{40, -10.0f - swing * 0.5f};
    cairo_new_path(cr);
    rig::AppendCapsule(cr, neckBase, head, 10, 7);
    rig::PaintPart(cr, hide, {}, light);
    cairo_new_path(cr);
    cairo_move_to(cr, head.x + 6, head.y - 8);
    cairo_curve_to(cr, head.x - 20, head.y - 26, head.x - 44, head.y - 34, head.x - 62, head.y - 40);  // the crest
    cairo_curve_to(cr, head.x - 44, head.y - 22, head.x - 24, head.y - 8, head.x - 6, head.y + 4);
    cairo_close_path(cr);
    rig::PaintPart(cr, crest, {}, light);
    cairo_new_path(cr);
    cairo_move_to(cr, head.x - 8, head.y - 8);
    cairo_curve_to(cr, head.x + 20, head.y - 10, head.x + 50, head.y - 4, head.x + 76, head.y + 6);  // upper bill
    cairo_curve_to(cr, head.x + 50, head.y + 4, head.x + 20, head.y + 10, head.x - 6, head.y + 8);  // lower bill
    cairo_close_path(cr);
    rig::PaintPart(cr, beak, {}, light, [&] {
        rig::SetColour(cr, beak.deep, 0.7f);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, head.x + 4, head.y + 1);
        cairo_line_to(cr, head.x + 66, head.y + 5);
        cairo_stroke(cr);
    });
    cairo_new_path(cr);
    cairo_arc(cr, head.x - 3, head.y - 3, 2.6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.95, 0.7, 0.2);
    cairo_fill(cr);

    cairo_destroy(cr);
    rig::FinishFigure(picture, rig::EveningFinish());
    return picture;
}

}  // namespace

bool MakeFlyerSheet(const std::string& path) {
    const CellGrid grid{kFlyerCell, kFlyerCell, kFlyerColumns};
    cairo_surface_t* sheet = NewSurface(kFlyerCell * kFlyerColumns, kFlyerCell * (kFlyerFrames / kFlyerColumns));
    cairo_t* cr = cairo_create(sheet);
    for (int frame = 0; frame < kFlyerFrames; ++frame) {
        cairo_surface_t* flyer = PaintFlyer(frame);
        const Box box = grid.Cell(frame);
        cairo_set_source_surface(cr, flyer, box.x, box.y);
        cairo_paint(cr);
        cairo_surface_destroy(flyer);
    }
    cairo_destroy(cr);
    const bool ok = CheckSize(sheet, 2560, 1920, "FlyerSheet") && CheckLoopSeam(sheet, grid, 0, kFlyerFrames, "FlyerSheet");
    const bool written = WritePng(sheet, path);
    WriteContactSheet("flyer", sheet, kFlyerColumns, kFlyerFrames / kFlyerColumns, {}, {1600, 1200, true});
    cairo_surface_destroy(sheet);
    return written && ok;
}
