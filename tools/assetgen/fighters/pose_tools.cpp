#include "fighters/pose_tools.h"

#include <algorithm>

#include "fighters/figure.h"
#include "fighters/look.h"
#include "fighters/poses.h"

using rig::Vec2;

// `angle` plus whole turns, as close as possible to `near`.
static float NearestTurn(float angle, float near) {
    while (angle - near > 180) angle -= 360;
    while (angle - near < -180) angle += 360;
    return angle;
}

void AimNearArm(int fighter, rig::Pose& pose, Vec2 grip, float bend) {
    const rig::Proportions& body = LookOf(fighter).body;
    // Arm angles are set before the whole-body turn, so aim in the unturned frame.
    rig::Pose upright = pose;
    upright.turn = 0;
    const rig::Joints j = rig::SolvePose(body, upright);
    grip = rig::RotateAbout(grip, pose.pelvis, -pose.turn);
    // The hand reaches a little past the wrist along the forearm: refine twice.
    Vec2 wristGoal = grip - rig::Dir(pose.nearForearm) * body.hand;
    for (int i = 0; i < 3; ++i) {
        Vec2 elbow, wrist;
        rig::SolveTwoBoneIk(j.nearShoulder, wristGoal, body.upperArm, body.forearm, bend, elbow, wrist);
        // Keep each angle on the same turn as before, so poses blend the short way.
        pose.nearUpperArm = NearestTurn(rig::AngleOf(elbow - j.nearShoulder), pose.nearUpperArm);
        pose.nearForearm = NearestTurn(rig::AngleOf(wrist - elbow), pose.nearForearm);
        wristGoal = grip - rig::Dir(pose.nearForearm) * body.hand;
    }
}

Vec2 AnkleForToe(int fighter, Vec2 toeOnFloor, float pitch) {
    const rig::Proportions& body = LookOf(fighter).body;
    return toeOnFloor - rig::Rotate(Vec2{body.toe, body.ankleHeight}, pitch);
}

void PlantAnkles(rig::Pose& pose, Vec2 nearAnkle, Vec2 farAnkle) {
    pose.nearAnkle = rig::RotateAbout(nearAnkle, pose.pelvis, -pose.turn);
    pose.farAnkle = rig::RotateAbout(farAnkle, pose.pelvis, -pose.turn);
}

void PlaceFarHand(rig::Pose& pose, Vec2 hand) { pose.farHand = rig::RotateAbout(hand, pose.pelvis, -pose.turn); }

static Vec2 HeadPoint(int fighter, const rig::Pose& pose, Vec2 inHead) {
    const rig::Joints j = rig::SolvePose(LookOf(fighter).body, pose);
    return j.head + rig::Rotate(inHead, j.headDir + 90);
}

Vec2 FaceOf(int fighter, const rig::Pose& pose) { return HeadPoint(fighter, pose, FaceInHead(fighter)); }
Vec2 EyeOf(int fighter, const rig::Pose& pose) { return HeadPoint(fighter, pose, EyeInHead(fighter)); }

void PlaceFace(int fighter, rig::Pose& pose, Vec2 target) {
    const Vec2 shift = target - FaceOf(fighter, pose);
    pose.pelvis = pose.pelvis + shift;
}

void MoveBody(rig::Pose& pose, Vec2 pelvis) {
    const Vec2 shift = pelvis - pose.pelvis;
    pose.pelvis = pelvis;
    pose.nearAnkle = pose.nearAnkle + shift;
    pose.farAnkle = pose.farAnkle + shift;
    pose.farHand = pose.farHand + shift;
}

void KeepAboveFloor(int fighter, rig::Pose& pose) {
    if (pose.turn != 0) return;  // lying and rolling bodies place themselves
    const rig::Proportions& body = LookOf(fighter).body;
    const float sole = AnkleY() + body.ankleHeight;
    auto lowestOfFoot = [&](float pitch) {
        return std::max(rig::Rotate(Vec2{-body.heel, body.ankleHeight}, pitch).y,
                        rig::Rotate(Vec2{body.toe, body.ankleHeight}, pitch).y);
    };
    pose.nearAnkle.y = std::min(pose.nearAnkle.y, sole - lowestOfFoot(pose.nearFoot));
    pose.farAnkle.y = std::min(pose.farAnkle.y, sole - lowestOfFoot(pose.farFoot));
    // A knee cop reaches this far below its joint.
    const float kneeBelowJoint = 11 * LookOf(fighter).bulk + 2;
    for (int i = 0; i < 4; ++i) {
        const rig::Joints j = rig::SolvePose(body, pose);
        const float over = std::max(j.nearKnee.y, j.farKnee.y) + kneeBelowJoint - sole;
        if (over <= 0) break;
        pose.pelvis.y -= over;
    }
}
