/*
 * Tests a duel state against the rules that the simulation must keep, without changing it.
 * CheckInvariants collects a message for each broken rule, so one run can report several at once,
 * while AssertStepInvariants covers a small core through SIM_ASSERT. The limits come from the
 * constants of the modules that move the values, so a changed constant carries over to its check
 * here, but the numbers in the message texts do not follow. Rules that depend on the phase use the
 * interrupted phase during a pause.
 */
#include "sim/invariants.h"

#include <cmath>

#include "sim/cpu.h"
#include "sim/duel.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/hits.h"
#include "sim/movement.h"
#include "sim/scenery.h"
#include "sim/sim_assert.h"
#include "sim/step.h"

namespace {

constexpr float kGapTolerance = 1e-3f;  // the gap may fall short of 54 by float rounding only
constexpr float kLiftTolerance = 1e-3f;
constexpr float kClockTolerance = 1e-3f;
constexpr float kFlashTolerance = 0.01f;  // the flash timer passes its end by less than a step
constexpr int kAllButtons = kButtonLeft | kButtonRight | kButtonMiddle;

// Records a failure and goes on, so later rules are still tested. It holds a reference to the
// caller's list and appends to it, leaving earlier entries in place.
struct Checker {
    std::vector<std::string>& broken;
    void operator()(bool ok, const char* what) {
        if (!ok) broken.emplace_back(what);
    }
    void Finite(double v, const char* what) {
        if (!std::isfinite(v)) broken.emplace_back(std::string("not finite: ") + what);
    }
};

// The phase whose rules hold: a pause keeps the state of the phase it interrupted.
int32_t RulingPhase(const DuelState& g) { return g.phase == Pause ? g.phaseBeforePause : g.phase; }

// Run for both fighters with the same limits; what differs between a running duel and other phases
// is split at the end.
void CheckFighter(const DuelState& g, const Fighter& f, Checker& check) {
    const char* name = IsPlayer(g, f) ? "player" : "cpu";
    const double values[] = {f.x,        f.stateTime, f.stateDuration, f.walkPhase, f.moveStartX,
                             f.moveDistance, f.lift,  f.splatTimer,    f.headX,     f.headY,
                             f.headVelX, f.headVelY,  f.headAngle};
    for (double v : values) check.Finite(v, name);
    check(f.x >= kFighterMinX && f.x <= kFighterMaxX, "fighter inside 65..895");
    check(f.health >= 0 && f.health <= kFullHealth, "health within 0..100");
    check(f.stateTime >= 0.0f && f.stateDuration >= 0.0f, "state times not negative");
    check(f.splatTimer >= 0.0f && f.splatTimer <= kSplatteredSeconds, "splat timer within 0..2");
    // The upper end is excluded because 1 and 0 are the same point of the walk cycle; movement
    // wraps the phase with fmod.
    check(f.walkPhase >= 0.0f && f.walkPhase < 1.0f, "walk phase within [0,1)");
    check(f.lift >= 0.0f && f.lift <= kJumpPeakLift + kLiftTolerance, "lift within 0..92");
    // The comparison with 0 is exact, so whatever takes a fighter out of Jump has to leave lift at
    // 0, not merely near it.
    check(f.lift == 0.0f || f.state == Jump, "only a jump lifts a fighter");
    // Free states have no end time. A duration left over from an earlier action would show up
    // here.
    check(!IsFree(f) || f.stateDuration == 0.0f, "Idle, Walk and Parry have no duration");
    // The state values form two separate runs, so a number between SpinStrike and Duck is rejected
    // as well as one beyond either end.
    const bool known = (f.state >= Idle && f.state <= SpinStrike) || (f.state >= Duck && f.state <= Shoved);
    check(known, "fighter state is a state");
    if (RulingPhase(g) == Duel) {
        // Equality already fails here: an action whose time has reached its duration must have
        // been replaced within the same step.
        check(IsFree(f) || f.stateTime < f.stateDuration || f.health == 0, "a timed action ends when its time is up");
        // A fatal blow and the change away from Duel therefore have to be complete before the
        // state is checked.
        check(f.health > 0, "nobody is dead during a duel");
        check(!f.beheaded, "no head is off during a duel");
    } else {
        // Here the clock may equal the duration, since a dead fighter stays in its last pose. A
        // living one is not bound by this rule.
        check(f.health > 0 || f.stateTime <= f.stateDuration, "a dead fighter's clock stops at its duration");
    }
}

}  // namespace

void CheckInvariants(const DuelState& g, std::vector<std::string>& broken) {
    Checker check{broken};
    check(g.phase == Title || g.phase == Duel || g.phase == Pause || g.phase == Result, "phase is a phase");
    // Tested in every phase, not just during a pause, so the field needs a valid value from the
    // start.
    check(g.phaseBeforePause == Duel || g.phaseBeforePause == Result, "a pause returns to a duel or a result");
    const int32_t phase = RulingPhase(g);
    CheckFighter(g, g.player, check);
    CheckFighter(g, g.cpu, check);
    check(g.cpu.x - g.player.x >= kMinFighterGap - kGapTolerance, "CPU at least 54 right of the player");

    const double values[] = {g.walkTargetX, g.cpuDecisionTimer, g.captionTimer, g.cheerTimer,  g.fightClock,
                             g.ambientClock, g.resultClock,     g.flyerTimer,   g.dropTime,    g.dropX,
                             g.dropY,       g.dropVelX,         g.dropVelY,     g.splatLife,   g.flashTimer,
                             g.flashX,      g.closing.womanX,   g.closing.meetX, g.closing.winnerStepX,
                             g.closing.womanWalkTime, g.closing.winnerWalkTime, g.removals.endTime,
                             g.gestures.motionX, g.gestures.motionY, g.gestures.gestureWindow,
                             g.gestures.sinceMotion, g.gestures.pendingTime, g.gestures.parryTime,
                             g.gestures.bufferedHeadStrike};
    for (double v : values) check.Finite(v, "game state");
    for (const HitSplash& s : g.hitSplash) {
        check.Finite(s.x, "splash");
        check.Finite(s.y, "splash");
        check(s.age >= 0.0f && s.age <= 1.0f, "splash age within 0..1");
    }
    // The loop is bounded by 2 as well as by count, so a broken count cannot lead past the two
    // entries; the count itself is reported after the loop.
    for (int i = 0; i < g.removals.count && i < 2; ++i) {
        const RemovalEntry& e = g.removals.entries[i];
        const double times[] = {e.startTime, e.bodyX, e.exitX, e.entryX, e.pullX, e.arriveTime, e.grabEndTime,
                                e.reachX, e.pullReadyTime, e.dragStartTime, e.endTime};
        for (double v : times) check.Finite(v, "removal");
        // Neighbouring times may be equal, so a stage of a removal may take no time, but no stage
        // may begin before the one ahead of it.
        check(e.startTime <= e.arriveTime && e.arriveTime <= e.grabEndTime && e.grabEndTime <= e.pullReadyTime &&
                  e.pullReadyTime <= e.dragStartTime && e.dragStartTime <= e.endTime,
              "a removal's times follow each other");
    }
    check(g.removals.count >= 0 && g.removals.count <= 2, "at most two removals");

    const float closingLength = ClosingLength(g);
    check.Finite(closingLength, "ClosingLength()");
    check(closingLength >= 0.0f, "ClosingLength() not negative");
    // The cap is the larger of a fixed floor and the closing's length plus slack, so a short
    // closing still lets the clock run up to the floor.
    check(g.resultClock >= 0.0f &&
              g.resultClock <= std::fmax(kResultClockFloorCap, closingLength + kResultClockSlack) + kClockTolerance,
          "result clock within its cap");
    check(phase == Result || g.resultClock == 0.0f, "the result clock runs only after a duel");
    check(g.ambientClock >= 0.0f && g.ambientClock < kAmbientWrap, "ambient clock wrapped into an hour");
    check(g.flashTimer >= -(kFlashWaitBase + kFlashWaitSpread) && g.flashTimer <= kFlashSeconds + kFlashTolerance,
          "flash cycle within its range");
    // The upper bound is strict because StepScenery starts a new wait as soon as the timer reaches
    // the crossing time. Negative values are the wait before the next crossing.
    check(g.flyerTimer < kFlyerCrossingSeconds && g.flyerTimer >= -(kFlyerWaitBase + kFlyerWaitSpread),
          "flyer cycle within its range");
    check(phase != Duel || (g.cheerTimer < kCheerVisitSeconds && g.cheerTimer >= -(kCheerWaitBase + kCheerWaitSpread)),
          "cheering woman's cycle within range");
    check(g.cheer >= 0 && g.cheer <= kCheerMax, "cheer within 0..100");
    // ApplyHit moves lost health into the opponent's carafe: a CPU at 82 means 18 in carafe[0].
    // Code that changes health anywhere else must adjust the carafe too.
    check(g.carafe[0] == kFullHealth - g.cpu.health, "the player's carafe holds the CPU's lost health");
    check(g.carafe[1] == kFullHealth - g.player.health, "the CPU's carafe holds the player's lost health");
    check(g.dropPhase >= kDropNone && g.dropPhase <= kDropSplat, "drop phase 0..2");
    check(g.dropPhase != kDropSplat || (g.splatLife > 0.0f && g.splatLife <= kSplatLifetime), "a splat lives at most 5 s");
    check(phase != Result || g.dropPhase == kDropNone, "no drop after the duel");
    check(g.splatContact >= 0 && g.splatContact <= 3, "splat contact bits");
    // The flag and the timer state the same fact twice, so both have to change together; a timer
    // at exactly 0 means not held.
    check(g.gestures.parryHeld == (g.gestures.parryTime > 0.0f), "parry held exactly while its time lasts");
    // The buttons are the bits 1, 2 and 4, so each value from 0 to 7 is a possible combination.
    check(g.gestures.heldButtons >= 0 && g.gestures.heldButtons <= kAllButtons, "held buttons are buttons");
    check(g.gestures.pendingButton == 0 || g.gestures.pendingButton == kButtonLeft ||
              g.gestures.pendingButton == kButtonRight,
          "pending button is left or right");
    check(g.gestures.echoNext >= 0 && g.gestures.echoNext < kEchoRingSize, "echo ring index");
    const CpuLevel& level = kCpuLevels[g.cpuLevelIndex];
    // The limit is the larger of the first decision's delay and the level's longest reaction.
    // There is no lower limit, though the timer must be finite.
    check(g.cpuDecisionTimer <= std::fmax(kFirstDecisionDelay, level.reactionBase + level.reactionSpread),
          "CPU decision timer within its level's range");
    // The sum may fall short of duelCount, so only an excess counts as broken.
    check(g.winCount >= 0 && g.drawCount >= 0 && g.winCount + g.drawCount <= g.duelCount,
          "tally: wins and draws are duels");
}


// One arena edge per fighter is enough, because the gap rule supplies the other: with the CPU at
// 895 at most, the player cannot be beyond 841, apart from the tolerance.
void AssertStepInvariants(const DuelState& g) {
    SIM_ASSERT(g.player.x >= kFighterMinX && g.cpu.x <= kFighterMaxX, "fighters stay inside the arena");
    SIM_ASSERT(g.cpu.x - g.player.x >= kMinFighterGap - kGapTolerance, "the CPU stands at least 54 right of the player");
    SIM_ASSERT(g.player.health >= 0 && g.player.health <= kFullHealth, "player health within 0..100");
    SIM_ASSERT(g.cpu.health >= 0 && g.cpu.health <= kFullHealth, "CPU health within 0..100");
    SIM_ASSERT(g.gestures.parryHeld == (g.gestures.parryTime > 0.0f), "the parry is held exactly while its time lasts");
    SIM_ASSERT(g.cpuLevelIndex >= 0 && g.cpuLevelIndex < kCpuLevelCount, "CPU level is a menu level");
    (void)g;
}
