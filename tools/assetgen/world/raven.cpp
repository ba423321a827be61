// RavenSheet: the raven, painted facing left with the tip of its beak on each
// cell's anchor point (the game hangs the bird on that point). Cells: 0 to 3
// flapping, 4 gliding in, 5 landing, 6 standing, 7 leaning to peck, 8 pecking
// down, 9 standing with the eye, 10 and 11 taking off.
//
// On the ground the feet keep one place relative to the eye the raven pecks
// at, worked out from where the game puts each cell, so the bird does not
// slide while it leans and pecks.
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

constexpr int kRavenCell = 256, kRavenColumns = 4, kRavenCells = 12;
constexpr double kRavenUnitsPerPixel = 0.255;  // the game's scale for the raven

// The beak tip of each cell (cell pixels): where the game hangs the cell.
constexpr Point kRavenAnchor[kRavenCells] = {
    {28, 155}, {24, 147}, {34, 82}, {28, 74}, {46, 157}, {14, 134},
    {29, 85},  {12, 130}, {64, 213}, {41, 63}, {30, 110}, {29, 140},
};
// Where the game puts the beak of the ground cells relative to the eye, in raven pixels.
constexpr int kFirstGroundCell = 5, kLastGroundCell = 9;
constexpr Point kBeakFromEye[kLastGroundCell - kFirstGroundCell + 1] = {{-36, -101}, {-28, -140}, {-62, -82}, {0, 0}, {-27, -168}};
// The feet stand this far from the eye (raven pixels): behind the head, on its far side.
constexpr Point kFeetFromEye{40, -8};

Point FeetInCell(int cell) {
    const Point beak = kBeakFromEye[cell - kFirstGroundCell];
    const Point eye{kRavenAnchor[cell].x - beak.x, kRavenAnchor[cell].y - beak.y};
    return {eye.x + kFeetFromEye.x, eye.y + kFeetFromEye.y};
}

enum class Wings { Folded, Spread };

struct RavenPose {
    float beakDir;       // direction the beak points, degrees (180: left, 90: down)
    Point bodyOffset;    // body centre from the beak tip (flight) or from the feet (ground)
    float bodyTilt;      // degrees the chest is raised above the tail (0: level)
    Wings wings;
    float wingAngle;     // direction from the shoulder along the wing (-90: up, 90: down)
    float wingReach;     // 1 fully spread .. 0.5 half folded
    bool standing;       // legs down to the feet point; otherwise tucked or dangling
    float legSwing;      // dangling legs: direction, degrees
};

const RavenPose kRavenPoses[kRavenCells] = {
    {184, {96, 12}, 4, Wings::Spread, -72, 1.0f, false, 120},     // 0 wings high
    {182, {96, 12}, 2, Wings::Spread, -18, 0.9f, false, 120},     // 1 wings sweeping down
    {178, {96, 10}, 0, Wings::Spread, 58, 0.88f, false, 120},     // 2 wings low
    {180, {96, 12}, 2, Wings::Spread, 8, 0.7f, false, 120},       // 3 wings rising, half folded
    {176, {86, 14}, -6, Wings::Spread, -46, 0.84f, false, 100},    // 4 gliding in, legs lowered
    {200, {6, -62}, 40, Wings::Spread, -112, 0.95f, true, 0},     // 5 landing, wings thrown up and back
    {186, {16, -60}, 34, Wings::Folded, 0, 0, true, 0},           // 6 standing
    {140, {18, -56}, 4, Wings::Folded, 0, 0, true, 0},            // 7 leaning to peck
    {100, {22, -50}, -22, Wings::Folded, 0, 0, true, 0},          // 8 pecking down
    {194, {16, -62}, 40, Wings::Folded, 0, 0, true, 0},           // 9 standing tall with the eye
    {196, {92, 30}, 24, Wings::Spread, -84, 1.0f, false, 110},    // 10 taking off, wings up
    {192, {92, 26}, 18, Wings::Spread, 30, 0.8f, false, 112},     // 11 taking off, downstroke
};

constexpr float kBeakLength = 30, kBeakBase = 7;
constexpr float kHeadRadius = 16;
constexpr float kBodyHalfLength = 52, kBodyHalfHeight = 26;
constexpr float kWingLength = 128;
constexpr float kLegLength = 40;
constexpr float kTipInset = 1.5f;  // the dark contour adds this much past the painted tip

// Glossy blue-black plumage, a shade lighter than the stone behind it: the
// sheen and a strong rim light carry the bird at play size.
const rig::Rgb kFeathers = rig::RgbBytes(50, 52, 80);
const rig::Rgb kBeakHorn = rig::RgbBytes(70, 62, 64);
// The bird is painted this much larger than its design about its fixed
// points (the beak tip in flight, the feet on the ground), as large as every
// cell allows with a margin.
constexpr float kRavenScale = 1.1f;
const rig::Rgb kLegs = rig::RgbBytes(40, 36, 40);

// The evening finish with the rims of a glossy bird: the fire light and the
// cool sky catch its edges harder and deeper than they catch armour.
rig::FinishStyle RavenFinish() {
    rig::FinishStyle s = rig::EveningFinish();
    for (rig::RimLight& rim : s.rims) {
        rim.strength = std::min(1.0f, rim.strength * 1.5f);
        rim.depth *= 1.4f;
    }
    s.contourWidth = 2.0f;
    s.glowStrength = 0.8f;
    return s;
}

rig::Vec2 V(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

void PaintWing(cairo_t* cr, rig::Vec2 shoulder, float angle, float reach, float bodyDir, const rig::Material& m,
               const rig::Light& light, bool far) {
    // Leading edge from the shoulder over the wrist to the tip; the trailing edge
    // runs back over the fingered primaries and the scalloped secondaries to the body.
    const float len = kWingLength * reach;
    const rig::Vec2 along = rig::Dir(angle), back = rig::Dir(bodyDir + 180);
    const rig::Vec2 wrist = shoulder + along * (len * 0.42f);
    const rig::Vec2 tip = shoulder + along * len + back * (len * 0.12f);
    const rig::Vec2 lastPrimary = shoulder + along * (len * 0.6f) + back * (len * 0.44f);
    const rig::Vec2 root = shoulder + back * (len * 0.52f) + along * (len * 0.04f);
    constexpr int kPrimaries = 5, kSecondaries = 3;
    std::vector<rig::Vec2> primaries;
    for (int i = 0; i < kPrimaries; ++i) primaries.push_back(rig::Lerp(tip, lastPrimary, static_cast<float>(i) / (kPrimaries - 1)));
    cairo_new_path(cr);
    cairo_move_to(cr, shoulder.x, shoulder.y);
    const rig::Vec2 bulge = rig::Lerp(shoulder, wrist, 0.5f) + rig::Perp(along) * (-4.0f);
    cairo_curve_to(cr, bulge.x, bulge.y, wrist.x, wrist.y, wrist.x, wrist.y);
    cairo_line_to(cr, tip.x, tip.y);
    for (int i = 0; i + 1 < kPrimaries; ++i) {
        const rig::Vec2 notch = rig::Lerp(primaries[i], primaries[i + 1], 0.5f) - along * (len * 0.08f);
        cairo_line_to(cr, notch.x, notch.y);
        cairo_line_to(cr, primaries[i + 1].x, primaries[i + 1].y);
    }
    for (int i = 1; i <= kSecondaries; ++i) {
        const rig::Vec2 a = rig::Lerp(lastPrimary, root, (i - 0.5f) / kSecondaries) + along * (len * 0.05f);
        const rig::Vec2 b = rig::Lerp(lastPrimary, root, static_cast<float>(i) / kSecondaries);
        cairo_curve_to(cr, a.x, a.y, a.x, a.y, b.x, b.y);
    }
    cairo_close_path(cr);
    rig::PartStyle style;
    style.contactShadow = far ? 0 : 0.3f;
    rig::PaintPart(cr, far ? ShadeMaterial(m) : m, style, light, [&] {
        // Feather shafts fanning from the wrist, and the coverts' edge.
        rig::SetColour(cr, m.shine, 0.3f);
        cairo_set_line_width(cr, 1.0);
        for (const rig::Vec2& p : primaries) {
            cairo_move_to(cr, wrist.x, wrist.y);
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_stroke(cr);
        const rig::Vec2 c0 = rig::Lerp(shoulder, root, 0.3f) + along * (len * 0.18f), c1 = rig::Lerp(wrist, lastPrimary, 0.35f);
        cairo_move_to(cr, c0.x, c0.y);
        cairo_line_to(cr, c1.x, c1.y);
        rig::SetColour(cr, m.deep, 0.5f);
        cairo_stroke(cr);
    });
}

cairo_surface_t* PaintRaven(int cell) {
    const RavenPose& pose = kRavenPoses[cell];
    cairo_surface_t* picture = rig::NewPicture(kRavenCell, kRavenCell);
    cairo_t* cr = cairo_create(picture);
    const rig::Light light = rig::LightFor(+1);
    const rig::Material feathers = rig::MakeMaterial(kFeathers, 0.7f);
    const rig::Material horn = rig::MakeMaterial(kBeakHorn, 0.5f);
    const rig::Material legs = rig::MakeMaterial(kLegs, 0.2f);

    const bool ground = pose.standing;
    // Painted at design size about the pivot, then scaled up about it: the
    // beak tip still lands on its anchor and the feet on their point.
    const rig::Vec2 pivot = ground ? V(FeetInCell(cell)) : V(kRavenAnchor[cell]);
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_scale(cr, kRavenScale, kRavenScale);
    cairo_translate(cr, -pivot.x, -pivot.y);
    const rig::Vec2 anchor = pivot + (V(kRavenAnchor[cell]) - pivot) * (1 / kRavenScale);
    const rig::Vec2 beakTip = anchor - rig::Dir(pose.beakDir) * (kTipInset / kRavenScale);
    const rig::Vec2 feet = ground ? pivot : rig::Vec2{};
    const rig::Vec2 body = (ground ? feet : anchor) + V(pose.bodyOffset);
    // The body axis points from the tail to the chest: forward is left, raised by the tilt.
    const float bodyDir = 180 + pose.bodyTilt;
    const rig::Vec2 forward = rig::Dir(bodyDir), up = rig::Dir(bodyDir - 90);
    const rig::Vec2 chest = body + forward * (kBodyHalfLength * 0.7f) + up * 4.0f;
    const rig::Vec2 tailBase = body - forward * (kBodyHalfLength * 0.95f);
    const rig::Vec2 shoulder = body + forward * 12.0f + up * (kBodyHalfHeight * 0.6f);
    const rig::Vec2 headCentre = beakTip - rig::Dir(pose.beakDir) * (kBeakLength + kHeadRadius * 0.55f);

    if (pose.wings == Wings::Spread)
        PaintWing(cr, shoulder + rig::Vec2{-6, -3}, pose.wingAngle - 10, pose.wingReach * 0.9f, bodyDir, feathers, light, true);

    // Legs: to the feet when standing, otherwise trailing under the body.
    const rig::Vec2 hip = body + up * (-kBodyHalfHeight * 0.55f) + forward * 4.0f;
    for (int leg = 0; leg < 2; ++leg) {
        const rig::Vec2 toeBase = ground ? feet + rig::Vec2{leg == 0 ? -6.0f : 7.0f, 0}
                                         : hip + rig::Dir(pose.legSwing + leg * 8) * kLegLength;
        const rig::Vec2 knee = rig::Lerp(hip, toeBase, 0.45f) + forward * -6.0f;
        cairo_new_path(cr);
        rig::AppendCapsule(cr, hip, knee, 5, 3);
        rig::AppendCapsule(cr, knee, toeBase, 3, 2);
        for (float toe : {-20.0f, 0.0f, 20.0f}) {
            const float dir = ground ? 180 + toe * 0.6f : pose.legSwing + toe;
            rig::AppendCapsule(cr, toeBase, toeBase + rig::Dir(dir) * 11.0f, 1.8f, 1.0f);
        }
        rig::AppendCapsule(cr, toeBase, toeBase + rig::Dir(ground ? 0.0f : pose.legSwing + 160) * 7.0f, 1.8f, 1.0f);
        rig::PartStyle style;
        style.contactShadow = 0;
        rig::PaintPart(cr, leg == 0 ? ShadeMaterial(legs) : legs, style, light);
    }

    // Tail: a wedge of long feathers fanning out behind.
    {
        const rig::Vec2 tailDir = rig::Dir(bodyDir + 180 + (ground ? -12.0f : 4.0f));
        const rig::Vec2 side = rig::Perp(tailDir);
        const rig::Vec2 end = tailBase + tailDir * 46.0f;
        cairo_new_path(cr);
        cairo_move_to(cr, tailBase.x + side.x * 8, tailBase.y + side.y * 8);
        cairo_line_to(cr, end.x + side.x * 15 - tailDir.x * 6, end.y + side.y * 15 - tailDir.y * 6);
        cairo_line_to(cr, end.x + tailDir.x * 6, end.y + tailDir.y * 6);  // the wedge-shaped end
        cairo_line_to(cr, end.x - side.x * 15 - tailDir.x * 6, end.y - side.y * 15 - tailDir.y * 6);
        cairo_line_to(cr, tailBase.x - side.x * 8, tailBase.y - side.y * 8);
        cairo_close_path(cr);
        rig::PaintPart(cr, feathers, {}, light);
    }

    // Body, neck and head.
    cairo_new_path(cr);
    rig::AppendSmoothPath(cr,
                          {chest + up * kBodyHalfHeight * 0.6f, body + up * kBodyHalfHeight,
                           tailBase + up * (kBodyHalfHeight * 0.45f), tailBase - up * (kBodyHalfHeight * 0.3f),
                           body - up * kBodyHalfHeight, chest - up * (kBodyHalfHeight * 0.8f), chest + forward * 10.0f},
                          true);
    rig::PaintPart(cr, feathers, {}, light);
    cairo_new_path(cr);
    rig::AppendCapsule(cr, chest + forward * 2.0f, headCentre, 22, kHeadRadius * 1.0f);
    rig::PaintPart(cr, feathers, {}, light, [&] {
        // Ruffled throat feathers.
        rig::SetColour(cr, feathers.deep, 0.6f);
        cairo_set_line_width(cr, 1.2);
        const rig::Vec2 throat = rig::Lerp(chest, headCentre, 0.55f) - up * 6.0f;
        for (int i = -2; i <= 2; ++i) {
            const rig::Vec2 a = throat + rig::Dir(bodyDir + 90) * (i * 4.0f);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, a.x + 3, a.y + 6);
        }
        cairo_stroke(cr);
    });
    cairo_new_path(cr);
    cairo_arc(cr, headCentre.x, headCentre.y, kHeadRadius, 0, 2 * M_PI);
    rig::PaintPart(cr, feathers, {}, light);

    // Beak: a heavy wedge from the head to the tip, with its gape line.
    {
        const rig::Vec2 dir = rig::Dir(pose.beakDir), side = rig::Perp(dir);
        const rig::Vec2 base = headCentre + dir * (kHeadRadius * 0.55f);
        cairo_new_path(cr);
        cairo_move_to(cr, base.x + side.x * kBeakBase, base.y + side.y * kBeakBase);
        cairo_curve_to(cr, base.x + side.x * kBeakBase + dir.x * 14, base.y + side.y * kBeakBase + dir.y * 14,
                       beakTip.x + side.x * 3 - dir.x * 6, beakTip.y + side.y * 3 - dir.y * 6, beakTip.x, beakTip.y);
        cairo_line_to(cr, base.x - side.x * kBeakBase * 1.1f + dir.x * 2, base.y - side.y * kBeakBase * 1.1f + dir.y * 2);
        cairo_close_path(cr);
        rig::PartStyle style;
        style.contactShadow = 0.2f;
        rig::PaintPart(cr, horn, style, light, [&] {
            rig::SetColour(cr, horn.deep, 0.8f);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, base.x, base.y);
            cairo_line_to(cr, beakTip.x - dir.x * 4, beakTip.y - dir.y * 4);
            cairo_stroke(cr);
        });
    }
    // The eye: a glint above the beak's root.
    {
        const rig::Vec2 eye = headCentre + rig::Dir(pose.beakDir - 35) * (kHeadRadius * 0.45f);
        cairo_new_path(cr);
        cairo_arc(cr, eye.x, eye.y, 3.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.04, 0.05);
        cairo_fill(cr);
        cairo_arc(cr, eye.x - 1, eye.y - 1, 1.1, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.9);
        cairo_fill(cr);
    }

    if (pose.wings == Wings::Spread) PaintWing(cr, shoulder, pose.wingAngle, pose.wingReach, bodyDir, feathers, light, false);
    else {
        // The folded wing lies along the back, its primaries crossing over the tail.
        const rig::Vec2 a = shoulder + forward * 6.0f, b = tailBase - forward * 30.0f + up * 2.0f;
        cairo_new_path(cr);
        rig::AppendSmoothPath(cr, {a + up * 6.0f, rig::Lerp(a, b, 0.5f) + up * 8.0f, b, rig::Lerp(a, b, 0.6f) - up * 12.0f, a - up * 14.0f}, true);
        rig::PaintPart(cr, feathers, {}, light, [&] {
            rig::SetColour(cr, feathers.shine, 0.3f);
            cairo_set_line_width(cr, 1.0);
            for (int i = 1; i <= 4; ++i) {
                const rig::Vec2 s = rig::Lerp(a, b, 0.25f * i) - up * 10.0f;
                cairo_move_to(cr, s.x, s.y);
                cairo_line_to(cr, s.x - forward.x * 12 + up.x * 8, s.y - forward.y * 12 + up.y * 8);
            }
            cairo_stroke(cr);
        });
    }
    cairo_destroy(cr);
    rig::FinishFigure(picture, RavenFinish());
    return picture;
}

}  // namespace

bool MakeRavenSheet(const std::string& path) {
    const CellGrid grid{kRavenCell, kRavenCell, kRavenColumns};
    cairo_surface_t* sheet = NewSurface(kRavenCell * kRavenColumns, kRavenCell * (kRavenCells / kRavenColumns));
    cairo_t* cr = cairo_create(sheet);
    for (int cell = 0; cell < kRavenCells; ++cell) {
        cairo_surface_t* raven = PaintRaven(cell);
        const Box box = grid.Cell(cell);
        cairo_set_source_surface(cr, raven, box.x, box.y);
        cairo_paint(cr);
        cairo_surface_destroy(raven);
    }
    cairo_destroy(cr);
    bool ok = CheckSize(sheet, 1024, 768, "RavenSheet");
    ok = rig::CheckCellBorders({sheet, kRavenColumns, kRavenCells / kRavenColumns, kRavenCell, kRavenCell}, {},
                               "RavenSheet") &&
         ok;
    std::vector<ReviewMark> marks;
    for (int cell = 0; cell < kRavenCells; ++cell) {
        const Box box = grid.Cell(cell);
        const Point beak{box.x + kRavenAnchor[cell].x, box.y + kRavenAnchor[cell].y};
        ok = CheckOpaqueNear(sheet, beak, 2, "RavenSheet beak of cell " + std::to_string(cell)) && ok;
        marks.push_back({beak, true});
        if (cell >= kFirstGroundCell && cell <= kLastGroundCell) {
            const Point feet = FeetInCell(cell);
            marks.push_back({{box.x + feet.x, box.y + feet.y}, false});
        }
    }
    const bool written = WritePng(sheet, path);
    WriteContactSheet("raven", sheet, kRavenColumns, kRavenCells / kRavenColumns, marks, {1024, 768, true});
    cairo_surface_destroy(sheet);
    return written && ok;
}
