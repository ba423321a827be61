// The survivor's closing actions: the salute, the blade wipe, the walk in
// profile toward the woman.
#include <cmath>

#include "fighters/look.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"

using rig::KeyMotion;
using rig::Pose;
using rig::Vec2;

// Victory salute over 25 cells: the hilt comes up before the face, the blade
// straight up, then the sword is raised high, the head lifted.
Action SaluteAction(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose hilt = With(guard, [&](Pose& p) {
        p.spine = -90;
        p.head = -92;
        p.held = -90;
        p.breath = 1;
        p.farGrip = 0;
        p.farHand = {128, 176};
        AimNearArm(fighter, p, {180, 120});
    });
    const Pose high = With(hilt, [&](Pose& p) {
        p.spine = -93;
        p.head = -100;
        p.held = -80;
        p.aux[kCapeFlutter] = 0.6f;
        AimNearArm(fighter, p, {188, 48});
    });
    return KeyedAction({{0.0f, guard, KeyMotion::Stop}, {0.4f, hilt}, {1.0f, high, KeyMotion::Stop}}, false, 0.72f);
}

// Blade wipe over 12 cells: 0-3 the sword comes down point up before the body
// and the free hand takes the cloth from the belt; 4-9 the cloth runs up the
// blade (the game plays 4..9..4 to and fro); 8-11 it is put away again.
Action BladeWipeAction(int fighter) {
    const Pose guard = GuardPose(fighter);
    constexpr float kGripX = 204, kGripY = 196;
    constexpr float kBladeAngle = -68;
    const Vec2 belt{170, 152};
    auto holding = [&](Pose p) {
        p.held = kBladeAngle;
        p.farGrip = 0;
        AimNearArm(fighter, p, {kGripX, kGripY});
        return p;
    };
    const Pose lower = With(holding(guard), [&](Pose& p) { p.farHand = belt + Vec2{4, 4}; });
    const Pose take = With(lower, [&](Pose& p) {
        p.farHand = belt;
        p.aux[kClothSize] = 0.5f;
    });
    // The cloth on the blade, from just above the guard to near the point.
    auto onBlade = [&](float along) {
        return With(lower, [&](Pose& p) {
            p.farHand = Vec2{kGripX, kGripY} + rig::Dir(kBladeAngle) * (22 + along * 74) + Vec2{2, 2};
            p.aux[kClothSize] = 1;
            p.head = -96 + 8 * along;
        });
    };
    // The cloth is crumpled into the fist on the way back down to the grip:
    // the hand stays in front of the body.
    const Pose stow = With(lower, [&](Pose& p) {
        p.farHand = Vec2{kGripX, kGripY} + rig::Dir(kBladeAngle) * 34 + Vec2{2, 2};
        p.aux[kClothSize] = 0.4f;
    });
    // Key times are cell / 11.
    auto cell = [](float c) { return c / 11.0f; };
    return KeyedAction({{cell(0), guard, KeyMotion::Stop},
                        {cell(1), lower},
                        {cell(2), take},
                        {cell(3), onBlade(0), KeyMotion::Stop},
                        {cell(9), onBlade(1), KeyMotion::Stop},
                        {cell(10), stow},
                        {cell(11), With(guard, [](Pose& p) { p.aux[kClothSize] = 0; }), KeyMotion::Stop}},
                       false, 2.2f);
}

// In profile, walking: the sword hangs from the near hand; the free hand is
// held out (toward the woman) or swings at the side.
Pose ProfileWalkPose(int fighter, float phase, bool handOut) {
    constexpr float kPi = 3.14159265f;
    Pose p = GuardPose(fighter);
    p.spine = -89;
    p.head = -91;
    p = WalkLegs(fighter, p, phase);
    const float swing = std::sin(2 * kPi * phase);
    p.held = 112 - 6 * swing;
    AimNearArm(fighter, p, {150 + 8 * swing, 214});
    p.farGrip = 0;
    p.farHand = handOut ? Vec2{222, 150} : Vec2{132 - 10 * swing, 208};
    return p;
}
