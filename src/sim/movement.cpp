/*
 * Moves the fighters along the arena floor and lets a severed head fly, bounce and settle. Walking
 * advances from the current x, while jumps, rolls and shoves compute the position from moveStartX,
 * moveDistance and the state's elapsed time, so those must be set when the state begins. New
 * fighter positions go through ClampFighterX, which keeps the arena limits and the gap. When an
 * action moves the player, walkTargetX follows, or the fighter would walk back to an old target
 * afterwards.
 */
#include "sim/movement.h"

#include <algorithm>
#include <cmath>

#include "shared/canvas.h"
#include "sim/fighter.h"
#include "sim/move_table.h"

namespace {

constexpr float kWalkCycleLength = 76.0f;   // units per walk cycle
constexpr float kArrivedDistance = 0.01f;   // closer than this to the target counts as there
constexpr float kPaceBase = 0.85f;          // pace swells between 0.7 and 1.0 of the speed
constexpr float kPaceSwing = 0.15f;

constexpr float kJumpDistance = 98.0f;
constexpr float kRollDistance = 112.0f;
constexpr float kJumpLiftFactor = 4.0f * kJumpPeakLift;  // 368 e (1 - e) peaks at 92
constexpr float kJumpMoveStart = 0.33333334f;
constexpr float kJumpMoveEnd = 0.7916667f;
constexpr float kRollMoveStart = 0.12f;
constexpr float kRollMoveEnd = 0.88f;
constexpr float kRollContactDistance = 56.0f;
constexpr float kAirborneLift = 10.0f;      // an opponent this high is rolled under
constexpr float kShoveDistance = 38.0f;
constexpr float kShoveAtWall = 0.1f;        // a shift this small means the opponent stands at the wall

constexpr float kHeadFloorY = 425.0f;
constexpr float kHeadLeftWall = 24.0f;
constexpr float kHeadRightWall = 936.0f;
constexpr float kHeadGravity = 740.0f;
constexpr float kHeadWallBounce = -0.52f;
constexpr float kHeadFloorBounce = -0.35f;
constexpr float kHeadBounceMinSpeed = 55.0f;
constexpr float kHeadRollFriction = 2.8f;
constexpr float kHeadStopSpeed = 1.5f;
constexpr float kHeadDegreesPerUnit = 3.0f;
constexpr float kHeadSettleSpeed = 13.0f;   // slower than this on the floor, it turns upright
constexpr float kHeadUprightRate = 205.0f;  // degrees/s
constexpr float kHeadRestAngle = 0.001f;
constexpr float kFullTurn = 360.0f;

float Smoothstep(float e) { return e * e * (3.0f - 2.0f * e); }

}  // namespace

// The player's limit depends on the CPU's current x and the reverse, so the order in which the two
// move matters. The inner max and min keep the limit inside the arena: with the CPU at 110, the
// player's upper limit is 65, not 56.
float ClampFighterX(const DuelState& g, const Fighter& f, float x) {
    if (IsPlayer(g, f)) {
        const float upper = std::max(g.cpu.x - kMinFighterGap, kFighterMinX);
        if (x > upper) return upper;
        if (x < kFighterMinX) return kFighterMinX;
        return x;
    }
    const float lower = std::min(g.player.x + kMinFighterGap, kFighterMaxX);
    if (x > kFighterMaxX) return kFighterMaxX;
    if (x < lower) return lower;
    return x;
}

void WalkToward(DuelState& g, Fighter& f, float targetX, float speed, float dt) {
    const float target = ClampFighterX(g, f, targetX);
    const float diff = target - f.x;
    if (std::fabs(diff) < kArrivedDistance) {
        if (f.state != Idle) EnterState(f, Idle);
        return;
    }
    if (f.state != Walk) EnterState(f, Walk);
    // The pace swells twice per walk cycle: phase 0 gives full speed, phase 0.25 gives 0.7 of it,
    // and phase 0.5 is full again.
    const float pace = kPaceBase + kPaceSwing * std::cos(4.0f * kPi * f.walkPhase);
    const float step = speed * dt * pace;
    // Limiting the move to the remaining distance keeps the fighter from overshooting and
    // trembling around the target.
    const float move = std::clamp(diff, -step, step);
    f.x = f.x + move;
    // Walking backward runs the cycle in reverse. Adding 1 first keeps the argument of fmod
    // positive: phase 0.1 with a move of -15.2 gives 0.1 + 1 - 0.2 = 0.9 instead of -0.1.
    f.walkPhase = std::fmod(f.walkPhase + 1.0f + move * FacingSign(g, f) / kWalkCycleLength, 1.0f);
}

// A request is dropped, not stored, when the fighter is busy or splattered. A duck gets distance 0
// whatever the direction.
void StartEvasion(DuelState& g, Fighter& f, FighterState state, int direction) {
    if (!IsFree(f) || IsSplattered(f)) return;
    const float duration = state == Jump ? kJumpDuration : state == Roll ? kRollDuration : kDuckDuration;
    f.moveStartX = f.x;
    EnterState(f, state, duration);
    f.rollContact = false;
    const float distance = state == Roll ? kRollDistance : state == Jump ? kJumpDistance : 0.0f;
    f.moveDistance = static_cast<float>(direction) * distance;
    f.movingAway = static_cast<float>(direction) * FacingSign(g, f) < 0.0f;
    if (IsPlayer(g, f)) g.walkTargetX = f.x;
}

void AdvanceJumpOrRoll(DuelState& g, Fighter& f) {
    const bool jump = f.state == Jump;
    const float p = std::clamp(f.stateTime / f.stateDuration, 0.0f, 1.0f);
    const float a = jump ? kJumpMoveStart : kRollMoveStart;
    const float b = jump ? kJumpMoveEnd : kRollMoveEnd;
    // The sideways move fills only part of the action: a jump of 0.84 s travels between 0.28 s and
    // 0.665 s and stands still before and after.
    const float e = std::clamp((p - a) / (b - a), 0.0f, 1.0f);
    const float desired = f.moveStartX + f.moveDistance * Smoothstep(e);
    const float facing = FacingSign(g, f);

    Fighter& opponent = Opponent(g, f);
    // Contact counts only while rolling toward the opponent and during the travelling part. An
    // opponent at a lift of 10 or more, or one in Tumble, is not touched.
    if (!jump && !f.rollContact && f.moveDistance * facing > 0.0f && e > 0.0f && e < 1.0f &&
        (opponent.x - desired) * facing <= kRollContactDistance && opponent.lift < kAirborneLift &&
        opponent.state != Tumble) {
        // Set even if no shove follows, so one roll gets one contact.
        f.rollContact = true;
        // The shift is what the arena leaves of the 38 units: a CPU at 880 is pushed 15 to the
        // limit of 895, and one already at 895 gets 0 and is not shoved.
        const float shift = ClampFighterX(g, opponent, opponent.x + kShoveDistance * facing) - opponent.x;
        if (std::fabs(shift) > kShoveAtWall) {
            EnterState(opponent, Shoved, kShoveDuration);
            opponent.moveStartX = opponent.x;
            opponent.moveDistance = shift;
            if (IsPlayer(g, opponent)) {
                // A shoved player loses the old walk target and any buffered head strike, so
                // neither takes effect once the shove ends.
                g.walkTargetX = opponent.x;
                g.gestures.bufferedHeadStrike = 0.0f;
            }
        }
    }

    // Clamped after the contact test, which needs the desired position: the real one may be held
    // back by the gap. The opponent has not moved yet, as its shove advances separately.
    f.x = ClampFighterX(g, f, desired);
    f.lift = jump ? kJumpLiftFactor * e * (1.0f - e) : 0.0f;
    if (IsPlayer(g, f)) g.walkTargetX = f.x;
}

void AdvanceShove(DuelState& g, Fighter& f) {
    const float p = std::clamp(f.stateTime / f.stateDuration, 0.0f, 1.0f);
    // At p = 1 the full distance is applied before the state ends below, so a long last step does
    // not cut the shove short.
    const float newX = ClampFighterX(g, f, f.moveStartX + f.moveDistance * Smoothstep(p));
    f.walkPhase = std::fmod(f.walkPhase + 1.0f + (newX - f.x) * FacingSign(g, f) / kWalkCycleLength, 1.0f);
    f.x = newX;
    if (IsPlayer(g, f)) g.walkTargetX = f.x;
    if (f.stateTime >= f.stateDuration) EnterState(f, Idle);
}

// A splattered player cannot parry: the hold is ignored and the fighter walks at the slow speed.
// While parrying, the walk target is kept, and walking resumes toward it after release.
void MovePlayer(DuelState& g, float dt) {
    Fighter& player = g.player;
    if (g.gestures.parryHeld && !IsSplattered(player)) {
        if (player.state != Parry) EnterState(player, Parry);
        return;
    }
    const float speed = IsSplattered(player) ? kSplatteredWalkSpeed : kPlayerWalkSpeed;
    WalkToward(g, player, g.walkTargetX, speed, dt);
}

// The order is sideways move, gravity, fall, floor, then turning. A head at rest returns early and
// costs no further work.
void AdvanceSeveredHead(Fighter& f, float dt) {
    if (f.headY >= kHeadFloorY && f.headVelX == 0.0f && f.headVelY == 0.0f &&
        std::fabs(std::fmod(f.headAngle, kFullTurn)) <= kHeadRestAngle)
        return;  // at rest

    f.headX += f.headVelX * dt;
    if (f.headX < kHeadLeftWall || f.headX > kHeadRightWall) {
        f.headVelX = kHeadWallBounce * f.headVelX;
        // Put back onto the wall, so that the next step does not find the head outside and reverse
        // it again.
        f.headX = std::clamp(f.headX, kHeadLeftWall, kHeadRightWall);
    }
    f.headVelY += kHeadGravity * dt;
    f.headY += f.headVelY * dt;
    if (f.headY >= kHeadFloorY) {
        f.headY = kHeadFloorY;
        // Landing at 100 rebounds at 35 upward; at 55 or less the fall ends, so the bounces die
        // out.
        f.headVelY = f.headVelY > kHeadBounceMinSpeed ? kHeadFloorBounce * f.headVelY : 0.0f;
        // The exponential makes the slowdown over a given time independent of the step length; the
        // cut-off below then brings the speed to an exact 0, which the rest test needs.
        f.headVelX = f.headVelX * std::exp(-kHeadRollFriction * dt);
        if (std::fabs(f.headVelX) < kHeadStopSpeed) f.headVelX = 0.0f;
    }
    f.headAngle += dt * f.headVelX * kHeadDegreesPerUnit;
    if (f.headVelY == 0.0f && std::fabs(f.headVelX) < kHeadSettleSpeed) {
        // Back to the nearest upright angle toward 0 (fmod keeps the angle's sign).
        const float r = std::fmod(f.headAngle, kFullTurn);
        const float maxTurn = kHeadUprightRate * dt;
        // The turn is limited to the remaining angle, so it stops exactly on a whole turn: 370
        // goes back to 360, not to 0.
        f.headAngle -= std::clamp(r, -maxTurn, maxTurn);
    }
}
