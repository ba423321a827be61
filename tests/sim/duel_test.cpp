#include <cmath>

#include "audio/sound.h"
#include "sim/duel_fixture.h"
#include "sim/fighter.h"

namespace {

using Duel_ = DuelTest;

TEST_F(Duel_, StartResetsTheDuelAndKeepsTheTallyAndTheSky) {
    Steps(120 * 5);
    g->player.health = 40;
    g->player.beheaded = true;
    g->carafe[1] = 60;
    g->cheer = 70;
    g->duelCount = 3;
    g->winCount = 1;
    g->drawCount = 1;
    g->flashTimer = 0.1f;
    g->flyerHeadingRight = false;
    g->cpuLevelIndex = 4;
    g->phase = Result;
    g->resultClock = 12.0f;
    heard.clear();
    StartDuel(*g, true);

    EXPECT_EQ(g->phase, Duel);
    EXPECT_EQ(g->player.x, 276.0f);
    EXPECT_EQ(g->cpu.x, 694.0f);
    EXPECT_EQ(g->player.health, 100);
    EXPECT_FALSE(g->player.beheaded);
    EXPECT_EQ(g->cpuDecisionTimer, 0.5f);
    EXPECT_EQ(g->walkTargetX, 276.0f);
    EXPECT_EQ(g->carafe[1], 0);
    EXPECT_EQ(g->cheer, 0);
    EXPECT_EQ(g->resultClock, 0.0f);
    EXPECT_EQ(g->fightClock, 0.0);
    EXPECT_EQ(g->flyerTimer, -4.0f);
    EXPECT_GE(g->dropTime, 2.0f);
    EXPECT_LT(g->dropTime, 6.0f);
    EXPECT_LE(g->cheerTimer, -1.0f);
    EXPECT_GT(g->cheerTimer, -4.0f);
    EXPECT_EQ(g->hitSplash[0].age, 1.0f);
    // Kept: the tally, the level, the lightning and the creature's direction.
    EXPECT_EQ(g->duelCount, 3);
    EXPECT_EQ(g->winCount, 1);
    EXPECT_EQ(g->drawCount, 1);
    EXPECT_EQ(g->cpuLevelIndex, 4);
    EXPECT_EQ(g->flashTimer, 0.1f);
    EXPECT_FALSE(g->flyerHeadingRight);
    EXPECT_EQ(heard, (std::vector<HeardCue>{{CueDuelStart, false}}));
}

TEST_F(Duel_, TallyOfWinsLossesAndDraws) {
    const int playerHealth[] = {50, 0, 0};
    const int cpuHealth[] = {0, 50, 0};
    for (int i = 0; i < 3; ++i) {
        StartDuel(*g, false);
        g->player.health = playerHealth[i];
        g->cpu.health = cpuHealth[i];
        EndTest(*g);
        EXPECT_EQ(g->phase, Result);
    }
    EXPECT_EQ(g->duelCount, 3);
    EXPECT_EQ(g->winCount, 1);
    EXPECT_EQ(g->drawCount, 1);
    EXPECT_EQ(g->duelCount - g->winCount - g->drawCount, 1);  // the CPU's wins

    StartDuel(*g, false);
    EndTest(*g);  // both alive: nothing
    EXPECT_EQ(g->phase, Duel);
    EXPECT_EQ(g->duelCount, 3);
}

TEST_F(Duel_, ClosingPlanOfAWin) {
    struct Case {
        float playerX, cpuX;
        bool playerWins;
        int facing;
        float winnerStepX, meetX;
    } cases[] = {
        {300, 400, true, -1, 252, 214},   // near: the winner turns away from the loser
        {70, 170, true, -1, 22, 10},      // meeting point clamped at 10
        {300, 500, true, +1, 348, 386},   // far: faces the loser
        {300, 400, false, +1, 448, 486},
        {300, 700, false, -1, 652, 614},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(c.playerX, c.cpuX);
        (c.playerWins ? g->cpu : g->player).health = 0;
        g->cheerOnRight = true;
        g->cheerTimer = 2.0f;  // at the edge, fully stepped in
        EndTest(*g);
        EXPECT_TRUE(g->closingHasWinner);
        EXPECT_TRUE(g->closingWomanOnRight);
        EXPECT_EQ(g->closing.facing, c.facing);
        EXPECT_FLOAT_EQ(g->closing.winnerStepX, c.winnerStepX);
        EXPECT_FLOAT_EQ(g->closing.meetX, c.meetX);
        EXPECT_FLOAT_EQ(g->closing.womanX, 842.0f);
        EXPECT_FLOAT_EQ(g->closing.womanWalkTime, std::fabs(c.meetX - 842.0f) / 195.0f + 0.42f);
        EXPECT_FLOAT_EQ(g->closing.winnerWalkTime, std::fabs(c.winnerStepX - c.meetX) / 110.0f + 0.54f);
        EXPECT_EQ(g->closing.winnerNear, std::fabs(c.cpuX - c.playerX) < 147.0f);
        // The derived times hang together.
        const float approach = ClosingApproach(*g);
        EXPECT_FLOAT_EQ(ClosingEmbraceStart(*g), approach + 0.9f);
        EXPECT_NEAR(ClosingEmbraceEnd(*g), approach + 0.9f + 3.5f, 1e-5f);
        EXPECT_NEAR(ChoreographyEnd(*g), approach + 0.9f + 3.5f + approach + 0.65f, 1e-4f);
        EXPECT_FLOAT_EQ(ClosingLength(*g), ChoreographyEnd(*g));
        // The woman on the right: no turn when the winner faces right, a 0.3 s turn when it faces left.
        EXPECT_FLOAT_EQ(ClosingTurnTime(*g), c.facing < 0 ? 0.3f : 0.0f);
    }
}

TEST_F(Duel_, RemovalsOfBodiesKilledByHeadStrikes) {
    EnqueueRemoval(*g, 1, 300.0f, 10.0f);
    const RemovalEntry& left = g->removals.entries[0];
    EXPECT_EQ(left.direction, -1.0f);
    EXPECT_EQ(left.entryX, -115.0f);
    EXPECT_EQ(left.pullX, 143.0f);
    EXPECT_EQ(left.reachX, 251.0f);
    EXPECT_EQ(left.exitX, -507.0f);
    EXPECT_FLOAT_EQ(left.arriveTime, 10.0f + 366.0f / 125.0f);
    EXPECT_FLOAT_EQ(left.grabEndTime, left.arriveTime + 1.65f);
    EXPECT_FLOAT_EQ(left.pullReadyTime, left.grabEndTime + 108.0f / 125.0f);
    EXPECT_FLOAT_EQ(left.dragStartTime, left.pullReadyTime + 1.05f);
    EXPECT_FLOAT_EQ(left.endTime, left.dragStartTime + 650.0f / 82.0f + 0.22f);

    // The second removal waits for the first.
    EnqueueRemoval(*g, 0, 200.0f, 10.0f);
    const RemovalEntry& right = g->removals.entries[1];
    EXPECT_EQ(g->removals.count, 2);
    EXPECT_EQ(right.direction, 1.0f);
    EXPECT_EQ(right.entryX, 1075.0f);
    EXPECT_EQ(right.exitX, 1467.0f);
    EXPECT_EQ(right.startTime, left.endTime);
    EXPECT_EQ(g->removals.endTime, right.endTime);

    struct Side {
        float x, direction;
    } sides[] = {{217.9f, 1}, {218, -1}, {479.9f, -1}, {480, 1}, {741.9f, 1}, {742, -1}};
    for (const Side& s : sides) {
        g->removals = RemovalList{};
        EnqueueRemoval(*g, 0, s.x, 0);
        EXPECT_EQ(g->removals.entries[0].direction, s.direction) << s.x;
    }
}

TEST_F(Duel_, DrawOfTwoBeheadingsAndOfTwoHeadStrikes) {
    Place(300, 390);
    g->player.health = g->cpu.health = 0;
    g->player.beheaded = g->cpu.beheaded = true;
    EndTest(*g);
    EXPECT_FALSE(g->closingHasWinner);
    EXPECT_EQ(g->removals.count, 0);
    EXPECT_FLOAT_EQ(HeadSceneStart(*g, 0), 4.5f);
    EXPECT_FLOAT_EQ(HeadSceneStart(*g, 1), 5.6f);
    EXPECT_NEAR(ClosingLength(*g), 5.6f + 5.75f, 1e-5f);

    SetUp();
    Place(300, 390);
    g->player.health = g->cpu.health = 0;
    g->player.slainByHeadStrike = g->cpu.slainByHeadStrike = true;
    EndTest(*g);
    EXPECT_EQ(g->drawCount, 1);
    ASSERT_EQ(g->removals.count, 2);
    EXPECT_EQ(g->removals.entries[0].who, 0);
    EXPECT_FLOAT_EQ(g->removals.entries[0].startTime, 1.3f);
    EXPECT_EQ(g->removals.entries[1].startTime, g->removals.entries[0].endTime);
    EXPECT_EQ(ClosingLength(*g), g->removals.endTime);
    EXPECT_GE(ClosingLength(*g), 3.2f);
}

TEST_F(Duel_, ResultPhaseSettlesTheSurvivorAndCapsTheClock) {
    Place(300, 380);
    g->cpu.health = 0;
    g->cpu.state = Collapse;
    g->cpu.stateDuration = 0.55f;
    g->player.state = Parry;
    EndTest(*g);
    const float length = ClosingLength(*g);
    ASSERT_LT(length, 39.0f);
    Steps(1);
    EXPECT_EQ(g->player.state, Idle);
    Steps(120 * 60);
    EXPECT_EQ(g->resultClock, 40.0f);
    EXPECT_EQ(g->cpu.state, Collapse);
    EXPECT_EQ(g->cpu.stateTime, 0.55f);
    EXPECT_EQ(g->fightClock, 0.0);  // no duel time in the Result phase
}

TEST(WomanEdge, WalksInDuringTheFirstSecondAndOutDuringTheLast) {
    struct Case {
        bool onRight;
        float t, x;
    } cases[] = {{false, -1.0f, 118.0f}, {false, 0.0f, 69.0f},  {false, 0.5f, 93.5f},
                 {false, 2.0f, 118.0f},  {false, 4.3f, 93.5f}, {false, 4.8f, 69.0f},
                 {true, 0.5f, 866.5f},   {true, 3.0f, 842.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(WomanEdgeX(c.onRight, c.t), c.x) << c.t;
}

}  // namespace
