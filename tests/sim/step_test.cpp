#include <cmath>

#include "audio/sound.h"
#include "input/raw_mouse.h"
#include "sim/gestures.h"
#include "sim/duel_fixture.h"
#include "sim/fighter.h"
#include "sim/movement.h"
#include "sim/scenery.h"

namespace {

using Step = DuelTest;

TEST_F(Step, PauseFreezesEverythingAndTitleMovesOnlyTheAmbientClock) {
    g->phase = Pause;
    const float ambient = g->ambientClock;
    const float flash = g->flashTimer;
    Steps(50);
    EXPECT_EQ(g->ambientClock, ambient);
    EXPECT_EQ(g->flashTimer, flash);
    EXPECT_EQ(g->fightClock, 0.0);

    g->phase = Title;
    Steps(120);
    EXPECT_NEAR(g->ambientClock, ambient + 1.0f, 1e-4f);
    EXPECT_EQ(g->flashTimer, flash);
    EXPECT_EQ(g->flyerTimer, -4.0f);
    EXPECT_EQ(g->cpuDecisionTimer, 0.5f);
    EXPECT_EQ(g->fightClock, 0.0);
}

TEST_F(Step, DuelClocksRunAndTheCaptionTimerHasNoFloor) {
    QuietCpu();
    g->captionTimer = 0.1f;
    Steps(120);
    EXPECT_NEAR(g->fightClock, 1.0, 1e-6);
    EXPECT_NEAR(g->captionTimer, -0.9f, 1e-4f);
    EXPECT_NEAR(g->flyerTimer, -3.0f, 1e-4f);
}

TEST_F(Step, SceneryTimersRearmWithTheirRanges) {
    g->flashTimer = 0.32f;
    g->flyerTimer = 8.499f;
    const bool heading = g->flyerHeadingRight;
    g->cheerTimer = 4.799f;
    const bool cheerSide = g->cheerOnRight;
    QuietCpu();
    Steps(1);
    EXPECT_LE(g->flashTimer, -13.0f);
    EXPECT_GT(g->flashTimer, -29.0f);
    EXPECT_GE(g->flashX, 65.0f);
    EXPECT_LT(g->flashX, 227.0f);
    EXPECT_NE(g->flyerHeadingRight, heading);
    EXPECT_LE(g->flyerTimer, -12.0f);
    EXPECT_GE(g->dropTime, 1.7f);
    EXPECT_LT(g->dropTime, 6.8f);
    EXPECT_NE(g->cheerOnRight, cheerSide);
    EXPECT_LE(g->cheerTimer, -6.0f);
}

TEST_F(Step, GesturesActBeforeTheFightersAdvanceAndTheChordStrikeStartsInItsStep) {
    QuietCpu();
    QuietSky();
    MouseButtonEvent(*g, kButtonLeft, true, false, 0);
    int steps = 0;
    while (g->player.state != BodyStrike && steps < 20) {
        Steps(1);
        ++steps;
    }
    EXPECT_EQ(steps, 11);  // the 0.085 s chord window ends in the 11th step
    EXPECT_FLOAT_EQ(g->player.stateTime, kStepSeconds);
}

TEST_F(Step, DropReleasedAtItsTimeBelowTheCreature) {
    QuietCpu();
    Place(600, 700);  // out of the way
    g->flyerHeadingRight = true;
    g->flyerTimer = 1.7f - 0.5f * kStepSeconds;
    g->dropTime = 1.7f;
    Steps(1);
    ASSERT_EQ(g->dropPhase, 1);
    EXPECT_EQ(g->dropTime, 9.5f);
    // Released where the creature is (about x 144 for 0.2 of a left-to-right
    // crossing), 12 below it, then one step of falling.
    const float t = g->flyerTimer;
    const float r = t / 8.5f;
    EXPECT_NEAR(g->dropX, 144.0f, 1.0f);
    EXPECT_NEAR(g->dropX, FlyerX(r) + 37.0f * kStepSeconds, 0.01f);
    EXPECT_NEAR(g->dropY, FlyerY(r, t) + 12.0f + (30.0f + 420.0f * kStepSeconds) * kStepSeconds, 0.01f);
    // One release per crossing.
    g->dropPhase = kDropNone;
    Steps(10);
    EXPECT_EQ(g->dropPhase, 0);
}

// A drop at (x, y) falling at 30 units/s and drifting right at 37.
void DropAt(GameState& g, float x, float y) {
    g.dropPhase = kDropFalling;
    g.dropX = x;
    g.dropY = y;
    g.dropVelX = 37;
    g.dropVelY = 30;
}

TEST_F(Step, DropPassesADuckedHeadAndBecomesASplat) {
    // At the height of a standing head and about to drift out of reach: a
    // standing fighter is struck, a ducking one lets it pass to the floor.
    for (bool ducking : {false, true}) {
        SetUp();
        QuietCpu();
        QuietSky();
        if (ducking) {
            StartEvasion(*g, g->player, Duck, 0);
            g->player.stateTime = 0.69f * 0.5f;  // head sunk by 52
        }
        DropAt(*g, 276.0f + 23.0f, 260.0f);
        for (int i = 0; i < 240 && g->dropPhase == 1; ++i) StepFlyer(*g, kStepSeconds, g->player.x, g->cpu.x);
        EXPECT_EQ(g->dropPhase, ducking ? 2 : 0);
        EXPECT_EQ(g->player.splatTimer, ducking ? 0.0f : 2.0f);
        if (ducking) {
            EXPECT_EQ(g->dropY, 439.0f);
        }
    }
}

TEST_F(Step, DropSplattersTheFirstFighterItMeetsOnly) {
    QuietCpu();
    QuietSky();
    Swing(g->player, BodyStrike, 0.6f, 0.2f);
    g->gestures.heldButtons = kButtonLeft;
    DropAt(*g, 290.0f, 250.0f);
    StepFlyer(*g, kStepSeconds, g->player.x, g->cpu.x);
    EXPECT_EQ(g->dropPhase, 0);
    EXPECT_EQ(g->player.splatTimer, 2.0f);
    EXPECT_EQ(g->player.state, Idle);  // the strike is cancelled
    EXPECT_EQ(g->gestures.heldButtons, 0);
    EXPECT_EQ(g->cpu.splatTimer, 0.0f);

    // A jumping fighter keeps jumping, in slow motion.
    StartEvasion(*g, g->cpu, Jump, 0);
    g->cpu.stateTime = 0.2f;  // still on the ground
    DropAt(*g, 694.0f, 250.0f);
    Steps(1);
    EXPECT_EQ(g->cpu.state, Jump);
    EXPECT_NEAR(g->cpu.splatTimer, 2.0f, 1e-6f);
    const float t = g->cpu.stateTime;
    Steps(1);
    EXPECT_NEAR(g->cpu.stateTime - t, 0.32f * kStepSeconds, 1e-6f);
    // A tumbling fighter is never struck.
    g->cpu.state = Tumble;
    g->cpu.splatTimer = 0;
    DropAt(*g, 694.0f, 250.0f);
    StepFlyer(*g, kStepSeconds, g->player.x, g->cpu.x);
    EXPECT_EQ(g->dropPhase, 1);
    EXPECT_EQ(g->cpu.splatTimer, 0.0f);
}

TEST_F(Step, SplatTripsAWalkerOnceUntilItLeavesAndVanishesAfterFiveSeconds) {
    QuietCpu();
    g->dropPhase = kDropSplat;
    g->dropX = 300.0f;
    g->dropY = 439.0f;
    g->splatLife = 5.0f;

    // Standing on it: nothing.
    Place(300, 694);
    StepFlyer(*g, kStepSeconds, 300.0f, 694.0f);
    EXPECT_EQ(g->player.state, Idle);

    // Walking across it: tumbles, with the pain cue.
    g->player.state = Walk;
    g->player.x = 302.0f;
    StepFlyer(*g, kStepSeconds, 300.0f, 694.0f);
    EXPECT_EQ(g->player.state, Tumble);
    EXPECT_FLOAT_EQ(g->player.stateDuration, 1.1f);
    EXPECT_EQ(g->splatContact, 1);
    EXPECT_EQ(heard, (std::vector<HeardCue>{{CuePlayerHurt, true}}));

    // Walking on while still close: no second tumble.
    g->player.state = Walk;
    g->player.x = 310.0f;
    StepFlyer(*g, kStepSeconds, 302.0f, 694.0f);
    EXPECT_EQ(g->player.state, Walk);
    // Away by more than 21, then back across: tumbles again.
    g->player.x = 322.0f;
    StepFlyer(*g, kStepSeconds, 320.0f, 694.0f);
    EXPECT_EQ(g->splatContact, 0);
    EXPECT_EQ(g->player.state, Walk);
    g->player.x = 316.0f;
    StepFlyer(*g, kStepSeconds, 318.0f, 694.0f);
    EXPECT_EQ(g->player.state, Tumble);

    // Rolling across does not trip.
    g->splatContact = 0;
    g->player.state = Roll;
    g->player.x = 295.0f;
    StepFlyer(*g, kStepSeconds, 316.0f, 694.0f);
    EXPECT_EQ(g->player.state, Roll);

    g->splatLife = 5.0f;
    int steps = 0;
    while (g->dropPhase == 2) {
        StepFlyer(*g, kStepSeconds, g->player.x, g->cpu.x);
        ++steps;
    }
    EXPECT_NEAR(steps, 600, 1);
}

TEST_F(Step, ResultPhaseCreatureCrossesWithoutADrop) {
    g->phase = Result;
    g->flyerTimer = 0.0f;
    g->dropTime = 1.0f;
    Steps(120 * 3);
    EXPECT_EQ(g->dropPhase, 0);
    EXPECT_EQ(g->dropTime, 1.0f);
    EXPECT_NEAR(g->flyerTimer, 3.0f, 1e-3f);
}

TEST_F(Step, FirstDropOfADuelFallsSixToTenSecondsIn) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetUp();
        g->ambientRng.seed(seed);
        StartDuel(*g, false);
        QuietCpu();
        Place(65, 895);
        int steps = 0;
        while (g->dropPhase == 0 && steps < 120 * 12) {
            Steps(1);
            ++steps;
        }
        EXPECT_GE(steps, 120 * 6 - 1);
        EXPECT_LE(steps, 120 * 10 + 1);
    }
}

TEST_F(Step, HeadMarkSinksWhileDuckingOrRollingAndRisesWithTheJump) {
    Fighter f;
    EXPECT_EQ(HeadMarkY(f), 256.0f);
    f.lift = 40.0f;
    EXPECT_EQ(HeadMarkY(f), 216.0f);
    f.lift = 0;
    f.state = Roll;
    f.stateDuration = 0.68f;
    f.stateTime = 0.34f;
    EXPECT_NEAR(HeadMarkY(f), 308.0f, 1e-3f);
    f.stateTime = 2.0f;  // progress held at 1
    EXPECT_NEAR(HeadMarkY(f), 256.0f, 1e-3f);
}

}  // namespace
