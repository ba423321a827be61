/*
 * Decides in each step whether the two swings strike and turns a strike into its consequences.
 * HitTest filters a swing by attack state, frame, reach and the defender's immunity and returns
 * the attack type, or 0; ApplyHit takes that type and changes health, carafe, cheer, caption and
 * the defender's state. ResolveHits ties them together and gathers sound requests in one
 * StepSounds, so two blows in the same step share a single impact sound. The hitLanded and
 * swingSounded flags on the attacker carry over between steps and keep a swing from striking or
 * sounding twice.
 */
#include "sim/hits.h"

#include <algorithm>

#include "sim/cues.h"
#include "sim/fighter.h"
#include "sim/move_table.h"

namespace {

// Immune windows of the defender, on its progress through the state.
constexpr float kJumpImmuneLift = 3.0f;
// Fractions of the state's duration, not seconds: a roll of 0.68 s is immune from about 0.16 s to
// 0.51 s.
constexpr float kRollImmuneFrom = 0.23f;
constexpr float kRollImmuneTo = 0.75f;
constexpr float kDuckImmuneFrom = 0.34f;
constexpr float kDuckImmuneTo = 0.78f;
constexpr float kMinProgressDuration = 0.01f;

// Height codes of the struck spot, for the splash.
constexpr float kHeadHeightCode = 67.0f;
constexpr float kBodyHeightCode = 129.0f;
constexpr float kLegHeightCode = 211.0f;
constexpr float kSpinHeightCodeOnCpu = 83.0f;
constexpr float kSpinHeightCodeOnPlayer = 89.0f;
constexpr float kSplashBaseY = 208.0f;
constexpr float kSplashHeightScale = 0.75f;
constexpr float kSplashOffsetOnPlayer = -5.25f;
constexpr float kSplashOffsetOnCpu = 3.75f;

// Launch of a head struck off by a spin strike.
constexpr float kCpuHeadLaunchY = 253.75f;
constexpr float kPlayerHeadLaunchY = 258.25f;
constexpr float kHeadLaunchSpeedX = 196.0f;   // away from the winner
constexpr float kHeadLaunchSpeedY = -153.0f;  // upward

constexpr int32_t kBodyDamage = 18;
constexpr int32_t kLegDamage = 14;
constexpr int32_t kCarafeCapacity = 100;
constexpr int32_t kCheerForHit = 16;
constexpr int32_t kCheerForKill = 40;
constexpr int32_t kCheerForParry = 5;
constexpr int32_t kCheerCallsWoman = 40;  // the cheering woman comes at once from here
constexpr float kWomanCalledTimer = 1.0f;

float HeightCode(int32_t type, bool onPlayer) {
    switch (type) {
        case HeadStrike: return kHeadHeightCode;
        case BodyStrike: return kBodyHeightCode;
        case LegStrike: return kLegHeightCode;
        default: return onPlayer ? kSpinHeightCodeOnPlayer : kSpinHeightCodeOnCpu;
    }
}

// A jump is judged by its height and a roll or duck by elapsed time, so changing a duration also
// moves the immune window in seconds. A jump that is still at or below 3 units can be struck.
bool DefenderImmune(const Fighter& defender, int32_t attack) {
    switch (defender.state) {
        case Tumble: return true;
        case Jump: return defender.lift > kJumpImmuneLift;
        default: break;
    }
    const float p = defender.stateTime / std::max(defender.stateDuration, kMinProgressDuration);
    if (defender.state == Roll) return p >= kRollImmuneFrom && p <= kRollImmuneTo;
    // A leg strike reaches a ducking fighter at any moment of the duck.
    if (defender.state == Duck) return attack != LegStrike && p >= kDuckImmuneFrom && p <= kDuckImmuneTo;
    return false;
}

}  // namespace

int32_t HitTest(DuelState& g, Fighter& attacker, const Fighter& defender, StepSounds& sounds) {
    if (!IsAttack(attacker.state) || attacker.hitLanded) return 0;
    const int32_t frame = ActionFrame(attacker);
    const MoveSpec move = MoveSpecFor(attacker.state);
    // The test is "at or past" the sound frame, because a step may skip the exact frame. It stands
    // before the reach test, so a swing that misses is heard too.
    if (!attacker.swingSounded && frame >= move.swingSoundFrame) {
        sounds.swing = true;
        attacker.swingSounded = true;
    }
    if (frame < move.firstActiveFrame || frame > move.lastActiveFrame) return 0;
    const float d = g.cpu.x - g.player.x;
    // A swing refused here or by immunity is not spent and is tested again in its remaining active
    // frames. The spin strike also has a near limit: at a distance of 80 it misses, since its
    // reach is 85 to 102.
    if (move.minReach > d || d > move.maxReach) return 0;
    if (DefenderImmune(defender, attacker.state)) return 0;
    attacker.hitLanded = true;  // also a parried swing is spent
    return attacker.state;
}

void ApplyHit(DuelState& g, StepSounds& sounds, int32_t type, Fighter& defender) {
    if (type == 0) return;
    const bool onPlayer = IsPlayer(g, defender);
    float heightCode;
    if (defender.state == Parry) {
        if (type != LegStrike) {
            g.caption = kCaptionParried;
            sounds.parry = true;
            g.captionTimer = kCaptionSeconds;
            return;
        }
        // A leg strike goes through the parry and carries on below with normal damage; the other
        // types return above without touching health.
        g.caption = kCaptionGuardBroken;
        heightCode = kLegHeightCode;
    } else {
        g.caption = kCaptionHit;
        heightCode = HeightCode(type, onPlayer);
    }

    HitSplash& splash = g.hitSplash[onPlayer ? kPlayerIndex : kCpuIndex];
    splash.x = defender.x + (onPlayer ? kSplashOffsetOnPlayer : kSplashOffsetOnCpu);
    // A larger height code lies lower on the screen: 67 gives 0.75 * 67 + 208 = 258.25, and 211
    // gives 366.25. Subtracting lift moves the splash up with a jumping defender.
    splash.y = kSplashHeightScale * heightCode + kSplashBaseY - defender.lift;
    splash.age = 0.0f;
    splash.direction = onPlayer ? -1.0f : 1.0f;

    if (type == SpinStrike) {
        defender.beheaded = true;
        defender.headX = defender.x + (onPlayer ? kSplashOffsetOnPlayer : kSplashOffsetOnCpu);
        defender.headY = onPlayer ? kPlayerHeadLaunchY : kCpuHeadLaunchY;
        defender.headVelX = onPlayer ? -kHeadLaunchSpeedX : kHeadLaunchSpeedX;
        defender.headVelY = kHeadLaunchSpeedY;
    }
    defender.slainByHeadStrike = type == HeadStrike;

    const int32_t oldHealth = defender.health;
    int32_t newHealth = 0;
    // A head strike, or a spin strike through the beheaded flag set above, leaves newHealth at 0
    // and kills at any health. Otherwise a body strike takes 100 to 82, and 10 to 0 rather than
    // -8.
    if (!defender.beheaded && type != HeadStrike)
        newHealth = std::max(oldHealth - (type == LegStrike ? kLegDamage : kBodyDamage), 0);
    defender.health = newHealth;

    // The attacker's carafe gains the health really lost, not the nominal damage: a blow of 18 on
    // 10 health adds 10. CheckInvariants relies on this match.
    int32_t& carafe = g.carafe[onPlayer ? kCpuIndex : kPlayerIndex];
    carafe = std::min(carafe + (oldHealth - newHealth), kCarafeCapacity);

    g.cheer = std::min(g.cheer + (newHealth > 0 ? kCheerForHit : kCheerForKill), kCheerMax);
    // A negative timer means she is still waiting. A visit in progress is left alone, so repeated
    // hits do not restart it.
    if (g.cheer >= kCheerCallsWoman && g.cheerTimer < 0.0f) g.cheerTimer = kWomanCalledTimer;

    sounds.impact = true;
    PlayDuelFighterCue(g, newHealth > 0 ? CuePlayerHurt : CuePlayerDeath, defender);
    if (newHealth > 0)
        EnterState(defender, Stagger, kStaggerDuration);
    else
        EnterState(defender, Collapse, kCollapseDuration);
    g.captionTimer = kCaptionSeconds;
}

// Both tests must run before either outcome: ApplyHit puts a struck fighter into Stagger or
// Collapse, which would cancel its own blow of the same step. This way both fighters can be hurt,
// or die, together.
void ResolveHits(DuelState& g) {
    StepSounds sounds;
    const int32_t onCpu = HitTest(g, g.player, g.cpu, sounds);
    const int32_t onPlayer = HitTest(g, g.cpu, g.player, sounds);
    ApplyHit(g, sounds, onCpu, g.cpu);
    ApplyHit(g, sounds, onPlayer, g.player);
    if (sounds.swing) PlayDuelChannel(g, CueSwing);
    if (sounds.parry) {
        PlayDuelChannel(g, CueParry);
        g.cheer = std::min(g.cheer + kCheerForParry, kCheerMax);
    }
    if (sounds.impact) PlayDuelChannel(g, CueHit);
}
