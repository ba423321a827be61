// A fighter, part by part, back to front. The far arm and leg go first (the
// torso covers their tops), then the trunk, the near leg, skirt, head, and the
// sword arm on top. Turned about (yaw past 90 degrees), the sides swap.
#include <cmath>

#include "fighters/figure.h"
#include "fighters/look.h"
#include "fighters/parts.h"
#include "fighters/poses.h"

using rig::Joints;
using rig::Pose;
using rig::Vec2;

// A figure seen face-on is about as wide as its shoulders: while it turns its
// width never falls below this share of its profile width.
constexpr float kMinYawWidth = 0.55f;

float YawWidth(float yaw) {
    const float c = std::cos(yaw * static_cast<float>(M_PI) / 180);
    return std::copysign(kMinYawWidth + (1 - kMinYawWidth) * std::fabs(c), c);
}

Vec2 ApplyYaw(const Pose& pose, Vec2 p) {
    return {pose.pelvis.x + (p.x - pose.pelvis.x) * YawWidth(pose.yaw), p.y};
}
// Where the neck stump of a headless body sits above the base of the neck.
constexpr float kStumpAboveNeck = 8;

static void PaintHeadAt(const PartContext& c, const Joints& j, bool eyeTaken) {
    cairo_save(c.cr);
    cairo_translate(c.cr, j.head.x, j.head.y);
    // A headDir of -90 is the upright head, drawn without rotation.
    const float rotation = j.headDir + 90;
    cairo_rotate(c.cr, rotation * M_PI / 180);
    rig::Light headLight = c.light;
    // PaintHead wants the light in head coordinates, so it is turned back by the head's rotation.
    // Otherwise the highlights would tilt along with the head.
    headLight.toward = rig::Rotate(c.light.toward, -rotation);
    PaintHead(c.cr, c.fighter, eyeTaken, false, headLight);
    cairo_restore(c.cr);
}

static void PaintArm(const PartContext& c, const Joints& j, const Pose& pose, bool nearArm, bool farShade,
                     const FigureOptions& o, bool swordBehindArm) {
    const Vec2 shoulder = nearArm ? j.nearShoulder : j.farShoulder;
    const Vec2 elbow = nearArm ? j.nearElbow : j.farElbow;
    const Vec2 wrist = nearArm ? j.nearWrist : j.farWrist;
    // The hand has no joint of its own: it continues the line of the forearm beyond the wrist.
    const Vec2 hand = wrist + rig::Normalized(wrist - elbow) * c.look.body.hand;
    const int census = nearArm ? kCensusNearArm : kCensusFarArm;
    rig::SetCensusPart(census);
    PaintUpperArm(c, shoulder, elbow, farShade);
    if (nearArm && !farShade) PaintPauldron(c, j);
    PaintForearm(c, elbow, wrist, farShade);
    // Painted between forearm and gauntlet, so the fingers close over the grip.
    if (nearArm && o.sword && swordBehindArm) {
        rig::SetCensusPart(kCensusHilt);
        PaintSword(c, j.grip, j.heldDir, pose.aux[kBladeShorten]);
        // The gauntlet belongs to the arm again, not to the hilt.
        rig::SetCensusPart(census);
    }
    PaintGauntlet(c, wrist, hand, farShade);
    if (!nearArm && pose.aux[kClothSize] > 0) PaintCloth(c, hand, rig::AngleOf(wrist - elbow), pose.aux[kClothSize]);
}

int FacingOf(int fighter, const FigureOptions& options) {
    return options.facing != 0 ? options.facing : LookOf(fighter).facing;
}

void PaintFighter(cairo_t* cr, int fighter, const Pose& pose, const FigureOptions& o) {
    const FighterLook& look = LookOf(fighter);
    const Joints j = rig::SolvePose(look.body, pose);
    const int facing = FacingOf(fighter, o);
    cairo_save(cr);
    if (facing < 0) {
        // Together with the scale this maps x to 2 * kDesignCentreX - x.
        cairo_translate(cr, 2 * kDesignCentreX, 0);
        cairo_scale(cr, -1, 1);
    }
    const float yawCos = std::cos(pose.yaw * static_cast<float>(M_PI) / 180);
    const bool turned = yawCos < 0;
    if (pose.yaw != 0) {
        // Shifting the pelvis to the origin and back keeps it in place while the width changes.
        // Past 90 degrees the width is negative, which also mirrors the figure.
        cairo_translate(cr, pose.pelvis.x, 0);
        cairo_scale(cr, YawWidth(pose.yaw), 1);
        cairo_translate(cr, -pose.pelvis.x, 0);
    }
    // Each mirroring flips the side the light must come from in figure coordinates, and two cancel
    // out: facing -1 and turned gives +1.
    const PartContext c{cr, look, rig::LightFor(facing * (turned ? -1 : 1)), fighter};
    const bool upper = (o.parts & kUpperBodyPart) != 0;
    const bool swordBehind = pose.heldBehind >= 0.5f;

    auto nearLeg = [&](bool shade) {
        if (!(o.parts & kNearLegPart)) return;
        rig::SetCensusPart(kCensusNearLeg);
        PaintLeg(c, j.nearHip, j.nearKnee, j.nearAnkle, j.nearHeel, j.nearToe, j.nearFootDir, shade);
    };
    auto farLeg = [&](bool shade) {
        if (!(o.parts & kFarLegPart)) return;
        rig::SetCensusPart(kCensusFarLeg);
        PaintLeg(c, j.farHip, j.farKnee, j.farAnkle, j.farHeel, j.farToe, j.farFootDir, shade);
    };
    auto headOrStump = [&] {
        if (!upper) return;
        rig::SetCensusPart(kCensusTrunk);
        // Without a head, the neck is painted as a stump instead.
        PaintNeck(c, j, !o.head);
        rig::SetCensusPart(kCensusHead);
        if (o.head) PaintHeadAt(c, j, o.eyeTaken);
    };
    const bool cape = fighter == kCpuFighter && upper && o.cape;
    auto arm = [&](bool nearArm, bool farShade, bool swordBehindArm) {
        if (upper) PaintArm(c, j, pose, nearArm, farShade, o, swordBehindArm);
    };
    auto sword = [&] {
        rig::SetCensusPart(kCensusHilt);
        if (upper && o.sword) PaintSword(c, j.grip, j.heldDir, pose.aux[kBladeShorten]);
    };
    auto trunk = [&] {
        rig::SetCensusPart(kCensusTrunk);
        if (upper) PaintTorso(c, j, pose.breath);
    };
    auto skirt = [&] {
        rig::SetCensusPart(kCensusTrunk);
        if (upper) PaintSkirt(c, j);
    };

    if (!turned) {
        rig::SetCensusPart(kCensusTrunk);
        if (cape) PaintCape(c, j, pose.aux[kCapeFlutter]);
        arm(false, true, false);
        farLeg(true);
        // Either this call or the near arm below paints the sword, never both, because the arm
        // receives !swordBehind.
        if (swordBehind) sword();
        trunk();
        nearLeg(false);
        skirt();
        headOrStump();
        arm(true, false, !swordBehind);
    } else {
        // Seen from the other side: the sword arm and its leg are now behind.
        sword();
        // The sword is already down, so the arm must not paint it again. Near and far still name
        // the pose's joints here; only order and shading swap.
        arm(true, true, false);
        nearLeg(true);
        trunk();
        farLeg(false);
        skirt();
        rig::SetCensusPart(kCensusTrunk);
        if (cape) PaintCape(c, j, pose.aux[kCapeFlutter]);
        headOrStump();
        arm(false, false, false);
    }
    cairo_restore(cr);
}

Vec2 NeckStumpOf(int fighter, const Joints& joints) {
    (void)fighter;
    // Measured along the spine, so the point leans with the body. The turn by yaw is not applied;
    // ApplyYaw does that.
    return joints.neck + rig::Dir(joints.spineDir) * kStumpAboveNeck;
}
