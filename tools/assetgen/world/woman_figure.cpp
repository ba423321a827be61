/*
 * Paints one of two women in a given pose as layered vector shapes. PaintWoman solves the pose
 * into joints, turns the chosen look's colours into materials, and hands both to the part painters
 * from back to front. Most shapes follow joint positions or a frame fixed to the spine or head, so
 * a new pose needs no new drawing. The pose's aux values add what the joints can't express: skirt
 * sway, hair sway and closed fists. WomanBody supplies the proportions used both for solving and
 * for placing the standing pose, so a change there moves both.
 */
#include "world/woman_figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/figure_paint.h"

using rig::Joints;
using rig::Pose;
using rig::Vec2;

namespace {

struct WomanLook {
    rig::Rgb skin, hair, dress, fur, leather, boots;
    bool braid;        // a long braid; otherwise loose hair to the shoulder blades
    float hairLength;  // how far the hair falls down the back, pixels
};

// PaintWoman uses its woman argument directly as the index here, so it must be 0 or 1.
const WomanLook kLooks[2] = {
    {rig::RgbBytes(232, 176, 140), rig::RgbBytes(176, 70, 36), rig::RgbBytes(58, 104, 76), rig::RgbBytes(206, 184, 150),
     rig::RgbBytes(112, 70, 40), rig::RgbBytes(82, 52, 38), true, 70},
    {rig::RgbBytes(204, 142, 106), rig::RgbBytes(40, 28, 30), rig::RgbBytes(142, 42, 48), rig::RgbBytes(150, 132, 116),
     rig::RgbBytes(96, 58, 32), rig::RgbBytes(64, 42, 36), false, 56},
};

// The face, the hair on the head and the neck's length are laid out as multiples of this, so
// changing it resizes them together; the eye, ear and neck widths are in fixed pixels.
constexpr float kHeadRadius = 16.5f;
constexpr float kMinYawWidth = 0.72f;  // turning, she stays about as wide as in profile, then flips
constexpr float kUpperArmWidth = 6.0f, kForearmWidth = 4.8f;
constexpr float kThighWidth = 10.0f, kShinWidth = 6.6f;
constexpr float kHemBelowPelvis = 52;  // the tunic ends a little above the knees

// What the part painters share during one PaintWoman call. The look is held by reference and must
// outlive it. PaintWoman fills the members by position, so their order has to match the list
// there.
struct Paint {
    cairo_t* cr;
    const WomanLook& look;
    rig::Light light;
    rig::Material skin, hair, dress, fur, leather, boots;
};

// Shading for a rounded limb around the straight axis from a to b. Bent limbs pass their two end
// joints, so arm and leg are each shaded as one piece across the elbow or knee.
rig::PartStyle Limb(Vec2 a, Vec2 b, float halfWidth) {
    rig::PartStyle s;
    s.kind = rig::ShadeKind::Limb;
    s.axisFrom = a;
    s.axisTo = b;
    s.halfWidth = halfWidth;
    s.edge = 0.45f;  // skin takes a softer lit edge than armour
    return s;
}

// Here far means the side turned away from the viewer, which gets the shaded materials. It is
// separate from the pose's near and far joints, because those swap sides when she turns about.
void PaintArm(const Paint& p, Vec2 shoulder, Vec2 elbow, Vec2 wrist, float fists, bool far) {
    const rig::Material skin = far ? ShadeMaterial(p.skin) : p.skin;
    const rig::Material leather = far ? ShadeMaterial(p.leather) : p.leather;
    cairo_new_path(p.cr);
    AppendLimb(p.cr, shoulder, elbow, wrist, kUpperArmWidth + 0.6f, kForearmWidth, kForearmWidth - 1.0f);
    rig::PaintPart(p.cr, skin, Limb(shoulder, wrist, kUpperArmWidth), p.light);
    // A leather bracer over the lower forearm.
    const Vec2 bracerFrom = rig::Lerp(elbow, wrist, 0.45f);
    cairo_new_path(p.cr);
    rig::AppendCapsule(p.cr, bracerFrom, rig::Lerp(elbow, wrist, 0.95f), kForearmWidth + 0.8f, kForearmWidth);
    rig::PaintPart(p.cr, leather, Limb(bracerFrom, wrist, kForearmWidth + 0.8f), p.light);
    // The hand: open (fingers drawn out) or a fist.
    const Vec2 along = rig::Normalized(wrist - elbow);
    // The hand continues the line of the forearm. A fist is a circle of radius 5 centred 3.5
    // pixels past the wrist, so it overlaps the wrist and leaves no gap.
    const Vec2 hand = wrist + along * (fists > 0.5f ? 3.5f : 5.0f);
    cairo_new_path(p.cr);
    if (fists > 0.5f) {
        cairo_arc(p.cr, hand.x, hand.y, 5.0, 0, 2 * M_PI);
    } else {
        rig::AppendCapsule(p.cr, wrist, hand + along * 3.0f, 4.0f, 3.2f);
        const Vec2 thumbBase = wrist + rig::Perp(along) * 2.5f;
        rig::AppendCapsule(p.cr, thumbBase, thumbBase + rig::Rotate(along, 35) * 5.0f, 1.6f, 1.3f);
    }
    rig::PartStyle hs;
    hs.contactShadow = 0.25f;
    rig::PaintPart(p.cr, skin, hs, p.light);
}

// nearLeg chooses which joints to read and far chooses the darker materials. They are independent,
// since the pose's near leg is the one behind when she is turned about.
void PaintLeg(const Paint& p, const Joints& j, bool nearLeg, bool far) {
    const Vec2 hip = nearLeg ? j.nearHip : j.farHip, knee = nearLeg ? j.nearKnee : j.farKnee;
    const Vec2 ankle = nearLeg ? j.nearAnkle : j.farAnkle, heel = nearLeg ? j.nearHeel : j.farHeel;
    const Vec2 toe = nearLeg ? j.nearToe : j.farToe;
    const rig::Material skin = far ? ShadeMaterial(p.skin) : p.skin;
    const rig::Material boots = far ? ShadeMaterial(p.boots) : p.boots;
    cairo_new_path(p.cr);
    AppendLimb(p.cr, hip, knee, ankle, kThighWidth, kShinWidth + 0.5f, kShinWidth - 1.5f);
    rig::PaintPart(p.cr, skin, Limb(hip, ankle, kThighWidth), p.light);
    // Boot: from mid-shin over the ankle to the toe, with a turned-down top.
    const Vec2 cuff = rig::Lerp(knee, ankle, 0.45f);
    cairo_new_path(p.cr);
    rig::AppendCapsule(p.cr, cuff, ankle, kShinWidth + 0.8f, kShinWidth);
    cairo_new_sub_path(p.cr);
    // Directions along and away from the sole, taken from heel to toe, so the foot's outline tilts
    // with the foot when a heel or toe lifts.
    const Vec2 sole = rig::Normalized(toe - heel), top = rig::Perp(sole) * -1.0f;
    const Vec2 pts[] = {heel + top * 1.0f, heel + top * 9.0f, ankle + top * 4.0f + sole * 4.0f, toe + top * 5.0f - sole * 3.0f,
                        toe, toe - sole * 6.0f + top * -1.0f, heel};
    cairo_move_to(p.cr, pts[0].x, pts[0].y);
    for (const Vec2& q : pts) cairo_line_to(p.cr, q.x, q.y);
    cairo_close_path(p.cr);
    rig::PaintPart(p.cr, boots, {}, p.light);
    cairo_new_path(p.cr);
    // The turned-down top runs from 1 pixel above the cuff point to 4 below it, along the shin.
    // Its 8.2 half-width against the shaft's 7.4 makes it stand out.
    rig::AppendCapsule(p.cr, cuff + rig::Normalized(ankle - knee) * -1.0f, cuff + rig::Normalized(ankle - knee) * 4.0f,
                       kShinWidth + 1.6f, kShinWidth + 1.2f);
    // Shades the boot colour once more, so the top stays darker than its boot on the far leg too,
    // where that colour is already shaded.
    rig::PaintPart(p.cr, ShadeMaterial(boots), {}, p.light);
}

// The tunic: bodice from the shoulders to the hips, skirt from the waist to the hem.
void PaintTunic(const Paint& p, const Joints& j, const Pose& pose) {
    // Local coordinates with the origin at the pelvis: x points forward and y down along the
    // spine, so negative y climbs the back. Points passed through f lean with the torso.
    const rig::Frame2 f = rig::UprightFrame(j.pelvis, j.spineDir);
    const float spine = Length(j.neck - j.pelvis);
    const float sway = pose.aux[kSkirtSway];
    // Skirt: the hem spans the knees, swinging back as she runs.
    const float kneeFront = std::max(j.nearKnee.x, j.farKnee.x), kneeBack = std::min(j.nearKnee.x, j.farKnee.x);
    const Vec2 hemCentre = f(0, kHemBelowPelvis);
    const float spread = std::max(0.0f, (kneeFront - kneeBack) * 0.5f);
    // Hem ends relative to its centre. With both knees under the centre they are 20 and -20. With
    // knees at 30 and -20 the spread is 25, giving 40 and -30, so the cloth clears the knees by
    // 10. A sway of 1 then moves them back to 34 and -38.
    const float hemFront = std::max(kneeFront - hemCentre.x + 10, 20 + spread * 0.4f) - sway * 6;
    const float hemBack = std::min(kneeBack - hemCentre.x - 10, -20 - spread * 0.4f) - sway * 8;
    const float hemY = hemCentre.y + 4 * std::fabs(sway);
    cairo_new_path(p.cr);
    // The waist points go through f and lean with the spine, while the hem points use plain image
    // axes, so the hem stays nearly level when she bends forward.
    rig::AppendSmoothPath(p.cr,
                          {f(11, -18), f(15, 0), {hemCentre.x + hemFront, hemY - 3}, {hemCentre.x + hemFront * 0.4f, hemY + 2},
                           {hemCentre.x + hemBack * 0.4f, hemY + 3}, {hemCentre.x + hemBack, hemY - 2}, f(-16, 0), f(-11, -18)},
                          true);
    rig::PaintPart(p.cr, p.dress, {}, p.light, [&] {
        // Folds falling from the belt.
        rig::SetColour(p.cr, p.dress.deep, 0.45f);
        cairo_set_line_width(p.cr, 1.3);
        // The folds fan out on the way down: the one at 9 starts 5.4 in front of the spine line
        // and ends 19.8 in front of the hem's centre, before sway.
        for (float x : {-7.0f, 2.0f, 9.0f}) {
            const Vec2 a = f(x * 0.6f, -8);
            cairo_move_to(p.cr, a.x, a.y);
            cairo_line_to(p.cr, hemCentre.x + x * 2.2f - sway * 4, hemY);
        }
        cairo_stroke(p.cr);
    });
    // Fur trim along the hem: a ragged band.
    cairo_new_path(p.cr);
    const int tufts = 9;
    // The same end points as the skirt's hem corners, so the trim follows the hem through stride
    // and sway.
    const Vec2 a{hemCentre.x + hemBack, hemY - 2}, b{hemCentre.x + hemFront, hemY - 3};
    cairo_move_to(p.cr, a.x, a.y - 4);
    cairo_line_to(p.cr, b.x, b.y - 4);
    // The top edge ran from back to front, so the ragged edge has to come back from front to back;
    // counting upward would make the outline cross itself. Odd steps hang 6 pixels down, even ones
    // 2.5.
    for (int i = tufts; i >= 0; --i) {
        const Vec2 q = rig::Lerp(a, b, static_cast<float>(i) / tufts);
        cairo_line_to(p.cr, q.x, q.y + ((i % 2) ? 6.0f : 2.5f));
    }
    cairo_close_path(p.cr);
    rig::PaintPart(p.cr, p.fur, {}, p.light);

    // Bodice: chest forward, the small of the back, narrow at the waist.
    cairo_new_path(p.cr);
    // Painted over the skirt, whose top reaches 18 above the pelvis while the bodice ends 2 below
    // it. The overlap keeps the waist closed, and the belt then goes across it. The upper points
    // are measured from the neck, so they follow the spine's length.
    rig::AppendSmoothPath(p.cr,
                          {f(-11, -spine + 6), f(7, -spine + 8), f(17, -spine + 28), f(13, -spine + 40), f(10, -16), f(14, 2),
                           f(-15, 2), f(-10, -16), f(-12, -spine * 0.55f)},
                          true);
    rig::PaintPart(p.cr, p.dress, {}, p.light);
    // Belt at the waist with a bronze buckle.
    cairo_new_path(p.cr);
    const Vec2 b0 = f(-10, -14), b1 = f(10.5f, -14), b2 = f(11, -7), b3 = f(-11, -7);
    cairo_move_to(p.cr, b0.x, b0.y);
    cairo_line_to(p.cr, b1.x, b1.y);
    cairo_line_to(p.cr, b2.x, b2.y);
    cairo_line_to(p.cr, b3.x, b3.y);
    cairo_close_path(p.cr);
    rig::PaintPart(p.cr, p.leather, {}, p.light, [&] {
        const Vec2 buckle = f(8, -10.5f);
        cairo_arc(p.cr, buckle.x, buckle.y, 2.6, 0, 2 * M_PI);
        cairo_set_source_rgb(p.cr, 0.85, 0.62, 0.28);
        cairo_fill(p.cr);
    });
    // A fur collar over the shoulders.
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr, {f(-12, -spine + 4), f(0, -spine - 3), f(10, -spine + 5), f(7, -spine + 16), f(-2, -spine + 13), f(-12, -spine + 15)}, true);
    rig::PaintPart(p.cr, p.fur, {}, p.light, [&] {
        rig::SetColour(p.cr, p.fur.shade, 0.7f);
        cairo_set_line_width(p.cr, 1.0);
        for (int i = 0; i < 6; ++i) {
            const Vec2 q = f(-10 + i * 3.6f, -spine + 12 + (i % 2) * 2);
            cairo_move_to(p.cr, q.x, q.y);
            cairo_line_to(p.cr, q.x + 1, q.y + 3);
        }
        cairo_stroke(p.cr);
    });
}

// Hair behind the head and back: a braid or loose hair, swaying.
void PaintBackHair(const Paint& p, const Joints& j, const Pose& pose) {
    // With the spine straight up at -90 degrees, down is 90 and back is -180, which is to the
    // left: before any mirroring she faces right.
    const Vec2 down = rig::Dir(j.spineDir + 180), back = rig::Dir(j.spineDir - 90);
    const float sway = pose.aux[kHairSway];
    const Vec2 nape = j.head + back * (kHeadRadius * 0.7f) + down * (kHeadRadius * 0.2f);
    // The hair hangs along the spine's direction, not the head's. Its tip lies 6 pixels behind the
    // nape's line at rest and 22 at a sway of 1.
    const Vec2 end = nape + down * p.look.hairLength + back * (6 + sway * 16);
    cairo_new_path(p.cr);
    if (p.look.braid) {
        constexpr int kPlaits = 6;
        for (int i = 0; i < kPlaits; ++i) {
            const float t0 = static_cast<float>(i) / kPlaits, t1 = static_cast<float>(i + 1) / kPlaits;
            // The squared term bends the braid: nothing at the nape, 1.5 pixels halfway and 6 at
            // the tip for a sway of 1. Each plait ends at the t where the next begins, so
            // positions and widths join up while the half-width tapers from 6 to 3.5.
            const Vec2 a = rig::Lerp(nape, end, t0) + back * (sway * 6 * t0 * t0);
            const Vec2 b = rig::Lerp(nape, end, t1) + back * (sway * 6 * t1 * t1);
            cairo_new_sub_path(p.cr);
            rig::AppendCapsule(p.cr, a, b, 6.0f - 2.5f * t0, 6.0f - 2.5f * t1);
        }
    } else {
        const Vec2 crown = j.head + rig::Dir(j.headDir) * kHeadRadius * 0.6f + back * 4.0f;
        // Goes from the crown down the outer side to the tip and returns along the inner side to
        // the nape, giving one closed shape. The crown follows the head's tilt, which keeps the
        // hair attached when she nods.
        rig::AppendSmoothPath(p.cr,
                              {crown, nape + back * 10.0f, end + back * 6.0f, end - back * 4.0f + down * 4.0f,
                               rig::Lerp(nape, end, 0.5f) - back * 5.0f, nape - back * 6.0f},
                              true);
    }
    rig::PaintPart(p.cr, p.hair, {}, p.light, [&] {
        rig::SetColour(p.cr, p.hair.shine, 0.35f);
        cairo_set_line_width(p.cr, 1.0);
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = nape + back * (i * 2.0f - 2.0f), b = end + back * (i * 2.5f - 3.0f);
            cairo_move_to(p.cr, a.x, a.y);
            cairo_line_to(p.cr, b.x, b.y);
        }
        cairo_stroke(p.cr);
    });
}

// The head in its own frame: x toward the face, y down, origin at the head's centre.
void PaintHead(const Paint& p, const Joints& j) {
    cairo_save(p.cr);
    cairo_translate(p.cr, j.head.x, j.head.y);
    // An upright head points at -90 degrees, which gives a rotation of 0; the standing pose's -84
    // tips it 6 degrees forward.
    const float rotation = j.headDir + 90;
    cairo_rotate(p.cr, rotation * M_PI / 180);
    rig::Light light = p.light;
    // The light is given in the figure's axes but the head is painted in rotated ones. Turning it
    // back by the same angle keeps the highlight on the same side however the head tilts.
    light.toward = rig::Rotate(p.light.toward, -rotation);
    const float r = kHeadRadius;
    // Neck first, from the shoulders up into the head.
    cairo_new_path(p.cr);
    // The neck belongs to the head's frame and tilts with it. Painting it first lets the face
    // cover its upper end.
    rig::AppendCapsule(p.cr, {-2, r * 0.4f}, {-4, r * 1.55f}, 5.5f, 6.0f);
    rig::PaintPart(p.cr, p.skin, {}, light);
    // Face in profile: brow, nose, lips and chin.
    cairo_new_path(p.cr);
    // The outline goes from the back of the skull over the brow and down the profile. The nose
    // reaches furthest at 1.18 radii, about 19.5 pixels from the centre.
    rig::AppendSmoothPath(p.cr,
                          {{-r * 0.95f, -r * 0.2f}, {-r * 0.5f, -r * 0.9f}, {r * 0.3f, -r * 0.98f}, {r * 0.88f, -r * 0.45f},
                           {r * 0.95f, -r * 0.05f}, {r * 1.18f, r * 0.22f}, {r * 0.96f, r * 0.36f}, {r * 1.0f, r * 0.52f},
                           {r * 0.9f, r * 0.8f}, {r * 0.45f, r * 1.02f}, {-r * 0.2f, r * 0.85f}, {-r * 0.8f, r * 0.45f}},
                          true);
    rig::PaintPart(p.cr, p.skin, {}, light, [&] {
        // Eye with lashes, brow, lips and a touch of colour on the cheek.
        cairo_save(p.cr);
        cairo_translate(p.cr, r * 0.55f, -r * 0.12f);
        // The squash shapes the path into an ellipse 2.4 by 1.44 pixels in radius. It is undone
        // before the brow and lips, whose strokes it would flatten.
        cairo_scale(p.cr, 1.0, 0.6);
        cairo_arc(p.cr, 0, 0, 2.4, 0, 2 * M_PI);
        cairo_restore(p.cr);
        cairo_set_source_rgb(p.cr, 0.12, 0.08, 0.08);
        cairo_fill(p.cr);
        cairo_set_line_width(p.cr, 1.2);
        cairo_move_to(p.cr, r * 0.3f, -r * 0.38f);
        cairo_curve_to(p.cr, r * 0.5f, -r * 0.48f, r * 0.7f, -r * 0.44f, r * 0.82f, -r * 0.36f);
        rig::SetColour(p.cr, p.hair.deep, 0.9f);
        cairo_stroke(p.cr);
        cairo_move_to(p.cr, r * 0.78f, r * 0.46f);
        cairo_line_to(p.cr, r * 1.0f, r * 0.46f);
        cairo_set_source_rgba(p.cr, 0.62, 0.2, 0.2, 0.9);
        cairo_stroke(p.cr);
        cairo_arc(p.cr, r * 0.35f, r * 0.3f, 3.5, 0, 2 * M_PI);
        cairo_set_source_rgba(p.cr, 0.9, 0.4, 0.35, 0.25);
        cairo_fill(p.cr);
    });
    // Hair over the crown, down to the nape, with a fringe at the brow.
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr,
                          {{r * 0.7f, -r * 0.55f}, {r * 0.3f, -r * 1.12f}, {-r * 0.5f, -r * 1.08f}, {-r * 1.12f, -r * 0.3f},
                           {-r * 0.95f, r * 0.6f}, {-r * 0.45f, r * 0.55f}, {-r * 0.1f, -r * 0.2f}, {r * 0.35f, -r * 0.45f}},
                          true);
    rig::PaintPart(p.cr, p.hair, {}, light);
    // An ear peeking from the hair.
    cairo_new_path(p.cr);
    cairo_arc(p.cr, -r * 0.12f, r * 0.12f, 3.0, 0, 2 * M_PI);
    rig::PaintPart(p.cr, p.skin, {}, light);
    cairo_restore(p.cr);
}

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid for the
// rest of the run. Lengths and shifts are in pixels.
const rig::Proportions& WomanBody() {
    static const rig::Proportions body = [] {
        rig::Proportions b;
        b.spine = 66;
        b.neck = 20;
        b.shoulderDrop = 9;
        b.shoulderBack = 2;
        b.farShoulderShift = {-3, -1};
        b.upperArm = 42;
        b.forearm = 37;
        b.hand = 5;
        b.thigh = 66;
        b.shin = 64;
        b.farHipShift = {-2, -1};
        b.ankleHeight = 10;
        b.toe = 22;
        b.heel = 7;
        return b;
    }();
    return body;
}

// The sole rests two pixels above the feet row: the outline and the finished figure's dark contour fill the gap.
float WomanAnkleY() { return kWomanFeetY - 2 - WomanBody().ankleHeight; }

rig::Pose WomanStanding() {
    Pose p;
    const float legs = WomanBody().thigh + WomanBody().shin;
    // The pelvis sits 1.5 pixels lower than straight legs would put it. From there the near ankle
    // is 8 across and 128.5 down, about 128.7 away, just within the 130 of thigh plus shin, so the
    // knee keeps a slight bend.
    p.pelvis = {kWomanFeetX - 2, WomanAnkleY() - legs + 1.5f};
    p.spine = -88;
    p.head = -84;
    // The near arm is posed by angles, where 90 degrees hangs straight down and slightly more
    // swings it back. The far arm gets a hand position instead, and the solver finds its elbow.
    p.nearUpperArm = 96;
    p.nearForearm = 98;
    p.farHand = {kWomanFeetX - 6, p.pelvis.y + 22};
    p.farElbow = 1;
    p.nearAnkle = {kWomanFeetX + 6, WomanAnkleY()};
    p.farAnkle = {kWomanFeetX - 8, WomanAnkleY()};
    return p;
}

void PaintWoman(cairo_t* cr, int woman, const Pose& pose) {
    const WomanLook& look = kLooks[woman];
    const Joints j = rig::SolvePose(WomanBody(), pose);
    cairo_save(cr);
    const float yawCos = std::cos(pose.yaw * static_cast<float>(M_PI) / 180);
    const bool turned = yawCos < 0;
    if (pose.yaw != 0) {
        // The sign carries the facing and the size is held at 0.72 or more. A yaw of 60 gives 0.5,
        // raised to 0.72; 120 gives -0.72, already mirrored; 180 gives -1. Without the floor she
        // would shrink to a line near 90.
        const float width = std::copysign(std::fmax(std::fabs(yawCos), kMinYawWidth), yawCos);
        // Moving the pelvis to x = 0 before scaling and back afterwards keeps it in place while
        // she turns.
        cairo_translate(cr, pose.pelvis.x, 0);
        cairo_scale(cr, width, 1);
        cairo_translate(cr, -pose.pelvis.x, 0);
    }
    const Paint p{cr,
                  look,
                  rig::LightFor(turned ? -1 : 1),
                  rig::MakeMaterial(look.skin, 0.15f),
                  rig::MakeMaterial(look.hair, 0.35f),
                  rig::MakeMaterial(look.dress, 0.1f),
                  rig::MakeMaterial(look.fur, 0.0f),
                  rig::MakeMaterial(look.leather, 0.3f),
                  rig::MakeMaterial(look.boots, 0.3f)};
    const float fists = pose.aux[kFists];
    // Back to front; turned about, the near and far sides swap.
    const bool nearFirst = turned;
    // The back hair, far arm and far leg go behind. The tunic then covers the tops of both legs,
    // the head with its neck lies over the fur collar, and the nearer arm comes last, in front of
    // the body.
    PaintBackHair(p, j, pose);
    if (nearFirst) PaintArm(p, j.nearShoulder, j.nearElbow, j.nearWrist, fists, true);
    else PaintArm(p, j.farShoulder, j.farElbow, j.farWrist, fists, true);
    PaintLeg(p, j, nearFirst, true);
    PaintLeg(p, j, !nearFirst, false);
    PaintTunic(p, j, pose);
    PaintHead(p, j);
    if (nearFirst) PaintArm(p, j.farShoulder, j.farElbow, j.farWrist, fists, false);
    else PaintArm(p, j.nearShoulder, j.nearElbow, j.nearWrist, fists, false);
    cairo_restore(cr);
}
