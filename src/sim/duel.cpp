/*
 * Sets up a duel, detects its end and lays out the closing scene as a timetable on resultClock.
 * EndTest tallies the outcome, plans the winner's meeting with the woman and then queues the
 * removal of cleft bodies, whose start depends on that plan. StepResult advances the clock and
 * settles the fighters. The Closing functions store nothing: they add up durations from the plan,
 * each building on the one before, so a changed duration shifts the later moments with it.
 */
#include "sim/duel.h"

#include <algorithm>
#include <cmath>

#include "sim/cues.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/movement.h"
#include "sim/scenery.h"
#include "sim/sim_assert.h"

namespace {

constexpr float kFlyerWaitAtStart = -4.0f;   // the creature's next crossing begins 4 s into a duel
constexpr float kDropTimeBase = 2.0f;        // + 4u s on the crossing clock
constexpr float kDropTimeSpread = 4.0f;
constexpr float kFirstCheerWaitBase = 1.0f;  // the woman first comes 1 + 3u s into a duel
constexpr float kFirstCheerWaitSpread = 3.0f;
constexpr float kHalf = 0.5f;

// The closing choreography.
constexpr float kWinnerNearGap = 147.0f;     // closer than this, the winner turns away from the loser
constexpr float kWinnerStep = 48.0f;
constexpr float kMeetOffset = 38.0f;
constexpr float kMeetMinX = 10.0f;
constexpr float kMeetMaxX = 950.0f;
constexpr float kWinnerWalkSpeed = 110.0f;
constexpr float kWinnerWalkExtra = 0.54f;
constexpr float kWomanWalkSpeed = 195.0f;
constexpr float kWomanWalkExtra = 0.42f;
constexpr float kChoreographyTail = 0.35f;
constexpr float kRemovalStartNoWinner = 1.3f;
constexpr float kClosingNoWinner = 3.2f;
constexpr float kHeadSceneNoWinner = 4.5f;
constexpr float kSecondHeadSceneDelay = 1.1f;

// The cheering woman at the arena edge.
constexpr float kWomanStepIn = 49.0f;

// The attendant who drags a cleft body away.
constexpr float kAttendantEntryRight = 1075.0f;
constexpr float kAttendantEntryLeft = -115.0f;
constexpr float kAttendantPullOffset = 157.0f;
constexpr float kAttendantPullMinX = 53.0f;
constexpr float kAttendantPullMaxX = 907.0f;
constexpr float kAttendantReachOffset = 49.0f;
constexpr float kAttendantExitRight = 1310.0f;
constexpr float kAttendantExitLeft = -350.0f;
constexpr float kAttendantWalkSpeed = 125.0f;
constexpr float kAttendantExitExtra = 0.22f;
// Bodies in these x ranges are fetched from the right: [480, 742) and below 218.
constexpr float kFromRightBandStart = 480.0f;
constexpr float kFromRightBandEnd = 742.0f;
constexpr float kFromRightBelow = 218.0f;

RemovalList EmptyRemovals() { return RemovalList{}; }

void ClearDrop(DuelState& g) {
    g.dropPhase = kDropNone;
    g.dropX = g.dropY = 0.0f;
    g.dropVelX = g.dropVelY = 0.0f;
    g.splatLife = 0.0f;
    g.splatContact = 0;
}

void ResetClosing(DuelState& g) {
    g.closing = ClosingPlan{};
    g.closingWomanOnRight = false;
    g.closingHasWinner = false;
    g.closingBeheading = false;
}

// Plans the winner's turn, step and meeting with the woman.
void PlanClosing(DuelState& g, const Fighter& winner, const Fighter& loser) {
    const bool playerWon = IsPlayer(g, winner);
    ClosingPlan& plan = g.closing;
    g.closingHasWinner = true;
    g.closingBeheading = g.player.beheaded || g.cpu.beheaded;
    g.closingWomanOnRight = g.cheerOnRight;
    plan.womanX = WomanEdgeX(g.cheerOnRight, g.cheerTimer);
    const float gap = std::fabs(loser.x - winner.x);
    plan.winnerNear = gap < kWinnerNearGap;
    if (plan.winnerNear)
        plan.facing = playerWon ? -1 : +1;  // turns away from the loser
    else
        plan.facing = playerWon ? +1 : -1;
    const float facing = static_cast<float>(plan.facing);
    plan.winnerStepX = winner.x + kWinnerStep * facing;
    // At the arena edge the clamp can put the meeting point behind the step: a winner at x = 30
    // facing left steps to -18 but meets at 10. The walk times therefore use absolute distances.
    plan.meetX = std::clamp(plan.winnerStepX + kMeetOffset * facing, kMeetMinX, kMeetMaxX);
    plan.winnerWalkTime = std::fabs(plan.winnerStepX - plan.meetX) / kWinnerWalkSpeed + kWinnerWalkExtra;
    plan.womanWalkTime = std::fabs(plan.meetX - plan.womanX) / kWomanWalkSpeed + kWomanWalkExtra;
}

}  // namespace

void StartDuel(DuelState& g, bool playSound) {
    g.fightClock = 0.0;
    ResetClosing(g);
    g.removals = EmptyRemovals();
    g.cheer = 0;
    g.carafe[kPlayerIndex] = g.carafe[kCpuIndex] = 0;
    g.caption = kCaptionNone;
    // Must come before CueDuelStart is requested below, since the sound queue is played in order
    // and the stop would otherwise silence the new cue.
    StopDuelOneShots(g);
    ResetGestures(g);
    ClearDrop(g);
    g.flyerTimer = kFlyerWaitAtStart;
    g.dropTime = kDropTimeBase + kDropTimeSpread * AmbientUniform(g);
    // A negative timer means she is still waiting; her visit starts at 0. The order of these
    // ambient draws fixes which random number each value gets.
    g.cheerTimer = -(kFirstCheerWaitBase + kFirstCheerWaitSpread * AmbientUniform(g));
    g.cheerOnRight = AmbientUniform(g) > kHalf;
    g.resultClock = 0.0f;
    g.hitSplash[kPlayerIndex] = g.hitSplash[kCpuIndex] = HitSplash{};
    g.walkTargetX = kPlayerStartX;
    g.cpuDecisionTimer = kFirstDecisionDelay;
    g.captionTimer = 0.0f;
    g.phase = Duel;
    g.player = Fighter{};
    g.cpu = Fighter{};
    g.player.x = kPlayerStartX;
    g.cpu.x = kCpuStartX;
    if (playSound) PlayDuelChannel(g, CueDuelStart);
}

// Does nothing while both fighters have health. The phase is not tested, so a call after the duel
// has ended would count it again. A CPU victory raises only duelCount, which makes losses
// duelCount - winCount - drawCount.
void EndTest(DuelState& g) {
    if (g.player.health > 0 && g.cpu.health > 0) return;
    g.duelCount += 1;
    if (g.player.health > 0)
        g.winCount += 1;
    else if (g.cpu.health <= 0)
        g.drawCount += 1;
    g.phase = Result;
    ResetGestures(g);
    ResetClosing(g);
    ClearDrop(g);

    const bool playerAlive = g.player.health > 0;
    const bool cpuAlive = g.cpu.health > 0;
    // True when exactly one fighter survives. After a double death closingHasWinner keeps the
    // false set by ResetClosing, and the timing functions use their no-winner constants.
    if (playerAlive != cpuAlive) {
        const Fighter& winner = playerAlive ? g.player : g.cpu;
        const Fighter& loser = playerAlive ? g.cpu : g.player;
        PlanClosing(g, winner, loser);
    }

    // The list must be emptied before queueing, because EnqueueRemoval starts no earlier than the
    // list's endTime; ChoreographyEnd in turn needs the plan made above.
    g.removals = EmptyRemovals();
    const float removalStart = g.closingHasWinner ? ChoreographyEnd(g) : kRemovalStartNoWinner;
    if (g.player.slainByHeadStrike) EnqueueRemoval(g, kPlayerIndex, g.player.x, removalStart);
    if (g.cpu.slainByHeadStrike) EnqueueRemoval(g, kCpuIndex, g.cpu.x, removalStart);
    SIM_ASSERT(g.winCount + g.drawCount <= g.duelCount, "tally: wins and draws are duels");
}

// Example: a body at 300 lies outside both right-hand ranges, so she enters from the left at -115
// with direction -1, walks to 251 in 366 / 125 = 2.93 s, sweeps, and steps back to 143 to take up
// the ropes.
void EnqueueRemoval(DuelState& g, int who, float bodyX, float startTime) {
    RemovalList& list = g.removals;
    SIM_ASSERT(list.count >= 0 && list.count < 2, "at most one removal per fighter");
    if (list.count < 0 || list.count >= 2) return;
    RemovalEntry& e = list.entries[list.count];
    list.count += 1;
    e.who = who;
    e.bodyX = bodyX;
    e.startTime = std::max(startTime, list.endTime);  // a second removal waits for the first
    const bool fromRight =
        (bodyX >= kFromRightBandStart && bodyX < kFromRightBandEnd) || bodyX < kFromRightBelow;
    e.direction = fromRight ? 1.0f : -1.0f;
    e.entryX = fromRight ? kAttendantEntryRight : kAttendantEntryLeft;
    e.pullX = std::clamp(bodyX + kAttendantPullOffset * e.direction, kAttendantPullMinX, kAttendantPullMaxX);
    e.reachX = bodyX + kAttendantReachOffset * e.direction;
    // Makes the drag length, exitX - pullX, equal to the exit mark minus bodyX, even when pullX
    // was clamped. For the body at 300 that is -650, which carries it to -350.
    e.exitX = e.pullX - bodyX + (fromRight ? kAttendantExitRight : kAttendantExitLeft);
    e.arriveTime = e.startTime + std::fabs(e.entryX - e.reachX) / kAttendantWalkSpeed;
    e.grabEndTime = e.arriveTime + kAttendantGrabSeconds;
    e.pullReadyTime = e.grabEndTime + std::fabs(e.pullX - e.reachX) / kAttendantWalkSpeed;
    e.dragStartTime = e.pullReadyTime + kAttendantSetSeconds;
    e.endTime = e.dragStartTime + std::fabs(e.exitX - e.pullX) / kAttendantDragSpeed + kAttendantExitExtra;
    list.endTime = e.endTime;
}

void StepResult(DuelState& g, float dt) {
    g.resultClock = std::min(g.resultClock + dt, std::max(kResultClockFloorCap, ClosingLength(g) + kResultClockSlack));
    for (Fighter* f : {&g.player, &g.cpu}) {
        // Capping at the duration leaves a dead fighter at the end of its last state, and still
        // lets a living one satisfy the >= test below and return to Idle. Walk and Parry are
        // dropped at once without waiting for a duration.
        f->stateTime = std::min(f->stateTime + dt, f->stateDuration);
        if (f->beheaded) AdvanceSeveredHead(*f, dt);
        if (f->health > 0) {
            if (f->state == Walk || f->state == Parry)
                EnterState(*f, Idle);
            else if (f->state != Idle && f->stateTime >= f->stateDuration)
                EnterState(*f, Idle);
        }
    }
}

float ClosingFallTime(const DuelState& g) { return g.closingBeheading ? kFallTimeBeheading : kFallTime; }

// Example: with meetX = 314 and womanX = 100 she walks right; a winner with facing -1 already
// looks toward her, both comparisons are true and the turn costs nothing. With facing +1
// kWomanTurnTime is added.
float ClosingTurnTime(const ClosingPlan& plan) {
    // No turn when the woman already stands on the side the winner faces.
    const bool womanAhead = (plan.meetX >= plan.womanX) == (plan.facing < 0);
    return womanAhead ? 0.0f : kWomanTurnTime;
}

float ClosingTurnTime(const DuelState& g) { return ClosingTurnTime(g.closing); }

float ClosingApproach(const DuelState& g) {
    return g.closing.womanWalkTime + ClosingTurnTime(g) + g.closing.winnerWalkTime;
}

float ClosingEmbraceStart(const DuelState& g) { return ClosingApproach(g) + ClosingFallTime(g); }
float ClosingEmbraceEnd(const DuelState& g) { return ClosingEmbraceStart(g) + kEmbraceSeconds; }

// The approach time is counted a second time here, for the way back.
float ClosingWalkBackEnd(const DuelState& g) { return ClosingEmbraceEnd(g) + ClosingApproach(g) + kWalkBackExtra; }

float ChoreographyEnd(const DuelState& g) { return ClosingWalkBackEnd(g) + kChoreographyTail; }

float HeadSceneStart(const DuelState& g, int index) {
    float start = g.closingHasWinner ? ChoreographyEnd(g) : kHeadSceneNoWinner;
    // Only when both were beheaded does the CPU's head scene wait for the player's: without a
    // winner they start at 4.5 s and 5.6 s.
    if (index == kCpuIndex && g.player.beheaded) start += kSecondHeadSceneDelay;
    return start;
}

// The latest end among the choreography, the removals and the head scenes. StepResult derives its
// clock limit from this, so a new closing element has to be included here or the clock may stop
// before it finishes.
float ClosingLength(const DuelState& g) {
    const float base = g.closingHasWinner ? ChoreographyEnd(g) : kClosingNoWinner;
    float length = std::max(base, g.removals.endTime);
    if (g.player.beheaded) length = std::max(length, HeadSceneStart(g, kPlayerIndex) + kHeadSceneSeconds);
    if (g.cpu.beheaded) length = std::max(length, HeadSceneStart(g, kCpuIndex) + kHeadSceneSeconds);
    return length;
}

// The factor f rises from 0 to 1 in the first second of a visit and falls back in the last, so t =
// 0.25 puts her 12.25 units in from the edge. A negative t gives the full step, which is where
// PlanClosing places a woman still waiting; past the end of the visit f stays 0.
float WomanEdgeX(bool onRight, float t) {
    float f = 1.0f;
    if (t >= 0.0f) f = std::clamp(std::min(t, kCheerVisitSeconds - t), 0.0f, 1.0f);
    return onRight ? kWomanRightEdgeX - kWomanStepIn * f : kWomanLeftEdgeX + kWomanStepIn * f;
}
