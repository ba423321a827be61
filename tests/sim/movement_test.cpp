/*
 * Calls the movement functions directly, without the whole simulation step, so a test decides
 * which fighter advances while the other stands still. Starting a jump or roll records its
 * distance and duration; the advancing calls then turn elapsed time into position and lift, which
 * is why the state time is increased before each of them. A roll can also change the opponent,
 * whose shove is then advanced separately. Tests that place nobody rely on the player starting at
 * x 276.
 */
#include <cmath>

#include "sim/duel_fixture.h"
#include "sim/fighter.h"
#include "sim/movement.h"

namespace {

using Movement = DuelTest;

TEST_F(Movement, ClampKeepsTheArenaAndTheGap) {
    // The walls win over the gap. With the CPU at 100, keeping 54 away would put the player at 46,
    // outside the arena, so 65 is expected although only 35 then separates them.
    struct Case {
        float playerX, cpuX;
        bool forCpu;
        float x, expected;
    } cases[] = {
        {276, 694, false, 10, 65},    // left wall
        {276, 694, false, 700, 640},  // no closer than 54 to the CPU
        {276, 694, false, 300, 300},
        {70, 100, false, 80, 65},     // CPU at 100: upper = max(46, 65) = 65
        {276, 694, true, 900, 895},   // right wall
        {276, 694, true, 300, 330},   // no closer than 54 to the player
        {870, 895, true, 880, 895},   // player near the wall: lower = min(924, 895)
    };
    for (const Case& c : cases) {
        Place(c.playerX, c.cpuX);
        const Fighter& f = c.forCpu ? g->cpu : g->player;
        EXPECT_FLOAT_EQ(ClampFighterX(*g, f, c.x), c.expected) << c.playerX << " " << c.cpuX << " " << c.x;
    }
}

TEST_F(Movement, WalkArrivesWithinOneHundredthAndMovesAtMostOneStep) {
    g->player.state = Walk;
    // The target is 0.005 away, which counts as arrived: the walk ends and x is left alone, not
    // snapped to the target.
    WalkToward(*g, g->player, 276.005f, 205.0f, kStepSeconds);
    EXPECT_EQ(g->player.state, Idle);
    EXPECT_EQ(g->player.x, 276.0f);

    // Now 0.02 away, too far to count as arrived. A full step at this speed would overshoot, so
    // the move must be cut to the remaining distance, and Walk lasts until a later call finds the
    // fighter there.
    WalkToward(*g, g->player, 276.02f, 205.0f, kStepSeconds);
    EXPECT_EQ(g->player.state, Walk);
    EXPECT_NEAR(g->player.x, 276.02f, 1e-4f);

    // A far target: the pace swells between 0.7 and 1.0 of the speed.
    const float before = g->cpu.x;
    // Half a second at 120 covers between 42 and 60 units, well short of the target, so arrival
    // cannot shorten the measured distance.
    WalkToward(*g, g->cpu, 400.0f, 120.0f, 0.5f);
    EXPECT_EQ(g->cpu.state, Walk);
    const float moved = before - g->cpu.x;
    EXPECT_GE(moved, 0.7f * 60.0f - 1e-3f);
    EXPECT_LE(moved, 60.0f + 1e-3f);
    EXPECT_GE(g->cpu.walkPhase, 0.0f);
    EXPECT_LT(g->cpu.walkPhase, 1.0f);
}

TEST_F(Movement, EvasionsOnlyFromAFreeCleanFighterAndMovingAwayByFacing) {
    StartEvasion(*g, g->player, Jump, -1);
    EXPECT_EQ(g->player.state, Jump);
    EXPECT_FLOAT_EQ(g->player.stateDuration, 0.84f);
    EXPECT_FLOAT_EQ(g->player.moveDistance, -98.0f);
    EXPECT_TRUE(g->player.movingAway);

    StartEvasion(*g, g->cpu, Jump, -1);  // toward the player
    EXPECT_FALSE(g->cpu.movingAway);

    StartEvasion(*g, g->player, Duck, 0);  // busy jumping: ignored
    EXPECT_EQ(g->player.state, Jump);

    // Idle is set by hand because the jump alone would block the roll; this leaves the splat as
    // the only reason for refusal.
    g->cpu.state = Idle;
    g->cpu.splatTimer = 0.5f;
    StartEvasion(*g, g->cpu, Roll, 1);
    EXPECT_EQ(g->cpu.state, Idle);
}

// Runs a fighter's jump or roll to its end the way the step does.
void RunEvasion(GameState& g, Fighter& f, float* peakLift = nullptr) {
    while (f.state == Jump || f.state == Roll) {
        // The end is tested after advancing, so the last call sees a time at or past the duration
        // and the move is completed before the fighter goes idle.
        f.stateTime += kStepSeconds;
        AdvanceJumpOrRoll(g, f);
        if (peakLift) *peakLift = std::fmax(*peakLift, f.lift);
        if (f.stateTime >= f.stateDuration) EnterState(f, Idle);
    }
}

TEST_F(Movement, JumpRisesToNinetyTwoAndIsOnTheGroundInItsFirstThird) {
    StartEvasion(*g, g->player, Jump, 0);
    g->player.stateTime = 0.84f * 0.3f;
    AdvanceJumpOrRoll(*g, g->player);
    EXPECT_EQ(g->player.lift, 0.0f);
    float peak = 0;
    RunEvasion(*g, g->player, &peak);
    // The tolerance is needed because the steps sample the arc and may straddle its top.
    EXPECT_NEAR(peak, 92.0f, 0.1f);
    EXPECT_FLOAT_EQ(g->player.x, 276.0f);  // in place
}

TEST_F(Movement, RollStopsAtTheWallAndAtTheGap) {
    Place(276, 890);
    StartEvasion(*g, g->cpu, Roll, +1);
    RunEvasion(*g, g->cpu);
    EXPECT_FLOAT_EQ(g->cpu.x, 895.0f);

    // Rolling toward an opponent in the air: no shove, stops 54 before it.
    Place(500, 600);
    g->cpu.state = Jump;
    g->cpu.stateDuration = 100.0f;  // keep it up there
    g->cpu.lift = 50.0f;
    StartEvasion(*g, g->player, Roll, +1);
    RunEvasion(*g, g->player);
    EXPECT_EQ(g->cpu.state, Jump);
    EXPECT_FLOAT_EQ(g->player.x, 546.0f);
}

TEST_F(Movement, RollShovesTheOpponentOnceAndEndsItsAction) {
    Place(500, 600);
    Swing(g->cpu, BodyStrike, 0.6f, 0.1f);
    StartEvasion(*g, g->player, Roll, +1);
    // Stops on the step of contact instead of rolling to the end, so the checks below see the
    // player still in the roll.
    while (g->cpu.state != Shoved && g->player.state == Roll) {
        g->player.stateTime += kStepSeconds;
        AdvanceJumpOrRoll(*g, g->player);
    }
    ASSERT_EQ(g->cpu.state, Shoved);
    EXPECT_TRUE(g->player.rollContact);
    EXPECT_FLOAT_EQ(g->cpu.moveDistance, 38.0f);
    EXPECT_FLOAT_EQ(g->cpu.moveStartX, 600.0f);
    // Nothing here enters Idle, unlike in RunEvasion: AdvanceShove has to end the state itself
    // once the 38 units are covered.
    while (g->cpu.state == Shoved) {
        g->cpu.stateTime += kStepSeconds;
        AdvanceShove(*g, g->cpu);
    }
    EXPECT_FLOAT_EQ(g->cpu.x, 638.0f);
    EXPECT_EQ(g->cpu.state, Idle);

    // Against an opponent at the wall the contact is used up and nothing happens.
    EnterState(g->player, Idle);
    Place(760, 895);
    Swing(g->cpu, BodyStrike, 0.6f, 0.1f);
    StartEvasion(*g, g->player, Roll, +1);
    RunEvasion(*g, g->player);
    EXPECT_EQ(g->cpu.state, BodyStrike);
    EXPECT_FLOAT_EQ(g->player.x, 841.0f);
}

TEST_F(Movement, ShovedPlayerLosesItsBufferedHeadStrikeAndWalkTarget) {
    Place(300, 380);
    g->gestures.bufferedHeadStrike = 0.2f;
    StartEvasion(*g, g->cpu, Roll, -1);
    // Only the CPU is advanced, so the player is still in Shoved afterwards and its distance can
    // be read, negative for a push to the left.
    RunEvasion(*g, g->cpu);
    EXPECT_EQ(g->player.state, Shoved);
    EXPECT_EQ(g->gestures.bufferedHeadStrike, 0.0f);
    EXPECT_FLOAT_EQ(g->player.moveDistance, -38.0f);
}

TEST_F(Movement, PlayerParriesWhileTheHoldLastsUnlessSplattered) {
    g->gestures.parryHeld = true;
    g->gestures.parryTime = 0.5f;
    MovePlayer(*g, kStepSeconds);
    EXPECT_EQ(g->player.state, Parry);

    g->gestures.parryHeld = false;
    g->gestures.parryTime = 0;
    g->walkTargetX = 400.0f;
    MovePlayer(*g, kStepSeconds);
    EXPECT_EQ(g->player.state, Walk);

    // Splattered: no parry, and a slow walk.
    g->gestures.parryHeld = true;
    g->player.splatTimer = 1.0f;
    // Read again here because the previous call already walked the player some way. The limit of
    // 6.5 in 0.1 s means at most 65 units per second.
    const float before = g->player.x;
    MovePlayer(*g, 0.1f);
    EXPECT_EQ(g->player.state, Walk);
    EXPECT_LE(g->player.x - before, 6.5f + 1e-4f);
}

TEST_F(Movement, SeveredHeadBouncesOffTheWallAndSettlesUprightTowardZero) {
    Fighter& f = g->cpu;
    f.beheaded = true;
    f.headX = 900.0f;
    f.headY = 253.75f;
    f.headVelX = 196.0f;
    f.headVelY = -153.0f;
    bool bounced = false;
    for (int i = 0; i < 120 * 30; ++i) {
        // The speed from before the step is kept because the bounce shows only as a change of
        // sign, and the rebound is measured against it: 196 would come back as about -102.
        const float velBefore = f.headVelX;
        AdvanceSeveredHead(f, kStepSeconds);
        if (velBefore > 0 && f.headVelX < 0) {
            bounced = true;
            EXPECT_NEAR(f.headVelX, -0.52f * velBefore, 1e-3f);
            EXPECT_LE(f.headX, 936.0f);
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(f.headY, 425.0f);
    EXPECT_EQ(f.headVelX, 0.0f);
    // The head may have turned several times, so whole turns are removed first: 720 counts as
    // upright, 180 does not.
    EXPECT_NEAR(std::fmod(f.headAngle, 360.0f), 0.0f, 0.001f);

    // A head lying at 350 degrees turns back to 0, not on to 360.
    f.headAngle = 350.0f;
    for (int i = 0; i < 120 * 3; ++i) AdvanceSeveredHead(f, kStepSeconds);
    // Compared without removing whole turns, so a head that went on to 360 would fail.
    EXPECT_NEAR(f.headAngle, 0.0f, 0.001f);
}

}  // namespace
