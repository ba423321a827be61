// The closing sequence's pose functions: where the attendant, the dragged
// halves, the woman and the raven are and which cell they show, at the moments
// that matter (starts, ends, hand-overs between stages).
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_state.h"
#include "render/closing.h"
#include "sim/duel.h"

namespace {

// A removal as the end of a duel plans it: body at `bodyX`, setting off at 1.3 s.
RemovalEntry PlannedRemoval(int who, float bodyX) {
    GameState g;
    EnqueueRemoval(g, who, bodyX, 1.3f);
    return g.removals.entries[0];
}

// ---- Drag distance and rope ends ----

TEST(DragOffset, NothingMovesBeforeOrAtTheStartOfThePull) {
    const RemovalEntry e = PlannedRemoval(kPlayerIndex, 300);
    for (float t : {0.0f, e.pullReadyTime, e.dragStartTime}) {
        EXPECT_EQ(DragDistance(e, t), 0.0f) << t;
        EXPECT_EQ(DragOffset(e, t, 0), 0.0f) << t;
        EXPECT_EQ(DragOffset(e, t, 1), 0.0f) << t;
    }
}

TEST(DragOffset, HalvesTrailTheAttendantBySlackInTheDragDirection) {
    for (float bodyX : {300.0f, 200.0f}) {  // dragged left, dragged right
        const RemovalEntry e = PlannedRemoval(kCpuIndex, bodyX);
        const float t = e.dragStartTime + 2.0f;
        const float w = DragDistance(e, t);
        ASSERT_GT(w, 100.0f);
        EXPECT_FLOAT_EQ(DragOffset(e, t, 0), (w - 4.0f) * e.direction);
        EXPECT_FLOAT_EQ(DragOffset(e, t, 1), (w - 8.0f) * e.direction);
    }
}

TEST(DragOffset, PullRisesSmoothlyToEightyTwoUnitsPerSecondAndNeverGoesBack) {
    const RemovalEntry e = PlannedRemoval(kPlayerIndex, 600);
    float previous = 0;
    for (int i = 1; i <= 600; ++i) {
        const float w = DragDistance(e, e.dragStartTime + i * 0.01f);
        ASSERT_GE(w, previous) << i;
        previous = w;
    }
    // Over whole grip periods (35 units) the wobble cancels out.
    const float t0 = e.dragStartTime + 3.0f;
    const float w0 = DragDistance(e, t0);
    const float w1 = DragDistance(e, t0 + 35.0f / 82.0f * 4.0f);
    EXPECT_NEAR(w1 - w0, 140.0f, 0.5f);
}

TEST(DragOffset, TheBodyIsOffTheArenaWhenTheRemovalEnds) {
    for (float bodyX : {300.0f, 200.0f, 800.0f}) {
        const RemovalEntry e = PlannedRemoval(kPlayerIndex, bodyX);
        const float attendantX = e.pullX + DragDistance(e, e.endTime) * e.direction;
        EXPECT_NEAR(attendantX, e.exitX, 5.0f) << bodyX;
        const float halfX = e.bodyX + DragOffset(e, e.endTime, 1);
        EXPECT_TRUE(halfX < -240.0f || halfX > 960.0f + 240.0f) << bodyX << " " << halfX;
    }
}

TEST(RopeEndPoint, LiesOnTheFallenPictureAndRisesAsTheHalfSlides) {
    struct Case {
        int who, half;
        float restX, restY;  // relative to the body's x, arena units
        float lift;
    };
    const Case cases[] = {
        {0, 0, (261 - 320) * 0.75f, (289 - 320) * 0.75f + 448, 5},
        {0, 1, (441 - 320) * 0.75f, (293 - 320) * 0.75f + 448, 2},
        {1, 0, (202 - 320) * 0.75f, (293 - 320) * 0.75f + 448, 5},
        {1, 1, (426 - 320) * 0.75f, (295 - 320) * 0.75f + 448, 2},
    };
    for (const Case& c : cases) {
        const RemovalEntry e = PlannedRemoval(c.who, 300);
        const PointF rest = RopeEndPoint(e, c.half, e.dragStartTime);
        EXPECT_FLOAT_EQ(rest.x, 300 + c.restX) << c.who << c.half;
        EXPECT_FLOAT_EQ(rest.y, c.restY) << c.who << c.half;
        // Far into the drag the end has risen by the whole lift and moved with the half.
        const float t = e.dragStartTime + 3.0f;
        const PointF moving = RopeEndPoint(e, c.half, t);
        EXPECT_NEAR(moving.x, 300 + c.restX + DragOffset(e, t, c.half), 1e-3f);
        EXPECT_FLOAT_EQ(moving.y, c.restY - c.lift);
    }
}

// ---- Falling apart and the dragged halves' cells ----

TEST(FallenFrame, CountsTheThresholdsReached) {
    const struct {
        float t;
        int frame;
    } cases[] = {{0.0f, 0}, {0.054f, 0}, {0.055f, 1}, {0.3f, 5}, {0.819f, 10}, {0.82f, 11}, {40.0f, 11}};
    for (const auto& c : cases) EXPECT_EQ(FallenFrame(c.t), c.frame) << c.t;
}

TEST(DraggedBodyCell, StraightensOverFiftySevenUnitsThenLoopsEveryTenUnits) {
    const struct {
        float dragged;
        int frame;
    } cases[] = {{1.0f, 0}, {7.99f, 0}, {8.0f, 1}, {50.0f, 7}, {56.9f, 7}, {57.0f, 8},
                 {66.9f, 8}, {67.0f, 9}, {96.9f, 11}, {97.0f, 8}, {2000.0f, 8 + (194 % 4)}};
    for (const auto& c : cases) EXPECT_EQ(DraggedBodyCell(kPlayerIndex, 0, +1, c.dragged), c.frame) << c.dragged;
}

TEST(DraggedBodyCell, EachFighterAndHalfHasItsBlockAndLeftwardDragsSwapHalves) {
    EXPECT_EQ(DraggedBodyCell(kPlayerIndex, 1, +1, 1), 12);
    EXPECT_EQ(DraggedBodyCell(kCpuIndex, 0, +1, 1), 24);
    EXPECT_EQ(DraggedBodyCell(kCpuIndex, 1, +1, 1), 36);
    EXPECT_EQ(DraggedBodyCell(kPlayerIndex, 0, -1, 1), 12);
    EXPECT_EQ(DraggedBodyCell(kCpuIndex, 1, -1, 57), 24 + 8);
}

// ---- The attendant ----

TEST(AttendantPose, WalksSweepsStepsBackBendsAndPulls) {
    const RemovalEntry e = PlannedRemoval(kPlayerIndex, 300);  // from the left: entry -115, reach 251, pull 143
    ASSERT_EQ(e.direction, -1.0f);

    AttendantPose p = ComputeAttendantPose(e, e.startTime);
    EXPECT_FLOAT_EQ(p.x, -115.0f);
    EXPECT_EQ(p.frame, 0);
    EXPECT_FALSE(p.hauling);

    // Walking: one cycle of 12 frames per 82 units.
    p = ComputeAttendantPose(e, e.startTime + (e.arriveTime - e.startTime) * 0.5f);
    EXPECT_NEAR(p.x, (-115.0f + 251.0f) / 2, 1e-3f);
    EXPECT_EQ(p.frame, static_cast<int>(183.0f * 12 / 82) % 12);

    // Sweeping at 14 frames a second, frames 12..23.
    p = ComputeAttendantPose(e, e.arriveTime + 0.52f);
    EXPECT_FLOAT_EQ(p.x, 251.0f);
    EXPECT_EQ(p.frame, 12 + 7);
    p = ComputeAttendantPose(e, e.arriveTime + 1.02f);
    EXPECT_EQ(p.frame, 12 + 14 % 12);

    // Stepping back runs the walk cycle backward, starting on frame 11.
    p = ComputeAttendantPose(e, e.grabEndTime);
    EXPECT_FLOAT_EQ(p.x, 251.0f);
    EXPECT_EQ(p.frame, 11);
    EXPECT_FALSE(p.hauling);

    // Bending for the ropes: hauler frames 0..11 over 1.05 s.
    p = ComputeAttendantPose(e, e.pullReadyTime);
    EXPECT_FLOAT_EQ(p.x, 143.0f);
    EXPECT_EQ(p.frame, 0);
    EXPECT_TRUE(p.hauling);
    p = ComputeAttendantPose(e, e.dragStartTime - 0.001f);
    EXPECT_EQ(p.frame, 11);

    // At the very start of the pull she still stands at pullX, on the first pulling frame.
    p = ComputeAttendantPose(e, e.dragStartTime);
    EXPECT_FLOAT_EQ(p.x, 143.0f);
    EXPECT_EQ(p.frame, 12);
    EXPECT_TRUE(p.hauling);

    // Pulling: she walks backward toward her exit.
    p = ComputeAttendantPose(e, e.dragStartTime + 1.0f);
    const float w = DragDistance(e, e.dragStartTime + 1.0f);
    EXPECT_FLOAT_EQ(p.x, 143.0f - w);
    EXPECT_EQ(p.frame, 12 + static_cast<int>(w * 12 / 70) % 12);
}

// ---- The cheering woman at the terrace side ----

TEST(CheerPoseColumn, SixPosesASecondOnTheEightStepCycle) {
    const int expected[] = {0, 1, 2, 3, 2, 3, 2, 1, 0, 1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CheerPoseColumn((i + 0.5f) / 6.0f), expected[i]) << i;
}

TEST(TerraceWoman, RunsInCheersAndRunsOutAtHerEdge) {
    const struct {
        bool onRight;
        float timer;
        bool cheering;
        float x;
        int frame;
        bool facesRight;
    } cases[] = {
        {false, 0.5f, false, 93.5f, 3, true},    // running in from the left
        {true, 2.0f, true, 842.0f, 2, false},    // cheering on the right, Cycle[4]
        {false, 4.5f, false, 83.7f, 4, false},   // running out to the left
        {true, 0.5f, false, 866.5f, 3, false},   // running in from the right faces left
        {true, 4.5f, false, 876.3f, 4, true},    // running out to the right faces right
        {false, 1.0f, true, 118.0f, 2, false},   // called in by the cheer: cheering at once, Cycle[6]
    };
    for (const auto& c : cases) {
        GameState g;
        g.cheerOnRight = c.onRight;
        g.cheerTimer = c.timer;
        const TerraceWomanPose p = ComputeTerraceWoman(g, false);
        SCOPED_TRACE(testing::Message() << c.onRight << " " << c.timer);
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.cheering, c.cheering);
        EXPECT_EQ(p.woman, c.onRight ? 1 : 0);
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_EQ(p.frame, c.frame);
        if (!c.cheering) {
            EXPECT_EQ(p.facesRight, c.facesRight);
        }
    }
    GameState waiting;
    waiting.cheerTimer = -0.5f;
    EXPECT_FALSE(ComputeTerraceWoman(waiting, false).shown);
}

// A plan as EndTest makes it: the player at 400 wins against the CPU at 600,
// the woman on the left at her standing place.
void SetUpPlayerWin(GameState& g, bool beheading) {
    g.phase = Result;
    g.closingHasWinner = true;
    g.closingBeheading = beheading;
    g.closingWomanOnRight = false;
    g.player.x = 400;
    g.cpu.x = 600;
    g.cpu.health = 0;
    ClosingPlan& p = g.closing;
    p.womanX = 118;
    p.facing = +1;
    p.winnerStepX = 448;
    p.meetX = 486;
    p.winnerWalkTime = 38.0f / 110 + 0.54f;
    p.womanWalkTime = (486.0f - 118.0f) / 195 + 0.42f;
}

TEST(TerraceWoman, AfterAWinSheStandsCheeringUntilSheSetsOffAndAfterSheIsBack) {
    GameState g;
    SetUpPlayerWin(g, false);
    g.cheerTimer = 2.0f;  // ignored in the closing view with a winner
    g.cheerOnRight = true;
    const RewardTimes times = ComputeRewardTimes(g);
    for (float t : {0.0f, 0.5f, times.delay - 0.001f, times.end, times.end + 3.0f}) {
        g.resultClock = t;
        const TerraceWomanPose p = ComputeTerraceWoman(g, true);
        EXPECT_TRUE(p.shown) << t;
        EXPECT_TRUE(p.cheering) << t;
        EXPECT_EQ(p.woman, 0) << t;
        EXPECT_FLOAT_EQ(p.x, 118.0f) << t;
        EXPECT_EQ(p.frame, CheerPoseColumn(t)) << t;
    }
    for (float t : {times.delay, times.embrace, times.end - 0.001f}) {
        g.resultClock = t;
        EXPECT_FALSE(ComputeTerraceWoman(g, true).shown) << t;
    }
    // After a draw the woman on duty keeps the pose she had when the duel ended.
    g.closingHasWinner = false;
    g.resultClock = 1.5f;
    const TerraceWomanPose draw = ComputeTerraceWoman(g, true);
    EXPECT_TRUE(draw.cheering);
    EXPECT_EQ(draw.woman, 1);
    EXPECT_FLOAT_EQ(draw.x, 842.0f);
}

// ---- The reward walk ----

TEST(RewardTimes, MatchTheClosingTimesOfTheDuelEnd) {
    for (bool beheading : {false, true}) {
        GameState g;
        SetUpPlayerWin(g, beheading);
        const RewardTimes times = ComputeRewardTimes(g);
        EXPECT_FLOAT_EQ(times.delay, beheading ? 2.75f : 0.9f);
        EXPECT_EQ(times.delay, ClosingFallTime(g));
        EXPECT_EQ(times.turn, ClosingTurnTime(g));
        EXPECT_EQ(times.walk, ClosingApproach(g));
        EXPECT_EQ(times.embrace, ClosingEmbraceStart(g));
        EXPECT_EQ(times.walkBack, ClosingEmbraceEnd(g));
    }
}

// The winner stood near the loser and turned away from him, toward the woman:
// leg 2 continues leg 1's direction, so she need not turn.
ClosingPlan StraightPlan() {
    ClosingPlan p;
    p.womanX = 118;
    p.facing = -1;
    p.winnerStepX = 352;  // player at 400 stepping left
    p.meetX = 314;
    p.winnerWalkTime = 38.0f / 110 + 0.54f;
    p.womanWalkTime = (314.0f - 118.0f) / 195 + 0.42f;
    return p;
}

// The winner faces away from the woman: she runs past him to the meeting
// point, turns about and runs back against leg 1.
ClosingPlan TurningPlan() {
    GameState g;
    SetUpPlayerWin(g, false);
    return g.closing;
}

TEST(RewardWalkPose, StartsAtHerPlaceAndStopsAtTheWinner) {
    for (const ClosingPlan& plan : {StraightPlan(), TurningPlan()}) {
        const float L = plan.womanWalkTime + ClosingTurnTime(plan) + plan.winnerWalkTime;
        const WomanPose start = RewardWalkPose(plan, 0, false);
        EXPECT_FLOAT_EQ(start.x, plan.womanX);
        EXPECT_FLOAT_EQ(start.y, 399.0f);
        EXPECT_FLOAT_EQ(start.size, 130.0f);
        EXPECT_FALSE(start.stopSheet);
        EXPECT_EQ(start.frame, 0);
        EXPECT_TRUE(start.facesRight);  // the meeting point lies right of her place

        const WomanPose stopping = RewardWalkPose(plan, L - 0.1f, false);
        EXPECT_TRUE(stopping.stopSheet);
        EXPECT_EQ(stopping.frame, 3);

        const WomanPose arrived = RewardWalkPose(plan, L, false);
        EXPECT_FLOAT_EQ(arrived.x, plan.winnerStepX);
        EXPECT_FLOAT_EQ(arrived.y, 442.0f);
        EXPECT_FLOAT_EQ(arrived.size, 188.0f);
        EXPECT_TRUE(arrived.stopSheet);
        EXPECT_EQ(arrived.frame, 5);
        EXPECT_EQ(arrived.facesRight, plan.facing < 0);  // face to face with the winner
    }
}

TEST(RewardWalkPose, WithoutATurnSheRunsThroughTheMeetingPointAtTheJointSpeed) {
    const ClosingPlan plan = StraightPlan();
    ASSERT_EQ(ClosingTurnTime(plan), 0.0f);
    const float m = plan.womanWalkTime;
    const WomanPose at = RewardWalkPose(plan, m, false);
    EXPECT_FALSE(at.stopSheet);
    EXPECT_NEAR(at.x, plan.meetX, 1e-3f);
    EXPECT_NEAR(at.y, 417.0f, 1e-4f);

    const float dt = 1e-3f;
    const float before = (RewardWalkPose(plan, m, false).x - RewardWalkPose(plan, m - dt, false).x) / dt;
    const float after = (RewardWalkPose(plan, m + dt, false).x - RewardWalkPose(plan, m, false).x) / dt;
    const float joint = std::fmin(std::fabs(plan.winnerStepX - plan.meetX) / plan.winnerWalkTime,
                                  std::fabs(plan.meetX - plan.womanX) / m);
    EXPECT_NEAR(before, joint, joint * 0.02f);
    EXPECT_NEAR(after, joint, joint * 0.02f);
}

TEST(RewardWalkPose, WithATurnSheStopsTurnsOnTheSpotAndSetsOffFromRest) {
    const ClosingPlan plan = TurningPlan();
    ASSERT_EQ(ClosingTurnTime(plan), 0.3f);
    const float m = plan.womanWalkTime;

    const WomanPose stopping = RewardWalkPose(plan, m - 0.01f, false);
    EXPECT_TRUE(stopping.stopSheet);
    EXPECT_EQ(stopping.frame, 5);
    EXPECT_TRUE(stopping.facesRight);

    const struct {
        float into;
        int frame;
    } turning[] = {{0.0f, 5}, {0.15f, 8}, {0.299f, 11}};
    for (const auto& c : turning) {
        const WomanPose p = RewardWalkPose(plan, m + c.into, false);
        EXPECT_TRUE(p.stopSheet) << c.into;
        EXPECT_FLOAT_EQ(p.x, plan.meetX);
        EXPECT_FLOAT_EQ(p.y, 417.0f);
        EXPECT_FLOAT_EQ(p.size, 159.0f);
        EXPECT_EQ(p.frame, c.frame) << c.into;
        EXPECT_TRUE(p.facesRight) << c.into;  // the turn frames themselves show her turning about
    }

    // Leg 2 starts from rest, facing left toward the winner.
    const WomanPose leg2 = RewardWalkPose(plan, m + 0.3f + 0.05f, false);
    EXPECT_FALSE(leg2.stopSheet);
    EXPECT_FALSE(leg2.facesRight);
    EXPECT_NEAR(leg2.x, plan.meetX, 0.5f);
}

TEST(RewardWalkPose, TheWalkBackIsTheWalkThereReversedAfterATurnAtTheWinner) {
    for (const ClosingPlan& plan : {StraightPlan(), TurningPlan()}) {
        const float L = plan.womanWalkTime + ClosingTurnTime(plan) + plan.winnerWalkTime;
        const bool neg = plan.facing < 0;

        const WomanPose turning = RewardWalkPose(plan, 0.15f, true);
        EXPECT_TRUE(turning.stopSheet);
        EXPECT_FLOAT_EQ(turning.x, plan.winnerStepX);
        EXPECT_FLOAT_EQ(turning.y, 442.0f);
        EXPECT_EQ(turning.frame, 8);
        EXPECT_EQ(turning.facesRight, neg);

        for (float s : {0.05f, 0.3f, 0.7f, 1.2f, L - 0.4f}) {
            const WomanPose there = RewardWalkPose(plan, s, false);
            const WomanPose back = RewardWalkPose(plan, 0.3f + L - s, true);
            SCOPED_TRACE(testing::Message() << "s " << s);
            EXPECT_NEAR(back.x, there.x, 1e-3f);
            EXPECT_NEAR(back.y, there.y, 1e-4f);
            EXPECT_NEAR(back.size, there.size, 1e-4f);
            EXPECT_NE(back.facesRight, there.facesRight);
        }

        const WomanPose home = RewardWalkPose(plan, 0.3f + L, true);
        EXPECT_FLOAT_EQ(home.x, plan.womanX);
        EXPECT_FLOAT_EQ(home.y, 399.0f);
        EXPECT_TRUE(home.stopSheet);
        EXPECT_EQ(home.frame, 5);
        EXPECT_FALSE(home.facesRight);  // she ran back to the left
    }
}

TEST(RewardWalkPose, RunningFramesFollowThePathRunOneCyclePerEightyEightUnits) {
    const ClosingPlan plan = StraightPlan();
    // Leg 1 only; v at t = m / 2 is 0.5.
    const float t = plan.womanWalkTime * 0.5f;
    const WomanPose p = RewardWalkPose(plan, t, false);
    const float path = std::hypot(p.x - plan.womanX, p.y - 399.0f);
    EXPECT_EQ(p.frame, static_cast<int>(path * 12 / 88) % 12);
    EXPECT_FALSE(p.stopSheet);
}

TEST(RewardWalkPose, FeetCrossTheFrontLayerLineOnLegTwoOnly) {
    for (const ClosingPlan& plan : {StraightPlan(), TurningPlan()}) {
        const float m = plan.womanWalkTime + ClosingTurnTime(plan);
        const float L = m + plan.winnerWalkTime;
        float crossing = -1;
        for (int i = 0; i <= 1000; ++i) {
            const float t = L * i / 1000.0f;
            if (RewardWalkPose(plan, t, false).y >= 439.0f) {
                crossing = t;
                break;
            }
        }
        EXPECT_GT(crossing, m);
        EXPECT_LE(crossing, L);
    }
}

TEST(EmbraceFrame, ApproachKissLoopAndRelease) {
    const struct {
        float b;
        int frame;
    } cases[] = {{0.0f, 0}, {0.5f, 8}, {1.049f, 17}, {1.05f, 18}, {2.0f, 22}, {2.44f, 18 + 11},
                 {2.45f, 30}, {3.0f, 8}, {3.499f, 0}};
    for (const auto& c : cases) EXPECT_EQ(EmbraceFrame(c.b), c.frame) << c.b;
}

// ---- Severed heads and the raven ----

TEST(SeveredHeadFrame, TwoFramesPerFifteenDegreesAlwaysOnTheSheet) {
    const struct {
        float angle;
        int frame;
    } cases[] = {{0, 0}, {7.4f, 0}, {7.5f, 1}, {15, 2}, {-30, 4}, {727.5f, 1}, {359.99997f, 47}, {-359.99f, 47}};
    for (const auto& c : cases) EXPECT_EQ(SeveredHeadFrame(c.angle), c.frame) << c.angle;
}

TEST(RavenPose, GlidesInFromTheFarSideAndLandsExactlyBesideTheEye) {
    const float eyeX = 300, eyeY = 420;
    for (float side : {1.0f, -1.0f}) {
        const RavenPose start = ComputeRavenPose(0, eyeX, eyeY, side);
        EXPECT_EQ(start.cell, 0);
        EXPECT_FLOAT_EQ(start.x, side > 0 ? 1015.0f : -55.0f);
        EXPECT_FLOAT_EQ(start.y, 140.0f);
        EXPECT_FALSE(start.carriesEye);

        const RavenPose landed = ComputeRavenPose(1.85f, eyeX, eyeY, side);
        EXPECT_EQ(landed.cell, 5);
        EXPECT_FLOAT_EQ(landed.x, eyeX - 36 * 0.255f * side);
        EXPECT_FLOAT_EQ(landed.y, eyeY - 101 * 0.255f);
        const RavenPose justBefore = ComputeRavenPose(1.8499f, eyeX, eyeY, side);
        EXPECT_EQ(justBefore.cell, 4);
        EXPECT_NEAR(justBefore.x, landed.x, 0.05f);
        EXPECT_NEAR(justBefore.y, landed.y, 0.05f);
    }
    // Flapping on the way in: eleven cells a second over the four wing cells.
    EXPECT_EQ(ComputeRavenPose(0.1f, eyeX, eyeY, 1).cell, 1);
    EXPECT_EQ(ComputeRavenPose(0.5f, eyeX, eyeY, 1).cell, 5 % 4);
    EXPECT_EQ(ComputeRavenPose(1.54f, eyeX, eyeY, 1).cell, 4);
}

TEST(RavenPose, TakesTheEyeAtThreePointOneTwoAndLeavesWithIt) {
    const float eyeX = 700, eyeY = 420, side = -1;
    const struct {
        float t;
        int cell;
        bool eye;
    } cases[] = {{2.0f, 5, false}, {2.22f, 6, false}, {2.8f, 7, false}, {3.04f, 8, false}, {3.11f, 8, false},
                 {3.12f, 8, true}, {3.25f, 7, true},  {3.38f, 9, true},  {3.64f, 10, true}, {3.64f + 0.15f * 2.11f, 11, true}};
    for (const auto& c : cases) {
        const RavenPose p = ComputeRavenPose(c.t, eyeX, eyeY, side);
        EXPECT_EQ(p.cell, c.cell) << c.t;
        EXPECT_EQ(p.carriesEye, c.eye) << c.t;
    }
    const RavenPose pecking = ComputeRavenPose(3.1f, eyeX, eyeY, side);
    EXPECT_FLOAT_EQ(pecking.x, eyeX);
    EXPECT_FLOAT_EQ(pecking.y, eyeY);

    // Take-off starts from where it stood holding the eye, and ends off screen at y 125.
    const RavenPose holding = ComputeRavenPose(3.5f, eyeX, eyeY, side);
    const RavenPose liftOff = ComputeRavenPose(3.64f, eyeX, eyeY, side);
    EXPECT_FLOAT_EQ(liftOff.x, holding.x);
    EXPECT_FLOAT_EQ(liftOff.y, holding.y);
    const RavenPose gone = ComputeRavenPose(5.75f, eyeX, eyeY, side);
    EXPECT_NEAR(gone.x, 1015.0f, 1e-2f);
    EXPECT_NEAR(gone.y, 125.0f, 1e-3f);
    EXPECT_TRUE(gone.carriesEye);
    EXPECT_LT(gone.cell, 4);
}

TEST(RavenAnchorTable, BeakPointsOfTheTwelveCells) {
    EXPECT_EQ(RavenAnchorTable[0].x, 28);
    EXPECT_EQ(RavenAnchorTable[0].y, 155);
    EXPECT_EQ(RavenAnchorTable[8].x, 64);
    EXPECT_EQ(RavenAnchorTable[8].y, 213);
    EXPECT_EQ(RavenAnchorTable[11].x, 29);
    EXPECT_EQ(RavenAnchorTable[11].y, 140);
}

// ---- Neck blood ----

TEST(NeckDrop, SixSpurtsThenEighteenDripsOnTheirSchedule) {
    Fighter f;
    f.x = 300;
    const struct {
        int k;
        float start;
    } cases[] = {{0, 0.0f}, {6, 6 * 0.018f}, {7, 0.43f}, {41, 5 * 0.43f + 6 * 0.018f}, {42, 2.7f}, {59, 10.86f}};
    for (const auto& c : cases) EXPECT_NEAR(ComputeNeckDrop(f, 0, c.k).start, c.start, 1e-5f) << c.k;
    for (int k = 1; k < kNeckDropCount; ++k) {
        EXPECT_GE(ComputeNeckDrop(f, 1, k).start, ComputeNeckDrop(f, 1, k - 1).start) << k;
    }
}

TEST(NeckDrop, EveryDropLandsOnItsFloorOnTheBloodSide) {
    Fighter f;
    f.x = 500;
    for (int side : {0, 1}) {
        for (int k = 0; k < kNeckDropCount; ++k) {
            const NeckDrop d = ComputeNeckDrop(f, side, k);
            SCOPED_TRACE(testing::Message() << "side " << side << " drop " << k);
            ASSERT_GT(d.landTime, 0.0f);
            const float r = d.landTime;
            EXPECT_NEAR(d.y0 - d.velUp * r + 195.0f * r * r, d.floorY, 1e-2f);
            EXPECT_GE(d.floorY, 438.0f);
            EXPECT_LE(d.floorY, 447.0f);
            EXPECT_NEAR(d.x0, side == 0 ? 526.25f : 470.0f, 3.01f);
        }
    }
    // The first spurt flies away from the body: right for the player, left for the CPU.
    EXPECT_FLOAT_EQ(ComputeNeckDrop(f, 0, 0).velX, 66.0f);
    EXPECT_FLOAT_EQ(ComputeNeckDrop(f, 1, 0).velX, -28.0f);
}

}  // namespace
