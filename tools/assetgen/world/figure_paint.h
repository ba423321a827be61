// Small helpers for the world's figures painted with the figure rig.
#pragma once

#include <cmath>

#include "rig/rig.h"

// The same material one step into shadow: for far limbs and far wings.
inline rig::Material ShadeMaterial(const rig::Material& m) {
    rig::Material s = m;
    s.base = rig::MixRgb(m.base, m.shade, 0.55f);
    s.lit = rig::MixRgb(m.lit, m.base, 0.6f);
    s.shine = rig::MixRgb(m.shine, m.lit, 0.7f);
    return s;
}

// Turns the near arm so its grip (the hand's centre) lands on `target`, the
// elbow bent to `bend`'s side (see rig::SolveTwoBoneIk). False when out of reach.
inline bool AimNearHand(const rig::Proportions& body, rig::Pose& pose, rig::Vec2 target, float bend) {
    const rig::Vec2 shoulder = rig::SolvePose(body, pose).nearShoulder;
    rig::Vec2 elbow, grip;
    const bool reached = rig::SolveTwoBoneIk(shoulder, target, body.upperArm, body.forearm + body.hand, bend, elbow, grip);
    pose.nearUpperArm = rig::AngleOf(elbow - shoulder);
    pose.nearForearm = rig::AngleOf(grip - elbow);
    return reached;
}

// One leg of a walk: the ankle goal and foot pitch at phase u (0..1) of the
// leg's own cycle. `stride` is the ground covered per cycle (negative walks
// backward), `stance` the share of the cycle the foot is down, `lift` how high
// the swinging foot comes up.
inline void WalkLeg(float u, float feetX, float ankleY, float stride, float stance, float lift, rig::Vec2& ankle,
                    float& pitch) {
    const float planted = stride * stance;
    if (u < stance) {
        const float v = u / stance;
        ankle = {feetX + planted * (0.5f - v), ankleY};
        pitch = 0;
    } else {
        const float v = (u - stance) / (1 - stance);
        const float ease = v * v * (3 - 2 * v);
        ankle = {feetX + planted * (ease - 0.5f), ankleY - lift * std::sin(3.14159265f * v)};
        pitch = (stride >= 0 ? 14.0f : -10.0f) * std::sin(3.14159265f * v);
    }
}
