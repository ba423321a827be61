#include "world/women_poses.h"

#include <algorithm>
#include <cmath>

#include "world/woman_figure.h"

using rig::Pose;
using rig::Vec2;

namespace {

// Points the near arm's hand at `target` (cell pixels), elbow bent to `bend`'s side.
void AimNearArm(Pose& p, Vec2 target, float bend) {
    const rig::Proportions& b = WomanBody();
    const Vec2 shoulder = rig::SolvePose(b, p).nearShoulder;
    Vec2 elbow, wrist;
    rig::SolveTwoBoneIk(shoulder, target, b.upperArm, b.forearm + b.hand, bend, elbow, wrist);
    p.nearUpperArm = rig::AngleOf(elbow - shoulder);
    p.nearForearm = rig::AngleOf(wrist - elbow);
}

constexpr float kTwoPi = 6.2831853f;
constexpr float kStance = 0.5f;          // share of the cycle a foot is on the ground
constexpr float kStepLift = 44;          // how high the swinging foot comes up
constexpr float kRunCrouch = 7;          // pelvis lower than standing while running
constexpr float kRunBob = 3.5f;
constexpr float kArmSwing = 42;          // degrees either side of hanging down
constexpr int kStopFrames = 5, kTurnFrames = 6;

// The ankle for a foot whose sole touches the ground at its toe while the heel
// is raised by `pitch` degrees (or rests flat).
float AnkleYForPitch(float pitch) {
    const rig::Proportions& b = WomanBody();
    const Vec2 toe = rig::Rotate(Vec2{b.toe, b.ankleHeight}, pitch);
    const Vec2 heel = rig::Rotate(Vec2{-b.heel, b.ankleHeight}, pitch);
    return WomanAnkleY() - (std::max(toe.y, heel.y) - b.ankleHeight);
}

// One leg of the run: its ankle goal and foot pitch at phase u of its own cycle.
void RunLeg(float u, float pelvisX, float stride, Vec2& ankle, float& pitch) {
    const float half = stride * 0.5f;
    if (u < kStance) {
        const float v = u / kStance;
        pitch = -8 + 48 * v * v;               // heel strike, flat, then the heel comes up to push off
        ankle = {pelvisX + half * 0.92f - stride * v, AnkleYForPitch(pitch)};
    } else {
        const float v = (u - kStance) / (1 - kStance);
        const float ease = v * v * (3 - 2 * v);
        pitch = 40 - 50 * v;                    // toe down leaving the ground, reaching forward to land
        const float lift = kStepLift * std::pow(std::sin(3.14159f * v), 0.8f);
        const float kick = 16 * std::sin(3.14159f * v) * (1 - v);  // the heel swings up behind first
        ankle = {pelvisX - half * 1.08f + stride * ease - kick, AnkleYForPitch(pitch) - lift};
    }
}

Pose RunPoseWithStride(float phase, float stride) {
    Pose p = WomanStanding();
    const float x = kWomanFeetX;
    p.pelvis = {x, p.pelvis.y + kRunCrouch * (stride / kRunCyclePixels) - kRunBob * std::cos(2 * kTwoPi * phase)};
    p.spine = -90 + 12 * (stride / kRunCyclePixels);
    p.head = -86;
    RunLeg(std::fmod(phase, 1.0f), x, stride * 0.5f, p.nearAnkle, p.nearFoot);
    RunLeg(std::fmod(phase + 0.5f, 1.0f), x, stride * 0.5f, p.farAnkle, p.farFoot);
    // Arms swing against the legs, bent at the elbow.
    const float swing = kArmSwing * (stride / kRunCyclePixels) * std::cos(kTwoPi * phase);
    p.nearUpperArm = 90 + swing;
    p.nearForearm = p.nearUpperArm - 80;
    const Vec2 shoulder = rig::SolvePose(WomanBody(), p).farShoulder;
    const float farUpper = 90 - swing;
    p.farHand = shoulder + rig::Dir(farUpper) * WomanBody().upperArm + rig::Dir(farUpper - 80) * (WomanBody().forearm + 4);
    p.farElbow = 1;
    p.aux[kFists] = 0.6f;
    p.aux[kHairSway] = 0.7f + 0.25f * std::sin(2 * kTwoPi * phase);
    p.aux[kSkirtSway] = 0.6f + 0.3f * std::cos(2 * kTwoPi * phase);
    return p;
}

}  // namespace

Pose RunPose(float phase) { return RunPoseWithStride(phase, kRunCyclePixels); }

Pose CheerPose(int column) {
    Pose p = WomanStanding();
    p.yaw = 22;  // turned a little toward the viewer
    p.nearAnkle = {kWomanFeetX + 14, WomanAnkleY()};
    p.farAnkle = {kWomanFeetX - 12, WomanAnkleY()};
    p.pelvis.x = kWomanFeetX + 1;
    switch (column) {
        case 0:  // arms reaching toward the arena
            p.spine = -82;
            p.head = -78;
            AimNearArm(p, {p.pelvis.x + 78, 34}, 1);
            p.farHand = {p.pelvis.x + 64, 40};
            break;
        case 1:  // fists clenched, pumped at shoulder height
            p.pelvis.y += 4;
            p.spine = -86;
            p.head = -84;
            p.nearUpperArm = 58;
            p.nearForearm = -78;
            p.farHand = {p.pelvis.x + 20, p.pelvis.y - 66};
            p.aux[kFists] = 1;
            break;
        case 2:  // arms raised in a V, knees bent in a bounce
            p.pelvis.y += 14;
            p.spine = -90;
            p.head = -96;
            AimNearArm(p, {p.pelvis.x + 44, 12}, -1);
            p.farHand = {p.pelvis.x - 34, 12};
            p.aux[kHairSway] = -0.3f;
            break;
        default:  // hands clasped overhead
            p.pelvis.y += 14;
            p.spine = -92;
            p.head = -90;
            AimNearArm(p, {p.pelvis.x + 6, 8}, -1);
            p.farHand = {p.pelvis.x + 2, 10};
            p.aux[kFists] = 1;
            break;
    }
    p.farElbow = -1;
    return p;
}

Pose StopAndTurnPose(int frame) {
    if (frame <= kStopFrames) {
        // Running on one planted foot while the body comes upright and still.
        const float k = static_cast<float>(frame) / kStopFrames;
        const Pose run = RunPoseWithStride(0.06f + 0.36f * k, kRunCyclePixels * (1 - 0.7f * k));
        Pose stand = WomanStanding();
        return rig::MixPoses(run, stand, k * k * (3 - 2 * k));
    }
    Pose p = WomanStanding();
    const int step = frame - kStopFrames;
    p.yaw = 180.0f * std::min(step, kTurnFrames - 1) / (kTurnFrames - 1);
    p.nearUpperArm = 80 + 10 * std::sin(3.14159f * step / kTurnFrames);
    p.farHand = {kWomanFeetX - 16, p.pelvis.y + 18};
    if (frame == kStopFrames + kTurnFrames) {
        // Turned about: leaning into the first stride the other way.
        p = rig::MixPoses(p, RunPoseWithStride(0.06f, kRunCyclePixels), 0.45f);
        p.yaw = 180;
    }
    return p;
}
