// Solving a pose: forward kinematics for the spine, head and the near arm,
// two-bone IK for the far arm and the legs, then the whole-body turn.
#include <cmath>

#include "rig/rig.h"

namespace rig {

// A chain is never solved perfectly straight: a hair of bend keeps the knee
// and elbow on their side when a goal sits right at full reach.
constexpr float kMinReachSlack = 0.02f;

bool SolveTwoBoneIk(Vec2 root, Vec2 goal, float upper, float lower, float bend, Vec2& mid, Vec2& end) {
    const Vec2 toGoal = goal - root;
    float distance = Length(toGoal);
    const float reach = upper + lower - kMinReachSlack;
    const bool reached = distance <= reach;
    distance = Clamp(distance, std::fabs(upper - lower) + kMinReachSlack, reach);
    const float direction = distance > 0 ? AngleOf(toGoal) : 90.0f;
    // Law of cosines: the angle at the root between root->goal and the upper bone.
    const float cosRoot = Clamp((upper * upper + distance * distance - lower * lower) / (2 * upper * distance), -1, 1);
    const float rootAngle = std::acos(cosRoot) * 180.0f / 3.14159265358979f;
    const float side = bend >= 0 ? 1.0f : -1.0f;
    mid = root + Dir(direction + side * rootAngle) * upper;
    end = root + Dir(direction) * distance;
    return reached;
}

// Heel and toe of a foot whose ankle is at `ankle` and whose sole is pitched by
// `pitch` degrees (positive: heel up, toe down).
static void PlaceFoot(const Proportions& body, Vec2 ankle, float pitch, Vec2& heel, Vec2& toe) {
    heel = ankle + Rotate(Vec2{-body.heel, body.ankleHeight}, pitch);
    toe = ankle + Rotate(Vec2{body.toe, body.ankleHeight}, pitch);
}

Joints SolvePose(const Proportions& body, const Pose& pose) {
    Joints j;
    j.pelvis = pose.pelvis;
    j.spineDir = pose.spine;
    j.headDir = pose.head;
    const Vec2 up = Dir(pose.spine);
    const Vec2 forward = Dir(pose.spine + 90);
    const Vec2 down = up * -1.0f;
    // A full breath lifts the neck a little: the chest swells and the shoulders rise.
    constexpr float kBreathLift = 1.5f;
    j.neck = pose.pelvis + up * (body.spine + pose.breath * kBreathLift);
    j.head = j.neck + Dir(pose.head) * body.neck;

    j.nearShoulder = j.neck + down * body.shoulderDrop - forward * body.shoulderBack;
    j.farShoulder = j.nearShoulder + forward * body.farShoulderShift.x + down * body.farShoulderShift.y;
    j.nearElbow = j.nearShoulder + Dir(pose.nearUpperArm) * body.upperArm;
    j.nearWrist = j.nearElbow + Dir(pose.nearForearm) * body.forearm;
    j.grip = j.nearWrist + Dir(pose.nearForearm) * body.hand;
    j.heldDir = pose.held;

    const Vec2 onGrip = j.grip - Dir(pose.held) * pose.gripSpacing;
    // The far hand's goal is the wrist, so aim a hand's length short of the grip.
    const Vec2 handGoal = Lerp(pose.farHand, onGrip, Clamp01(pose.farGrip));
    const Vec2 wristGoal = handGoal - Normalized(handGoal - j.farShoulder) * body.hand;
    j.farArmReached = SolveTwoBoneIk(j.farShoulder, wristGoal, body.upperArm, body.forearm, pose.farElbow,
                                     j.farElbow, j.farWrist);

    j.nearHip = pose.pelvis;
    j.farHip = pose.pelvis + forward * body.farHipShift.x + down * body.farHipShift.y;
    // Knees bend forward: the counter-clockwise side of a leg reaching down.
    constexpr float kKneeBend = -1;
    j.nearLegReached = SolveTwoBoneIk(j.nearHip, pose.nearAnkle, body.thigh, body.shin, kKneeBend, j.nearKnee, j.nearAnkle);
    j.farLegReached = SolveTwoBoneIk(j.farHip, pose.farAnkle, body.thigh, body.shin, kKneeBend, j.farKnee, j.farAnkle);
    PlaceFoot(body, j.nearAnkle, pose.nearFoot, j.nearHeel, j.nearToe);
    PlaceFoot(body, j.farAnkle, pose.farFoot, j.farHeel, j.farToe);
    j.nearFootDir = pose.nearFoot;
    j.farFootDir = pose.farFoot;

    if (pose.turn != 0) {
        const Vec2 c = pose.pelvis;
        Vec2* points[] = {&j.neck, &j.head, &j.nearShoulder, &j.nearElbow, &j.nearWrist, &j.farShoulder,
                          &j.farElbow, &j.farWrist, &j.nearHip, &j.nearKnee, &j.nearAnkle, &j.nearHeel,
                          &j.nearToe, &j.farHip, &j.farKnee, &j.farAnkle, &j.farHeel, &j.farToe, &j.grip};
        for (Vec2* p : points) *p = RotateAbout(*p, c, pose.turn);
        j.spineDir += pose.turn;
        j.headDir += pose.turn;
        j.heldDir += pose.turn;
        j.nearFootDir += pose.turn;
        j.farFootDir += pose.turn;
    }
    return j;
}

}  // namespace rig
