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

// Appends a limb of two bones (a to b to c) as one smooth outline, half widths
// ra, rb, rc at the joints and a slight swell along each bone, so a bent knee
// or elbow shows no seam.
inline void AppendLimb(cairo_t* cr, rig::Vec2 a, rig::Vec2 b, rig::Vec2 c, float ra, float rb, float rc) {
    const rig::Vec2 d1 = rig::Normalized(b - a), d2 = rig::Normalized(c - b);
    const rig::Vec2 n1 = rig::Perp(d1), n2 = rig::Perp(d2);
    rig::Vec2 nb = rig::Normalized(n1 + n2);
    if (rig::Length(nb) == 0) nb = n1;
    const rig::Vec2 m1 = rig::Lerp(a, b, 0.4f), m2 = rig::Lerp(b, c, 0.35f);
    const float s1 = (ra + rb) * 0.55f, s2 = (rb + rc) * 0.56f;
    rig::AppendSmoothPath(cr,
                          {a + n1 * ra, m1 + n1 * s1, b + nb * rb, m2 + n2 * s2, c + n2 * rc, c + d2 * rc,
                           c - n2 * rc, m2 - n2 * s2, b - nb * rb, m1 - n1 * s1, a - n1 * ra, a - d1 * ra},
                          true);
}
