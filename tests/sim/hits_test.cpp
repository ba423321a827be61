#include "audio/sound.h"
#include "sim/duel_fixture.h"
#include "sim/fighter.h"
#include "sim/hits.h"
#include "sim/move_table.h"

namespace {

using Hits = DuelTest;

// A time inside the attack's striking frames.
float StrikingTime(int32_t attack) {
    const MoveSpec move = MoveSpecFor(attack);
    if (attack == SpinStrike) return 0.55f;
    return (move.firstActiveFrame + 0.5f) * move.duration / 24.0f;
}

void Strike(Fighter& f, FighterState attack) { DuelTest::Swing(f, attack, MoveSpecFor(attack).duration, StrikingTime(attack)); }

TEST_F(Hits, ReachOfEachAttack) {
    struct Case {
        FighterState attack;
        float distance;
        bool strikes;
    } cases[] = {
        {HeadStrike, 88.0f, true},  {HeadStrike, 88.5f, false}, {BodyStrike, 104.0f, true},
        {BodyStrike, 104.5f, false}, {LegStrike, 104.0f, true},  {SpinStrike, 84.0f, false},
        {SpinStrike, 85.0f, true},  {SpinStrike, 102.0f, true},  {SpinStrike, 102.5f, false},
        {HeadStrike, 54.0f, true},
    };
    for (const Case& c : cases) {
        for (bool playerAttacks : {true, false}) {
            SetUp();
            Place(300, 300 + c.distance);
            Fighter& attacker = playerAttacks ? g->player : g->cpu;
            Fighter& defender = playerAttacks ? g->cpu : g->player;
            Strike(attacker, c.attack);
            StepSounds sounds;
            EXPECT_EQ(HitTest(*g, attacker, defender, sounds), c.strikes ? c.attack : 0)
                << "attack " << c.attack << " at " << c.distance << (playerAttacks ? " by the player" : " by the CPU");
            EXPECT_EQ(attacker.hitLanded, c.strikes);
        }
    }
}

TEST_F(Hits, SwingSoundOnceFromItsFrameAndNothingOutsideTheActiveFrames) {
    Place(300, 380);
    Swing(g->player, HeadStrike, 0.7f, 0.25f);  // frame 8: before the swing sound
    StepSounds sounds;
    EXPECT_EQ(HitTest(*g, g->player, g->cpu, sounds), 0);
    EXPECT_FALSE(sounds.swing);
    g->player.stateTime = 0.27f;  // frame 9
    EXPECT_EQ(HitTest(*g, g->player, g->cpu, sounds), 0);
    EXPECT_TRUE(sounds.swing);
    EXPECT_TRUE(g->player.swingSounded);
    StepSounds later;
    g->player.stateTime = 0.45f;  // frame 15: past the last striking frame
    EXPECT_EQ(HitTest(*g, g->player, g->cpu, later), 0);
    EXPECT_FALSE(later.swing);
}

TEST_F(Hits, ImmuneWindowsOfTheDefender) {
    struct Case {
        FighterState defenderState;
        float progress;  // of the defender's state
        float lift;
        FighterState attack;
        bool strikes;
    } cases[] = {
        {Duck, 0.5f, 0, HeadStrike, false}, {Duck, 0.5f, 0, BodyStrike, false}, {Duck, 0.5f, 0, SpinStrike, false},
        {Duck, 0.5f, 0, LegStrike, true},   {Duck, 0.2f, 0, HeadStrike, true},  {Duck, 0.8f, 0, BodyStrike, true},
        {Roll, 0.5f, 0, LegStrike, false},  {Roll, 0.1f, 0, LegStrike, true},   {Jump, 0.5f, 3.5f, LegStrike, false},
        {Jump, 0.5f, 3.0f, LegStrike, true}, {Tumble, 0.5f, 0, HeadStrike, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(300, 386);  // in reach of every attack
        Strike(g->player, c.attack);
        g->cpu.state = c.defenderState;
        g->cpu.stateDuration = 0.69f;
        g->cpu.stateTime = c.progress * 0.69f;
        g->cpu.lift = c.lift;
        StepSounds sounds;
        EXPECT_EQ(HitTest(*g, g->player, g->cpu, sounds) != 0, c.strikes)
            << "state " << c.defenderState << " p " << c.progress << " lift " << c.lift << " attack " << c.attack;
    }
}

TEST_F(Hits, DamageKillsAtZeroAndStaggersAbove) {
    struct Case {
        FighterState attack;
        int32_t health;
        int32_t after;
        int32_t state;
        int deathOrHurtChannel;
        int cheer;
    } cases[] = {
        {BodyStrike, 19, 1, Stagger, CueCpuHurt, 16},  {BodyStrike, 18, 0, Collapse, CueCpuDeath, 40},
        {LegStrike, 100, 86, Stagger, CueCpuHurt, 16}, {HeadStrike, 100, 0, Collapse, CueCpuDeath, 40},
        {SpinStrike, 100, 0, Collapse, CueCpuDeath, 40},
    };
    for (const Case& c : cases) {
        SetUp();
        g->cpu.health = c.health;
        StepSounds sounds;
        ApplyHit(*g, sounds, c.attack, g->cpu);
        EXPECT_EQ(g->cpu.health, c.after) << c.attack;
        EXPECT_EQ(g->cpu.state, c.state);
        EXPECT_EQ(g->cheer, c.cheer);
        EXPECT_EQ(g->carafe[kPlayerIndex], c.health - c.after);
        EXPECT_EQ(g->carafe[kCpuIndex], 0);
        EXPECT_TRUE(sounds.impact);
        EXPECT_EQ(g->caption, kCaptionHit);
        EXPECT_FLOAT_EQ(g->captionTimer, 0.42f);
        EXPECT_EQ(g->cpu.slainByHeadStrike, c.attack == HeadStrike);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], (HeardCue{c.deathOrHurtChannel, true}));
    }
}

TEST_F(Hits, SplashAndBeheadingLaunch) {
    Place(300, 390);
    g->player.lift = 10.0f;
    StepSounds sounds;
    ApplyHit(*g, sounds, SpinStrike, g->player);
    const HitSplash& s = g->hitSplash[kPlayerIndex];
    EXPECT_FLOAT_EQ(s.x, 294.75f);
    EXPECT_FLOAT_EQ(s.y, 0.75f * 89.0f + 208.0f - 10.0f);
    EXPECT_EQ(s.age, 0.0f);
    EXPECT_EQ(s.direction, -1.0f);
    EXPECT_TRUE(g->player.beheaded);
    EXPECT_FLOAT_EQ(g->player.headX, 294.75f);
    EXPECT_FLOAT_EQ(g->player.headY, 258.25f);
    EXPECT_FLOAT_EQ(g->player.headVelX, -196.0f);
    EXPECT_FLOAT_EQ(g->player.headVelY, -153.0f);
    EXPECT_EQ(g->player.lift, 0.0f);

    ApplyHit(*g, sounds, SpinStrike, g->cpu);
    EXPECT_FLOAT_EQ(g->hitSplash[kCpuIndex].x, 393.75f);
    EXPECT_FLOAT_EQ(g->hitSplash[kCpuIndex].y, 0.75f * 83.0f + 208.0f);
    EXPECT_FLOAT_EQ(g->cpu.headX, 393.75f);
    EXPECT_FLOAT_EQ(g->cpu.headY, 253.75f);
    EXPECT_FLOAT_EQ(g->cpu.headVelX, 196.0f);
}

TEST_F(Hits, ParryHoldsAgainstAllButTheLegStrikeWhichBreaksIt) {
    Place(300, 390);
    g->cpu.state = Parry;
    Strike(g->player, BodyStrike);
    ResolveHits(*g);
    EXPECT_EQ(g->caption, kCaptionParried);
    EXPECT_EQ(g->cpu.health, 100);
    EXPECT_EQ(g->cpu.state, Parry);
    EXPECT_EQ(g->cheer, 5);
    EXPECT_EQ(heard, (std::vector<HeardCue>{{CueSwing, false}, {CueParry, false}}));

    // The parried swing is spent: it cannot strike once the parry ends.
    g->cpu.state = Idle;
    g->player.stateTime += kStepSeconds;
    ResolveHits(*g);
    EXPECT_EQ(g->cpu.health, 100);

    heard.clear();
    g->cpu.state = Parry;
    Strike(g->player, LegStrike);
    g->player.swingSounded = true;
    ResolveHits(*g);
    EXPECT_EQ(g->caption, kCaptionGuardBroken);
    EXPECT_EQ(g->cpu.health, 86);
    EXPECT_EQ(g->cpu.state, Stagger);
    EXPECT_FLOAT_EQ(g->hitSplash[kCpuIndex].y, 0.75f * 211.0f + 208.0f);
    EXPECT_EQ(g->cheer, 5 + 16);
    EXPECT_EQ(heard, (std::vector<HeardCue>{{CueCpuHurt, true}, {CueHit, false}}));
}

TEST_F(Hits, BothStrikeInOneStep) {
    // Both kill: the outcome on the CPU first, then the player's; the step's
    // sounds after both, in the order swing, clash, impact.
    Place(300, 380);
    Strike(g->player, HeadStrike);
    Strike(g->cpu, BodyStrike);
    g->player.health = 10;
    ResolveHits(*g);
    EXPECT_EQ(g->cpu.health, 0);
    EXPECT_EQ(g->player.health, 0);
    EXPECT_EQ(g->carafe[kPlayerIndex], 100);
    EXPECT_EQ(g->carafe[kCpuIndex], 10);
    EXPECT_EQ(g->cheer, 80);
    EXPECT_EQ(heard, (std::vector<HeardCue>{
                         {CueCpuDeath, true}, {CuePlayerDeath, true}, {CueSwing, false}, {CueHit, false}}));
    EndTest(*g);
    EXPECT_EQ(g->drawCount, 1);
    EXPECT_EQ(g->duelCount, 1);
    EXPECT_EQ(g->winCount, 0);
    EXPECT_EQ(g->phase, Result);

    // Neither kills: each staggers the other and loses its own swing.
    SetUp();
    Place(300, 380);
    Strike(g->player, BodyStrike);
    Strike(g->cpu, LegStrike);
    g->player.swingSounded = g->cpu.swingSounded = true;
    ResolveHits(*g);
    EXPECT_EQ(g->cpu.health, 82);
    EXPECT_EQ(g->player.health, 86);
    EXPECT_EQ(g->cpu.state, Stagger);
    EXPECT_EQ(g->player.state, Stagger);
    EXPECT_FALSE(g->player.hitLanded);
    EXPECT_FALSE(g->cpu.hitLanded);
    EXPECT_EQ(heard, (std::vector<HeardCue>{{CueCpuHurt, true}, {CuePlayerHurt, true}, {CueHit, false}}));
}

TEST_F(Hits, ASwingStruckDownIsLostAndTheCheerBringsTheWoman) {
    Place(300, 380);
    Strike(g->cpu, BodyStrike);
    g->cpu.hitLanded = false;
    g->cheer = 30;
    g->cheerTimer = -3.0f;
    Swing(g->player, BodyStrike, 0.6f, StrikingTime(BodyStrike));
    // The player's body strike lands on a CPU whose own swing has not yet reached its frames.
    g->cpu.stateTime = 0.1f;
    ResolveHits(*g);
    EXPECT_EQ(g->cpu.state, Stagger);
    EXPECT_FALSE(g->cpu.hitLanded);
    EXPECT_EQ(g->cheer, 46);
    EXPECT_EQ(g->cheerTimer, 1.0f);

    // Carafe and cheer stop at 100.
    g->carafe[kPlayerIndex] = 95;
    g->cheer = 98;
    StepSounds sounds;
    ApplyHit(*g, sounds, LegStrike, g->cpu);
    EXPECT_EQ(g->carafe[kPlayerIndex], 100);
    EXPECT_EQ(g->cheer, 100);
}

}  // namespace
