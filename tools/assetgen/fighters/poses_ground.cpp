// Actions that leave the standing guard: the collapse, the spinning blow, the
// headless body, the duck, the jump and the roll.
#include <cmath>
#include <utility>

#include "fighters/look.h"
#include "fighters/parts.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"

using rig::KeyMotion;
using rig::Pose;
using rig::PoseKey;
using rig::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// The head mark of a standing fighter, and how far a duck or roll lowers it at
// the middle of the action (52 arena units).
constexpr Vec2 kHeadMark{160, 64};
constexpr float kDuckDrop = 52.0f * 320.0f / 240.0f;
// The floor under a lying body: its back rests this far above the sole line.
constexpr float kLyingPelvisY = 293;

// A lying or falling pose: the whole body turned about the pelvis, with the
// feet and hands set where they land.
Pose Fallen(int fighter, Vec2 pelvis, float turn, Vec2 nearAnkle, Vec2 farAnkle, Vec2 grip, float heldWorld,
            Vec2 farHand) {
    Pose p = GuardPose(fighter);
    p.pelvis = pelvis;
    p.turn = turn;
    p.farGrip = 0;
    PlantAnkles(p, nearAnkle, farAnkle);
    PlaceFarHand(p, farHand);
    p.held = heldWorld - turn;
    AimNearArm(fighter, p, grip);
    return p;
}

}  // namespace

// Collapse, 0.55 s: struck down, the knees give, the body falls back and comes
// to rest on its back. Played backward it is the getting up after a tumble.
Action CollapseAction(int fighter) {
    const float a = AnkleY();
    const Pose guard = GuardPose(fighter);
    const Pose struck = With(guard, [&](Pose& p) {
        p.spine = -100;
        p.head = -108;
        p.pelvis = guard.pelvis + Vec2{-6, 18};  // the plume stays below the crop's top
        p.held = -112;
        p.aux[kBladeShorten] = 0.5f;
        p.farGrip = 0.3f;
        p.farHand = {176, 170};
        AimNearArm(fighter, p, {176, 132});
    });
    Pose sink = Fallen(fighter, guard.pelvis + Vec2{-4, 46}, -24, {192, a}, {122, a}, {166, 160}, -100, {150, 190});
    sink.head = -120 + 24;
    sink.aux[kBladeShorten] = 0.3f;
    Pose fall = Fallen(fighter, {156, 254}, -60, {214, a}, {184, a - 2}, {140, 196}, -60, {140, 214});
    fall.head = -140 + 60;
    Pose land = Fallen(fighter, {170, kLyingPelvisY}, -90, {262, a - 26}, {250, a - 6}, {150, 292}, -12, {124, 290});
    land.head = -175 + 90;
    Pose bounce = land;
    bounce.pelvis.y -= 3;
    bounce.turn = -85;
    Pose rest = Fallen(fighter, {170, kLyingPelvisY}, -90, {266, a - 20}, {254, a - 4}, {156, 300}, 0, {126, 296});
    rest.head = -180 + 90;
    return KeyedAction({{0.0f, struck},
                        {0.28f, sink},
                        {0.55f, fall},
                        {0.76f, land, KeyMotion::Stop},
                        {0.86f, bounce},
                        {1.0f, rest, KeyMotion::Stop}},
                       false, 0.55f);
}

// The spinning blow, 0.785 s: a full turn. Cells 0 to 11 turn the fighter
// about at an even pace (the closing turn uses them): the body dips and leans
// into the turn as it passes face-on, the blade carried round before it. Past
// the back view the blade drops behind the shoulder and sweeps round at neck
// height, landing in cells 18 and 19 at full reach.
Action SpinAction(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose pivot = With(guard, [&](Pose& p) {
        p.yaw = 90;
        p.pelvis = guard.pelvis + Vec2{0, 5};
        p.spine = -94;
        p.head = -96;
        p.held = -96;
        p.aux[kCapeFlutter] = 0.6f;
        // Stepping round: the near foot comes up beside the other.
        p.nearAnkle = guard.farAnkle + Vec2{34, -12};
        p.nearFoot = 24;
        AimNearArm(fighter, p, {184, 130});
    });
    const Pose turned = With(guard, [&](Pose& p) {
        p.yaw = 180;
        p.pelvis = guard.pelvis + Vec2{0, 2};
        p.held = -72;
        p.aux[kCapeFlutter] = 0.8f;
        AimNearArm(fighter, p, {192, 148});
    });
    // The blade is raised upright while the back turns to the viewer, so the
    // figure's mirroring as it passes the back view leaves it where it was;
    // then it drops behind the shoulder and sweeps round at neck height.
    const Pose raise = With(guard, [&](Pose& p) {
        p.yaw = 228;
        p.pelvis = guard.pelvis + Vec2{-2, 4};
        p.spine = -92;
        p.held = -84;
        p.aux[kBladeShorten] = 0.1f;
        p.aux[kCapeFlutter] = 1;
        AimNearArm(fighter, p, {166, 102});
    });
    const Pose upright = With(guard, [&](Pose& p) {
        p.yaw = 270;
        p.pelvis = guard.pelvis + Vec2{-1, 4};
        p.spine = -91;
        p.held = -90;
        p.aux[kBladeShorten] = 0.2f;
        p.aux[kCapeFlutter] = 1;
        AimNearArm(fighter, p, {148, 98});
    });
    const Pose sweep = With(guard, [&](Pose& p) {
        p.yaw = 300;
        p.spine = -86;
        p.held = -188;
        p.aux[kBladeShorten] = 0.1f;
        p.aux[kCapeFlutter] = 1;
        AimNearArm(fighter, p, {138, 104});
    });
    const Pose strike = With(guard, [&](Pose& p) {
        p.yaw = 360;
        p.spine = -80;
        p.head = -86;
        p.pelvis = guard.pelvis + Vec2{8, 4};
        p.nearAnkle.x += 10;
        p.held = -362;
        p.aux[kCapeFlutter] = 1;
        AimNearArm(fighter, p, {208, 104});
    });
    const Pose through = With(strike, [&](Pose& p) {
        p.held = -402;
        p.aux[kBladeShorten] = 0.6f;
        AimNearArm(fighter, p, {196, 100});
    });
    const Pose back = With(guard, [&](Pose& p) {
        p.yaw = 360;
        p.held -= 360;
    });
    return KeyedAction({{0.0f, guard, KeyMotion::Stop},
                        {0.25f, pivot},
                        {0.5f, turned},
                        {0.56f, raise},
                        {0.6f, upright},
                        {0.645f, sweep},
                        {0.705f, strike},
                        {0.8f, through},
                        {1.0f, back, KeyMotion::Stop}},
                       false, 0.785f);
}

// The headless body, 1.05 s: it stands a moment, the knees give, it sinks to
// its knees and slumps forward; the neck stump ends where the neck blood
// starts (player: design point (195, 260); CPU: (120, 269), mirrored here).
Action HeadlessAction(int fighter) {
    const float a = AnkleY();
    const bool cpu = fighter == kCpuFighter;
    const Vec2 stump = cpu ? Vec2{kDesignSize - 120, 269} : Vec2{195, 260};
    const Pose guard = GuardPose(fighter);
    const Pose shock = With(guard, [&](Pose& p) {
        p.spine = -95;
        p.held = -58;
        p.aux[kBladeShorten] = 0.15f;
        p.farGrip = 0.2f;
        p.farHand = {170, 120};
        AimNearArm(fighter, p, {186, 118});
    });
    const Pose buckle = With(guard, [&](Pose& p) {
        p.pelvis = guard.pelvis + Vec2{-8, 40};
        p.spine = -80;
        p.held = -20;
        p.aux[kBladeShorten] = 0.12f;
        p.farGrip = 0;
        p.farHand = {176, 196};
        AimNearArm(fighter, p, {192, 190});
    });
    // Down on the knees, the trunk still half upright.
    const Pose kneel = With(guard, [&](Pose& p) {
        p.pelvis = {118, 236};
        p.spine = -40;
        const float lift = cpu ? 6.0f : 2.0f;  // the smelter's knees are bulkier
        p.nearAnkle = {74, a - lift};
        p.farAnkle = {66, a - lift - 1};
        p.nearFoot = 150;
        p.farFoot = 150;
        p.held = 10;
        p.aux[kBladeShorten] = 0.12f;
        p.farGrip = 0;
        p.farHand = {178, 262};
        AimNearArm(fighter, p, {190, 270});
    });
    // Fallen forward onto the hands, the trunk sloping down to the stump,
    // which ends exactly on its point.
    Pose slump = kneel;
    constexpr float kSlumpSpine = 24;
    slump.spine = kSlumpSpine;
    slump.pelvis = stump - rig::Dir(kSlumpSpine) * (LookOf(fighter).body.spine + 8);
    slump.held = -2;
    slump.farHand = {180, a + 1};
    // The sword rests on its cross-guard.
    AimNearArm(fighter, slump, {178, a - 6});
    Action act = KeyedAction({{0.0f, guard},
                              {0.12f, shock},
                              {0.4f, buckle},
                              {0.66f, kneel},
                              {0.95f, slump, KeyMotion::Stop}},
                             false, 1.05f);
    act.options.head = false;
    return act;
}

// Duck, 0.69 s: down and up again; the face follows the game's head mark,
// which sinks by 52 arena units in the middle of the duck.
Action DuckAction(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose down = With(guard, [&](Pose& p) {
        p.spine = -66;
        p.head = -76;
        p.nearAnkle.x += 8;
        p.farAnkle.x -= 8;
        p.held = -4;
        p.aux[kCapeFlutter] = 0.5f;
    });
    const std::vector<PoseKey> keys = {{0.0f, guard, KeyMotion::Stop}, {0.5f, down, KeyMotion::Stop}, {1.0f, guard, KeyMotion::Stop}};
    Action act;
    act.seconds = 0.69f;
    act.at = [fighter, keys](float t) {
        Pose p = rig::SamplePoses(keys, t);
        const float drop = kDuckDrop * std::sin(kPi * rig::Clamp01(t));
        PlaceFace(fighter, p, kHeadMark + Vec2{0, drop});
        // The sword is held across above the head, then back to guard.
        const float k = std::sin(kPi * rig::Clamp01(t));
        AimNearArm(fighter, p, rig::Lerp(Vec2{196, 142}, Vec2{196, 118 + drop * 0.6f}, k));
        return p;
    };
    return act;
}

// Jump, 0.84 s: crouch, spring (the game lifts the fighter from a third of the
// way until 19/24), legs drawn up in the air, land and straighten.
Action JumpAction(int fighter) {
    const float a = AnkleY();
    const Pose guard = GuardPose(fighter);
    const Pose crouch = With(guard, [&](Pose& p) {
        p.pelvis = guard.pelvis + Vec2{4, 34};
        p.spine = -74;
        p.held = -30;
        AimNearArm(fighter, p, {190, 186});
    });
    const Pose spring = With(guard, [&](Pose& p) {
        p.pelvis = guard.pelvis + Vec2{0, -4};
        p.spine = -86;
        p.nearFoot = 40;
        p.farFoot = 46;
        p.nearAnkle = AnkleForToe(fighter, {178, a + 13.2f}, p.nearFoot);
        p.farAnkle = AnkleForToe(fighter, {150, a + 13.2f}, p.farFoot);
        p.held = -80;
        AimNearArm(fighter, p, {186, 118});
    });
    const Pose tuck = With(guard, [&](Pose& p) {
        p.spine = -80;
        p.nearAnkle = {150, 226};
        p.farAnkle = {126, 222};
        p.nearFoot = 34;
        p.farFoot = 40;
        p.held = -50;
        p.aux[kCapeFlutter] = 1;
        AimNearArm(fighter, p, {190, 120});
    });
    const Pose reach = With(guard, [&](Pose& p) {
        p.nearAnkle = {168, a - 8};
        p.farAnkle = {112, a - 4};
        p.nearFoot = 16;
        p.farFoot = 20;
        p.held = -60;
        p.aux[kCapeFlutter] = 0.8f;
        AimNearArm(fighter, p, {194, 134});
    });
    const Pose land = With(crouch, [&](Pose& p) { p.pelvis = guard.pelvis + Vec2{2, 26}; });
    Action act = KeyedAction({{0.0f, guard, KeyMotion::Stop},
                              {0.24f, crouch, KeyMotion::Stop},
                              {0.34f, spring},
                              {0.55f, tuck},
                              {0.76f, reach},
                              {0.85f, land, KeyMotion::Stop},
                              {1.0f, guard, KeyMotion::Stop}},
                             false, 0.84f);
    act.airFrom = 1.0f / 3.0f;
    act.airTo = 19.0f / 24.0f;
    return act;
}

// Roll, 0.68 s: a full tumble forward over the ground. The body sinks
// steadily into a crouch and tucks into a ball that turns once about its
// centre, resting on the floor, then rises the same way. The sword is held
// close along the thighs, its blade out past the knees, and shows in every
// cell.
Action RollAction(int fighter) {
    const Pose guard = GuardPose(fighter);
    const Pose crouch = With(guard, [&](Pose& p) {
        p.pelvis = guard.pelvis + Vec2{8, 52};
        p.spine = -48;
        p.head = -30;
        p.held = 14;
        p.aux[kBladeShorten] = 0.15f;
        p.farGrip = 1;
        AimNearArm(fighter, p, {186, 214});
    });
    // The ball: knees to chest, head tucked, the blade along the thighs.
    const Pose ball = With(guard, [&](Pose& p) {
        p.pelvis = {150, 240};
        p.spine = -38;
        p.head = -4;
        p.nearAnkle = {150, 254};
        p.farAnkle = {142, 252};
        p.nearFoot = 40;
        p.farFoot = 40;
        p.held = -8;
        p.aux[kBladeShorten] = 0.3f;
        p.farGrip = 1;
        AimNearArm(fighter, p, {168, 230});
    });
    const rig::Proportions& body = LookOf(fighter).body;
    const rig::Joints j = rig::SolvePose(body, ball);
    const Vec2 centre = (j.pelvis + j.neck + j.nearKnee + j.farKnee) * 0.25f;
    // The ball rests on the floor: its radius reaches the farthest joint plus
    // the armour around it.
    constexpr float kArmourAroundJoints = 16;
    float radius = 0;
    for (Vec2 p : {j.pelvis, j.neck, j.head, j.nearKnee, j.farKnee, j.nearToe, j.nearHeel, j.nearElbow})
        radius = std::fmax(radius, rig::Length(p - centre));
    const Vec2 rolling{kDesignCentreX, kSoleY - radius - kArmourAroundJoints};
    const Vec2 ballPelvis = rolling + (ball.pelvis - centre);
    // Down (and up) at an even pace: guard to crouch to ball over five cells,
    // with no cell left behind at either end.
    constexpr float kTuckEnd = 0.2f, kRollEnd = 0.8f;
    auto tuck = [=](float s) {  // s: 0 standing .. 1 in the ball
        const float e = s * (0.6f + 0.4f * s);  // leaves gently, arrives at speed
        Pose p = e < 0.5f ? rig::MixPoses(guard, crouch, e * 2) : rig::MixPoses(crouch, ball, e * 2 - 1);
        if (e >= 0.5f) MoveBody(p, rig::Lerp(crouch.pelvis, ballPelvis, e * 2 - 1));
        return p;
    };
    Action act;
    act.seconds = 0.68f;
    act.at = [=](float t) {
        if (t < kTuckEnd) return tuck(t / kTuckEnd);
        if (t > kRollEnd) return tuck((1 - t) / (1 - kRollEnd));
        const float s = (t - kTuckEnd) / (kRollEnd - kTuckEnd);
        const float turn = 360 * rig::SmoothStep(s);
        Pose p = ball;
        p.turn = turn;
        MoveBody(p, rolling + rig::Rotate(ball.pelvis - centre, turn));
        // Whatever part is lowest rests on the floor, the sword's tip too.
        const rig::Joints r = rig::SolvePose(body, p);
        const Vec2 tip = SwordTip(r.grip, r.heldDir, p.aux[kBladeShorten]);
        const std::pair<Vec2, float> points[] = {{r.head, 26}, {r.neck, 16}, {r.pelvis, 20}, {r.nearKnee, 11},
                                                 {r.farKnee, 11}, {r.nearToe, 4}, {r.nearHeel, 4}, {r.nearElbow, 9},
                                                 {r.farElbow, 9}, {tip, 4}, {r.grip, 8}};
        float lowest = -1e9f;
        for (const auto& [at, armour] : points) lowest = std::fmax(lowest, at.y + armour);
        MoveBody(p, p.pelvis + Vec2{0, kSoleY - lowest});
        return p;
    };
    return act;
}
