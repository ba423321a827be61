/*
 * Turns a jointed pose of the attendant into a painted picture, and supplies the body measurements
 * and standing pose the sheets start from. Callers take AttendantStanding by value, change angles
 * and positions, then pass the result to PaintAttendant, which solves it once into joints and
 * paints the parts from back to front over one another. Body lengths come from AttendantBody in
 * both posing and painting, so a hand aimed with them lands where it is painted. Coordinates are
 * cell pixels with y growing downward and the figure facing +x.
 */
#include "world/attendant_figure.h"

#include <algorithm>
#include <cmath>

#include "world/figure_paint.h"

using rig::Joints;
using rig::Pose;
using rig::Vec2;

namespace {

const rig::Rgb kSkin = rig::RgbBytes(214, 168, 138), kSkirt = rig::RgbBytes(86, 74, 70), kApron = rig::RgbBytes(164, 150, 128);
const rig::Rgb kShawl = rig::RgbBytes(92, 56, 60), kScarf = rig::RgbBytes(128, 52, 40), kShoes = rig::RgbBytes(56, 40, 34);
const rig::Rgb kStick = rig::RgbBytes(132, 96, 60), kTwigs = rig::RgbBytes(168, 132, 78), kGreyHair = rig::RgbBytes(190, 184, 178);

// The face, hair and scarf scale with this radius, but the neck's thickness and the scarf's dots
// are fixed in pixels and need adjusting separately.
constexpr float kHeadRadius = 14;
// A half-width: it serves as the capsule radius, so the sleeve is about twice as thick.
constexpr float kArmWidth = 4.6f;
// Counted within kBroomReach, not added to it: the binding sits 118 - 40 = 78 pixels from the
// grip, and longer twigs shorten the bare stick.
constexpr float kTwigLength = 40;

// What each part painter needs. The cairo context is borrowed and stays the caller's to destroy.
struct Paint {
    cairo_t* cr;
    rig::Light light;
};

// Shading for a long part, running across the line from a to b. The half-width should match the
// capsule being painted; parts without a clear axis pass an empty style instead.
rig::PartStyle LimbStyle(Vec2 a, Vec2 b, float halfWidth) {
    rig::PartStyle s;
    s.kind = rig::ShadeKind::Limb;
    s.axisFrom = a;
    s.axisTo = b;
    s.halfWidth = halfWidth;
    s.edge = 0.45f;
    return s;
}

void PaintArm(const Paint& p, Vec2 shoulder, Vec2 elbow, Vec2 wrist, bool far) {
    const rig::Material shawl = rig::MakeMaterial(kShawl, 0.1f), skin = rig::MakeMaterial(kSkin, 0.1f);
    // Sleeves to the wrist, then the hand.
    cairo_new_path(p.cr);
    // Both sleeve halves go into one path and are painted as a single part, with the same width
    // where they meet at the elbow. The shading axis runs straight from shoulder to wrist even
    // when the arm is bent.
    rig::AppendCapsule(p.cr, shoulder, elbow, kArmWidth + 1.5f, kArmWidth + 0.5f);
    rig::AppendCapsule(p.cr, elbow, wrist, kArmWidth + 0.5f, kArmWidth);
    rig::PaintPart(p.cr, far ? ShadeMaterial(shawl) : shawl, LimbStyle(shoulder, wrist, kArmWidth + 1), p.light);
    const Vec2 along = rig::Normalized(wrist - elbow);
    cairo_new_path(p.cr);
    // The hand continues the forearm's direction for 7 pixels, so it has no bend of its own at the
    // wrist.
    rig::AppendCapsule(p.cr, wrist, wrist + along * 7.0f, 3.8f, 3.4f);
    rig::PaintPart(p.cr, far ? ShadeMaterial(skin) : skin, LimbStyle(wrist, wrist + along * 7.0f, 3.8f), p.light);
}

void PaintShoe(const Paint& p, Vec2 heel, Vec2 toe, bool far) {
    // Both directions follow the foot, so a shoe tilts with its heel and toe during a step.
    const Vec2 sole = rig::Normalized(toe - heel), up = rig::Perp(sole) * -1.0f;
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr, {heel, heel + up * 8.0f, rig::Lerp(heel, toe, 0.55f) + up * 9.0f, toe + up * 3.0f, toe}, true);
    const rig::Material shoes = rig::MakeMaterial(kShoes, 0.3f);
    rig::PaintPart(p.cr, far ? ShadeMaterial(shoes) : shoes, {}, p.light);
}

void PaintBroom(const Paint& p, const Joints& j) {
    const Vec2 dir = rig::Dir(j.heldDir);
    // The stick starts 14 pixels behind the hand and runs 6 pixels into the twigs, which are
    // painted over its end.
    const Vec2 top = j.grip - dir * 14.0f, bind = j.grip + dir * (kBroomReach - kTwigLength);
    cairo_new_path(p.cr);
    rig::AppendCapsule(p.cr, top, bind + dir * 6.0f, 2.4f, 2.4f);
    rig::PaintPart(p.cr, rig::MakeMaterial(kStick, 0.3f), LimbStyle(top, bind, 2.4f), p.light);
    // A bundle of twigs bound to the stick, fanning toward the tips.
    const Vec2 side = rig::Perp(dir), tip = bind + dir * kTwigLength;
    cairo_new_path(p.cr);
    cairo_move_to(p.cr, bind.x + side.x * 5, bind.y + side.y * 5);
    cairo_line_to(p.cr, tip.x + side.x * 13, tip.y + side.y * 13);
    cairo_line_to(p.cr, tip.x - side.x * 13, tip.y - side.y * 13);
    cairo_line_to(p.cr, bind.x - side.x * 5, bind.y - side.y * 5);
    cairo_close_path(p.cr);
    const rig::Material twigs = rig::MakeMaterial(kTwigs, 0.1f);
    rig::PaintPart(p.cr, twigs, {}, p.light, [&] {
        rig::SetColour(p.cr, twigs.deep, 0.7f);
        cairo_set_line_width(p.cr, 1.0);
        // Nine strands spread from 4 pixels either side at the binding to 12 at the tips, staying
        // one pixel inside the bundle's outline of 5 and 13.
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(p.cr, bind.x + side.x * i, bind.y + side.y * i);
            cairo_line_to(p.cr, tip.x + side.x * (i * 3.0f), tip.y + side.y * (i * 3.0f));
        }
        cairo_stroke(p.cr);
    });
    // The binding comes last because it hides the place where stick and twigs meet.
    cairo_new_path(p.cr);
    rig::AppendCapsule(p.cr, bind - dir * 2.0f, bind + dir * 5.0f, 6.0f, 6.0f);
    rig::PaintPart(p.cr, rig::MakeMaterial(rig::RgbBytes(90, 64, 44), 0.2f), {}, p.light);
}

// Long skirt from the waist to just above the shoes, wide enough for both legs.
void PaintSkirtAndApron(const Paint& p, const Joints& j, const Pose& pose) {
    const rig::Frame2 f = rig::UprightFrame(j.pelvis, j.spineDir);
    // The skirt must enclose whichever knee or foot reaches furthest, since no legs are painted
    // beneath it. Toes count 6 pixels less, so they may peep out in front.
    const float front = std::max({j.nearKnee.x, j.farKnee.x, j.nearToe.x - 6, j.farToe.x - 6});
    const float back = std::min({j.nearKnee.x, j.farKnee.x, j.nearHeel.x, j.farHeel.x});
    // With y downward, max picks the lower ankle, so lifting one foot does not raise the hem.
    // Standing, the ankles are at 238 and the hem at 233.
    const float hemY = std::max(j.nearAnkle.y, j.farAnkle.y) - 5;
    // A channel value of 1 moves the hem 5 pixels backward and -1 moves it 5 forward; the waist
    // points stay put.
    const float swing = pose.aux[kSkirtSwing] * 5;
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr,
                          {f(12, -14), f(15, 4), {front + 8 - swing, hemY - 2}, {(front + back) / 2, hemY + 2},
                           {back - 8 - swing, hemY - 1}, f(-16, 6), f(-13, -14)},
                          true);
    const rig::Material skirt = rig::MakeMaterial(kSkirt, 0.05f);
    rig::PaintPart(p.cr, skirt, {}, p.light, [&] {
        rig::SetColour(p.cr, skirt.deep, 0.5f);
        cairo_set_line_width(p.cr, 1.4);
        for (float x : {-8.0f, 0.0f, 8.0f}) {
            const Vec2 a = f(x * 0.8f, -4);
            cairo_move_to(p.cr, a.x, a.y);
            cairo_line_to(p.cr, (front + back) / 2 + x * 2.4f - swing, hemY);
        }
        cairo_stroke(p.cr);
    });
    // Apron over the front of the skirt, ending well above the hem.
    const Vec2 apronTop = f(10, -12), apronHem{front - 2 - swing, hemY - 26};
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr, {f(2, -12), apronTop, f(16, 4), apronHem + Vec2{6, 0}, apronHem + Vec2{-16, 4}, f(2, 10)}, true);
    rig::PaintPart(p.cr, rig::MakeMaterial(kApron, 0.05f), {}, p.light);
}

void PaintBodyAndShawl(const Paint& p, const Joints& j) {
    const rig::Frame2 f = rig::UprightFrame(j.pelvis, j.spineDir);
    // Upper points are measured down from the neck through this length, the lower ones up from the
    // pelvis.
    const float spine = Length(j.neck - j.pelvis);
    cairo_new_path(p.cr);
    // A rounded, bent back; the shawl covers the shoulders and the chest.
    rig::AppendSmoothPath(p.cr,
                          {f(-12, -spine + 2), f(4, -spine - 2), f(14, -spine + 18), f(13, -spine + 34), f(12, -10), f(-14, -8),
                           f(-18, -spine * 0.5f)},
                          true);
    const rig::Material shawl = rig::MakeMaterial(kShawl, 0.1f);
    rig::PaintPart(p.cr, shawl, {}, p.light, [&] {
        // Fringe along the shawl's lower edge.
        rig::SetColour(p.cr, shawl.deep, 0.8f);
        cairo_set_line_width(p.cr, 1.0);
        for (int i = 0; i < 8; ++i) {
            // Odd strands start one pixel lower along the body for a ragged edge. Each hangs
            // straight down the picture, however far she bends.
            const Vec2 a = f(-14 + i * 3.8f, -spine + 36 + (i % 2));
            cairo_move_to(p.cr, a.x, a.y);
            cairo_line_to(p.cr, a.x, a.y + 4);
        }
        cairo_stroke(p.cr);
    });
}

void PaintHead(const Paint& p, const Joints& j) {
    cairo_save(p.cr);
    cairo_translate(p.cr, j.head.x, j.head.y);
    // The head is drawn upright around its own centre, and upright is a direction of -90. A
    // headDir of -40 therefore turns it 50 degrees forward.
    const float rotation = j.headDir + 90;
    cairo_rotate(p.cr, rotation * M_PI / 180);
    rig::Light light = p.light;
    // Turning the light back by the same angle keeps it coming from one side of the picture;
    // otherwise the highlights would turn with the head.
    light.toward = rig::Rotate(p.light.toward, -rotation);
    const float r = kHeadRadius;
    const rig::Material skin = rig::MakeMaterial(kSkin, 0.1f);
    cairo_new_path(p.cr);
    // The neck goes first so that the face and scarf cover its upper end.
    rig::AppendCapsule(p.cr, {-2, r * 0.3f}, {-5, r * 1.5f}, 5.0f, 5.5f);
    rig::PaintPart(p.cr, skin, {}, light);
    // An old face: a big nose, a sunken mouth, a pointed chin.
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr,
                          {{-r * 0.95f, -r * 0.1f}, {-r * 0.4f, -r * 0.92f}, {r * 0.45f, -r * 0.9f}, {r * 0.9f, -r * 0.35f},
                           {r * 1.35f, r * 0.22f}, {r * 0.95f, r * 0.38f}, {r * 0.82f, r * 0.55f}, {r * 1.0f, r * 0.85f},
                           {r * 0.4f, r * 1.0f}, {-r * 0.5f, r * 0.7f}},
                          true);
    rig::PaintPart(p.cr, skin, {}, light, [&] {
        cairo_set_line_width(p.cr, 1.0);
        rig::SetColour(p.cr, skin.deep, 0.8f);
        cairo_move_to(p.cr, r * 0.35f, -r * 0.2f);  // the eye, half closed
        cairo_line_to(p.cr, r * 0.65f, -r * 0.16f);
        cairo_move_to(p.cr, r * 0.25f, r * 0.15f);  // wrinkles
        cairo_curve_to(p.cr, r * 0.4f, r * 0.3f, r * 0.5f, r * 0.35f, r * 0.6f, r * 0.5f);
        cairo_move_to(p.cr, r * 0.65f, r * 0.62f);
        cairo_line_to(p.cr, r * 0.88f, r * 0.6f);
        cairo_stroke(p.cr);
    });
    // Wisps of grey hair, then the headscarf knotted under the chin.
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr, {{r * 0.5f, -r * 0.7f}, {r * 0.75f, -r * 0.45f}, {r * 0.55f, -r * 0.35f}}, true);
    rig::PaintPart(p.cr, rig::MakeMaterial(kGreyHair, 0.2f), {}, light);
    cairo_new_path(p.cr);
    rig::AppendSmoothPath(p.cr,
                          {{r * 0.7f, -r * 0.62f}, {r * 0.2f, -r * 1.18f}, {-r * 0.7f, -r * 1.0f}, {-r * 1.2f, -r * 0.1f},
                           {-r * 1.05f, r * 0.75f}, {-r * 1.6f, r * 1.1f}, {-r * 0.7f, r * 0.95f}, {-r * 0.3f, r * 0.3f},
                           {r * 0.2f, -r * 0.45f}},
                          true);
    const rig::Material scarf = rig::MakeMaterial(kScarf, 0.1f);
    rig::PaintPart(p.cr, scarf, {}, light, [&] {
        rig::SetColour(p.cr, rig::RgbBytes(220, 190, 120), 0.6f);  // a printed pattern of small dots
        for (int i = 0; i < 7; ++i) {
            // Integer division fills rows of three: dots 0 to 2, then 3 to 5, and dot 6 alone at
            // the start of the third row.
            cairo_arc(p.cr, -r * 0.6f + (i % 3) * r * 0.4f, -r * 0.6f + (i / 3) * r * 0.45f, 1.1, 0, 2 * M_PI);
            cairo_fill(p.cr);
        }
    });
    // Brings back cell coordinates, which the broom and near arm painted after the head rely on.
    cairo_restore(p.cr);
}

}  // namespace

const rig::Proportions& AttendantBody() {
    // Built on the first call and shared by reference afterwards.
    static const rig::Proportions body = [] {
        rig::Proportions b;
        b.spine = 58;
        b.neck = 17;
        b.shoulderDrop = 8;
        b.shoulderBack = 2;
        b.farShoulderShift = {-3, -1};
        b.upperArm = 36;
        b.forearm = 33;
        b.hand = 6;
        b.thigh = 55;
        b.shin = 53;
        b.farHipShift = {-2, -1};
        b.ankleHeight = 9;
        b.toe = 19;
        b.heel = 6;
        return b;
    }();
    return body;
}

// The sole rests two pixels above the feet row: the outline and contour fill the gap.
float AttendantAnkleY() { return kAttendantFeetY - 2 - AttendantBody().ankleHeight; }

Pose AttendantStanding() {
    Pose p;
    const rig::Proportions& b = AttendantBody();
    // Thigh and shin total 108, so the hips sit 104 above the ankles, at y = 134. The 4 spare
    // pixels keep the knees slightly bent and let the feet stand apart. Other poses offset this
    // height, so changing it moves them too.
    p.pelvis = {kAttendantFeetX - 4, AttendantAnkleY() - (b.thigh + b.shin) + 4};
    p.spine = -68;  // bent with age
    p.head = -40;
    p.nearUpperArm = 80;
    p.nearForearm = 60;
    p.farHand = {kAttendantFeetX + 18, p.pelvis.y + 4};
    p.farElbow = 1;
    p.nearAnkle = {kAttendantFeetX + 7, AttendantAnkleY()};
    p.farAnkle = {kAttendantFeetX - 7, AttendantAnkleY()};
    return p;
}

// The order of calls is the layering: the body covers the far arm, the skirt covers the shoe tops,
// and the near arm comes last so its hand closes over the broomstick. heldBehind only chooses
// which of two places paints the broom, and the thresholds complement each other so it is painted
// once.
void PaintAttendant(cairo_t* cr, const Pose& pose, bool broom) {
    const Joints j = rig::SolvePose(AttendantBody(), pose);
    const Paint p{cr, rig::LightFor(+1)};
    PaintArm(p, j.farShoulder, j.farElbow, j.farWrist, true);
    if (broom && pose.heldBehind >= 0.5f) PaintBroom(p, j);
    PaintShoe(p, j.farHeel, j.farToe, true);
    PaintShoe(p, j.nearHeel, j.nearToe, false);
    PaintSkirtAndApron(p, j, pose);
    PaintBodyAndShawl(p, j);
    PaintHead(p, j);
    if (broom && pose.heldBehind < 0.5f) PaintBroom(p, j);
    PaintArm(p, j.nearShoulder, j.nearElbow, j.nearWrist, false);
}
