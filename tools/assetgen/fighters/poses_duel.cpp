// The standing actions: guard, walk, the three strikes, parry, recoil. Poses
// are written for the player's fighter facing right; the CPU's uses the same
// with a few changes of its own (its crops are a little different).
#include <cmath>

#include "fighters/look.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"

using rig::KeyMotion;
using rig::Pose;
using rig::PoseKey;
using rig::Vec2;

// The sole's outline and the outer contour reach about 2.3 pixels below the sole.
float AnkleY() { return kSoleY - 13.2f - 2.3f; }

// Where a standing fighter's face is in the design frame: the game's head mark
// (256 arena units, 192 above the floor) and the face splash land on it.
constexpr Vec2 kHeadMark{160, 64};
constexpr float kPi = 3.14159265f;

Action KeyedAction(std::vector<PoseKey> keys, bool loops, float seconds) {
    Action a;
    a.loops = loops;
    a.seconds = seconds;
    a.at = [keys = std::move(keys), loops](float t) { return rig::SamplePoses(keys, t, loops ? 1.0f : 0.0f); };
    return a;
}

Pose GuardPose(int fighter) {
    Pose p;
    p.pelvis = {140, 168};
    p.spine = -87;
    p.head = -89;
    p.farGrip = 1;
    p.held = -62;
    p.nearAnkle = {176, AnkleY()};
    p.farAnkle = {104, AnkleY()};
    if (fighter == kCpuFighter) {
        p.nearAnkle = {174, AnkleY()};
        p.farAnkle = {110, AnkleY()};
        p.held = -70;
    }
    PlaceFace(fighter, p, kHeadMark);
    AimNearArm(fighter, p, {196, 142});
    return p;
}

// Standing guard, breathing: the chest swells, the sword rises a little.
static Action Guard(int fighter) {
    const Pose rest = GuardPose(fighter);
    const Pose in = With(rest, [&](Pose& p) {
        p.breath = 1;
        p.pelvis.y += 1.2f;
        p.spine -= 1.2f;
        p.head -= 1.5f;
        p.held -= 2.5f;
        AimNearArm(fighter, p, {197, 139.5f});
    });
    return KeyedAction({{0.0f, rest, KeyMotion::Stop}, {0.5f, in, KeyMotion::Stop}}, true, 1.6f);
}

// The walk, driven by distance: one cycle is 76 arena units (101.3 design
// pixels) of ground. A foot on the ground slides back at exactly that rate, so
// it stays planted while the game moves the fighter.
Pose WalkLegs(int fighter, Pose p, float phase) {
    constexpr float kCycleGround = 76.0f * 320.0f / 240.0f;
    constexpr float kStance = 0.6f;
    constexpr float kTravel = kStance * kCycleGround;
    constexpr float kStepHeight = 15;
    const float centre = p.pelvis.x + 8;
    auto foot = [&](float q, Vec2& ankle, float& pitch) {
        if (q < kStance) {
            const float s = q / kStance;
            const float x = centre + kTravel / 2 - s * kTravel;
            // Late in the stance the heel rises and the foot rolls over its toe.
            pitch = 28 * rig::SmoothStep((s - 0.72f) / 0.28f);
            ankle = pitch > 0 ? AnkleForToe(fighter, {x + LookOf(fighter).body.toe, AnkleY() + 13.2f}, pitch)
                              : Vec2{x, AnkleY()};
            return;
        }
        const float s = (q - kStance) / (1 - kStance);
        const float x = centre - kTravel / 2 + rig::SmoothStep(s) * kTravel;
        pitch = rig::Lerp(28, -12, rig::SmoothStep(s * 1.15f));
        ankle = {x, AnkleY() - kStepHeight * std::sin(kPi * s) - 4 * (1 - s)};
        // A swinging foot never dips below the floor, whatever its pitch.
        const rig::Proportions& body = LookOf(fighter).body;
        const float heelDrop = rig::Rotate(Vec2{-body.heel, body.ankleHeight}, pitch).y;
        const float toeDrop = rig::Rotate(Vec2{body.toe, body.ankleHeight}, pitch).y;
        ankle.y = std::fmin(ankle.y, AnkleY() + body.ankleHeight - std::fmax(heelDrop, toeDrop));
    };
    foot(std::fmod(phase, 1.0f), p.nearAnkle, p.nearFoot);
    foot(std::fmod(phase + 0.5f, 1.0f), p.farAnkle, p.farFoot);
    // The body is lowest when both feet are down and rises over the planted foot.
    const float bob = std::cos(4 * kPi * (phase - 0.05f));
    p.pelvis.y += 2.5f * bob - 1;
    p.spine += 1.5f * std::sin(4 * kPi * phase);
    p.head += 1.0f * std::sin(4 * kPi * phase + 1);
    p.aux[kCapeFlutter] = 0.35f + 0.15f * std::sin(2 * kPi * phase);
    return p;
}

static Pose WalkAt(int fighter, float phase) {
    Pose p = WalkLegs(fighter, GuardPose(fighter), phase);
    const float bob = std::cos(4 * kPi * (phase - 0.05f));
    p.held += 3 * std::sin(2 * kPi * phase);
    AimNearArm(fighter, p, {197, 143 + 2.5f * bob});
    return p;
}

static Action Walk(int fighter) {
    Action a;
    a.loops = true;
    a.seconds = 0.8f;
    a.at = [fighter](float phase) { return WalkAt(fighter, phase); };
    return a;
}

// Overhead strike, 0.7 s: the blow falls in cells 13 and 14. The sword rises
// behind the head (it must stay below the crop's top, so while it points up it
// is turned toward the viewer), swings over and cuts down in front.
static Action OverheadStrike(int fighter) {
    const Pose guard = GuardPose(fighter);
    const bool cpu = fighter == kCpuFighter;
    const Pose lift = With(guard, [&](Pose& p) {
        p.held = -105;
        p.spine = -90;
        p.aux[kBladeShorten] = 0.7f;
        AimNearArm(fighter, p, {176, 104});
    });
    const Pose windUp = With(guard, [&](Pose& p) {
        p.spine = -97;
        p.head = -94;
        p.pelvis = guard.pelvis + Vec2{-6, 2};
        p.held = -192;
        p.aux[kBladeShorten] = 0.12f;
        p.farAnkle.x -= 4;
        p.aux[kCapeFlutter] = 0.2f;
        AimNearArm(fighter, p, {142, 62});
    });
    // Over the head the blade lies back across the helmet; it rises through
    // upright only once the hands have come forward and down to the chin, so
    // that it stays below the crop's top at the length it keeps.
    const Pose over = With(guard, [&](Pose& p) {
        p.spine = -88;
        p.pelvis = guard.pelvis + Vec2{2, 2};
        p.held = -150;
        p.aux[kBladeShorten] = 0.5f;
        AimNearArm(fighter, p, {160, 70});
    });
    const Pose crest = With(guard, [&](Pose& p) {
        p.spine = -84;
        p.pelvis = guard.pelvis + Vec2{5, 3};
        p.held = -92;
        p.aux[kBladeShorten] = 1;
        p.aux[kCapeFlutter] = 0.5f;
        AimNearArm(fighter, p, {176, 90});
    });
    const Pose forward = With(guard, [&](Pose& p) {
        p.spine = -80;
        p.pelvis = guard.pelvis + Vec2{8, 5};
        p.held = -22;
        p.aux[kBladeShorten] = 0.75f;
        AimNearArm(fighter, p, {186, 70});
    });
    // The blow: arms stretched up and forward, the blade cleaving down at the
    // opponent's head.
    const Pose strike = With(guard, [&](Pose& p) {
        p.spine = -74;
        p.head = -82;
        p.pelvis = guard.pelvis + Vec2{12, 8};
        p.nearAnkle.x += 14;
        p.held = cpu ? 40 : 42;
        p.aux[kCapeFlutter] = 0.8f;
        AimNearArm(fighter, p, {202, 98});
    });
    // The blow bites through cells 13 and 14, then follows through downward.
    const Pose cleave = With(strike, [&](Pose& p) {
        p.spine = -72;
        p.held = cpu ? 50 : 52;
        AimNearArm(fighter, p, {204, 112});
    });
    const Pose follow = With(strike, [&](Pose& p) {
        p.spine = -70;
        p.held = 74;
        AimNearArm(fighter, p, {194, 152});
    });
    const Pose recover = With(guard, [&](Pose& p) {
        p.held = 18;
        AimNearArm(fighter, p, {168, 152});
    });
    return KeyedAction({{0.0f, guard, KeyMotion::Stop},
                        {0.14f, lift},
                        {0.31f, windUp, KeyMotion::Stop},
                        {0.44f, over},
                        {0.472f, crest},
                        {0.5f, forward},
                        {0.55f, strike},
                        {0.605f, cleave},
                        {0.67f, follow, KeyMotion::Stop},
                        {0.8f, recover},
                        {1.0f, guard, KeyMotion::Stop}},
                       false, 0.7f);
}

// Horizontal strike, 0.6 s: the blow sweeps through cells 13 to 15. Wound up
// far behind, the blade cuts across at chest height to full reach.
static Action HorizontalStrike(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose windUp = With(guard, [&](Pose& p) {
        p.spine = -96;
        p.head = -92;
        p.pelvis = guard.pelvis + Vec2{-8, 2};
        p.held = -176;
        p.heldBehind = 1;
        p.aux[kCapeFlutter] = 0.1f;
        AimNearArm(fighter, p, {124, 112});
    });
    const Pose swing = With(guard, [&](Pose& p) {
        p.spine = -86;
        p.pelvis = guard.pelvis + Vec2{2, 3};
        // The blade comes round in front of the chest, turned a little toward
        // the viewer.
        p.held = -128;
        p.aux[kBladeShorten] = 0.5f;
        AimNearArm(fighter, p, {168, 116});
    });
    const Pose strike = With(guard, [&](Pose& p) {
        p.spine = -78;
        p.head = -84;
        p.pelvis = guard.pelvis + Vec2{10, 5};
        p.nearAnkle.x += 10;
        p.held = -2;
        p.aux[kBladeShorten] = 0.06f;
        p.aux[kCapeFlutter] = 0.8f;
        AimNearArm(fighter, p, {198, 120});
    });
    const Pose through = With(strike, [&](Pose& p) {
        p.held = -40;
        p.aux[kBladeShorten] = 0.55f;
        AimNearArm(fighter, p, {192, 116});
    });
    const Pose rise = With(guard, [&](Pose& p) {
        p.spine = -92;
        p.held = -125;
        p.aux[kBladeShorten] = 0.6f;
        AimNearArm(fighter, p, {150, 104});
    });
    return KeyedAction({{0.0f, guard, KeyMotion::Stop},
                        {0.15f, rise},
                        {0.3f, windUp, KeyMotion::Stop},
                        {0.46f, swing},
                        {0.6f, strike},
                        {0.68f, through, KeyMotion::Stop},
                        {1.0f, guard, KeyMotion::Stop}},
                       false, 0.6f);
}

// Low strike, 0.58 s: the blow sweeps the legs in cells 14 to 16, from a crouch.
static Action LowStrike(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose windUp = With(guard, [&](Pose& p) {
        p.spine = -92;
        p.pelvis = guard.pelvis + Vec2{-6, 8};
        p.held = -210;
        p.aux[kCapeFlutter] = 0.1f;
        AimNearArm(fighter, p, {128, 150});
    });
    const Pose swing = With(guard, [&](Pose& p) {
        p.spine = -78;
        p.pelvis = guard.pelvis + Vec2{6, 18};
        // The blade swings down past the near leg, in front of it.
        p.held = -262;
        p.aux[kBladeShorten] = 0.35f;
        p.nearAnkle.x += 10;
        AimNearArm(fighter, p, {166, 186});
    });
    const Pose strike = With(guard, [&](Pose& p) {
        p.spine = -62;
        p.head = -74;
        p.pelvis = guard.pelvis + Vec2{10, 24};
        p.nearAnkle.x += 22;
        p.farAnkle.x -= 6;
        p.held = -338;
        p.aux[kCapeFlutter] = 0.9f;
        AimNearArm(fighter, p, {200, 214});
    });
    const Pose through = With(strike, [&](Pose& p) {
        p.held = -370;
        p.aux[kBladeShorten] = 0.5f;
        AimNearArm(fighter, p, {196, 204});
    });
    return KeyedAction({{0.0f, guard, KeyMotion::Stop},
                        {0.3f, windUp, KeyMotion::Stop},
                        {0.48f, swing},
                        {0.625f, strike},
                        {0.71f, through, KeyMotion::Stop},
                        {1.0f, With(guard, [](Pose& p) { p.held -= 360; }), KeyMotion::Stop}},
                       false, 0.58f);
}

// Parry, looping over 1.05 s: the blade sweeps to and fro before the body.
static Action Parry(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose high = With(guard, [&](Pose& p) {
        p.spine = -90;
        p.held = -110;
        p.pelvis.x -= 3;
        AimNearArm(fighter, p, {184, 130});
    });
    const Pose low = With(guard, [&](Pose& p) {
        p.spine = -84;
        p.held = -38;
        p.pelvis.x += 2;
        p.aux[kCapeFlutter] = 0.4f;
        AimNearArm(fighter, p, {195, 154});
    });
    return KeyedAction({{0.0f, high, KeyMotion::Stop}, {0.5f, low, KeyMotion::Stop}}, true, 1.05f);
}

// Recoil, 0.24 s: struck, the body is thrown back at once (the head snaps
// back, the sword arm flies up and out, the front foot slides back), reels,
// and gathers itself into the guard again. Big enough to read at play size.
static Action Recoil(int fighter) {
    const Pose guard = GuardPose(fighter);
    // The smelter's cape hangs behind him: he is thrown back a little less so
    // that it stays inside his crop.
    const bool cpu = fighter == kCpuFighter;
    const Pose struck = With(guard, [&](Pose& p) {
        p.spine = cpu ? -110 : -114;
        p.head = -128;
        p.pelvis = guard.pelvis + Vec2{cpu ? -8.0f : -12.0f, 7};
        p.held = -150;
        p.aux[kBladeShorten] = 0.2f;
        p.farGrip = 0.2f;
        p.farHand = {120, 150};
        p.nearAnkle.x -= 12;
        p.farAnkle.x -= 4;
        p.aux[kCapeFlutter] = 0.05f;
        AimNearArm(fighter, p, {170, 110});
    });
    const Pose reel = With(guard, [&](Pose& p) {
        p.spine = -106;
        p.head = -104;
        p.pelvis = guard.pelvis + Vec2{-9, 6};
        p.held = -112;
        p.aux[kBladeShorten] = 0.3f;
        p.farGrip = 0.6f;
        p.nearAnkle.x -= 9;
        p.farAnkle.x -= 3;
        p.aux[kCapeFlutter] = 0.5f;
        AimNearArm(fighter, p, {178, 128});
    });
    return KeyedAction({{0.0f, guard},
                        {0.16f, struck, KeyMotion::Stop},
                        {0.5f, reel},
                        {1.0f, guard, KeyMotion::Stop}},
                       false, 0.24f);
}

Action CollapseAction(int fighter);
Action SpinAction(int fighter);
Action HeadlessAction(int fighter);
Action DuckAction(int fighter);
Action JumpAction(int fighter);
Action RollAction(int fighter);

Action SheetAction(int fighter, int sheet) {
    switch (sheet) {
        case 1: return Walk(fighter);
        case 2: return OverheadStrike(fighter);
        case 3: return HorizontalStrike(fighter);
        case 4: return LowStrike(fighter);
        case 5: return Parry(fighter);
        case 6: return Recoil(fighter);
        case 7: return CollapseAction(fighter);
        case 8: return SpinAction(fighter);
        case 9: return HeadlessAction(fighter);
        case 11: return DuckAction(fighter);
        case 12: return JumpAction(fighter);
        case 13: return RollAction(fighter);
        default: return Guard(fighter);
    }
}

// The spin strike's cells end at these milliseconds of its 785 (the move
// table's thresholds); a cell shows the middle of its span.
static const int kSpinThresholdsMs[24] = {47,  91,  133, 173, 210, 245, 276, 305, 332, 357, 381, 404,
                                          427, 449, 471, 493, 515, 537, 567, 599, 635, 677, 728, 785};
constexpr float kSpinSeconds = 0.785f;

float CellProgress(int sheet, int cell) {
    if (sheet == 8) {
        const int from = cell == 0 ? 0 : kSpinThresholdsMs[cell - 1];
        return 0.5f * (from + kSpinThresholdsMs[cell]) / (kSpinSeconds * 1000);
    }
    return (cell + 0.5f) / 24.0f;
}
