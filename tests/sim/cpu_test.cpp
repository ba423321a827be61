#include <set>

#include "audio/sound.h"
#include "sim/cpu.h"
#include "sim/duel_fixture.h"
#include "sim/fighter.h"
#include "sim/move_table.h"

namespace {

using Cpu = DuelTest;

// How many draws the CPU generator advanced past `before`.
int DrawsSince(std::mt19937 before, const std::mt19937& after) {
    for (int n = 0; n < 16; ++n) {
        if (before == after) return n;
        before();
    }
    return -1;
}

TEST_F(Cpu, LevelTableRowsAreTheMenuLevels) {
    EXPECT_FLOAT_EQ(kCpuLevels[0].reactionBase, 0.68f);
    EXPECT_FLOAT_EQ(kCpuLevels[2].parryChance, 0.45f);
    EXPECT_FLOAT_EQ(kCpuLevels[4].walkSpeed, 167.0f);
}

TEST_F(Cpu, DecisionsAreSpacedByTheLevelsReactionTimes) {
    struct Case {
        int level;
        float shortest, longest;
    } cases[] = {{0, 0.68f, 1.08f}, {4, 0.13f, 0.29f}};
    for (const Case& c : cases) {
        SetUp();
        g->cpuLevelIndex = c.level;
        Place(200, 390);  // too far for anything but standing
        for (int i = 0; i < 200; ++i) {
            CpuDecide(*g);
            EXPECT_GE(g->cpuDecisionTimer, c.shortest);
            EXPECT_LT(g->cpuDecisionTimer, c.longest);
            EXPECT_EQ(g->cpu.state, Idle);
        }
    }
}

TEST_F(Cpu, DrawsAreMadeOnlyWhereTheRuleReachesThem) {
    struct Case {
        const char* what;
        float distance;
        FighterState playerState;
        float playerTime;
        bool playerHitLanded;
        int draws;  // for a CPU at level 1 whose evade, attack and parry draws all fail (seed chosen below)
    } cases[] = {
        {"far: only the timer", 190.0f, Idle, 0, false, 1},
        {"within parry distance: timer and parry", 160.0f, Idle, 0, false, 2},
        {"within attack distance: timer, attack, parry", 100.0f, Idle, 0, false, 3},
        {"a threat at 160 is not evaded", 160.0f, HeadStrike, 0.1f, false, 2},
        {"a head strike past frame 14 is no threat", 100.0f, HeadStrike, 0.45f, false, 3},
        {"a swing already spent is no threat", 100.0f, HeadStrike, 0.1f, true, 3},
        {"a live threat: timer, evade, attack, parry", 100.0f, HeadStrike, 0.1f, false, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        g->cpuLevelIndex = 0;
        Place(300, 300 + c.distance);
        Swing(g->player, c.playerState, c.playerState == Idle ? 0.0f : 0.7f, c.playerTime);
        g->player.hitLanded = c.playerHitLanded;
        // Find a generator state whose draws after the timer all exceed the level's chances.
        for (uint32_t seed = 1;; ++seed) {
            g->cpuRng.seed(seed);
            std::mt19937 probe = g->cpuRng;
            probe();
            bool allHigh = true;
            for (int i = 0; i < 3; ++i) allHigh &= (probe() >> 16) * (1.0f / 65536.0f) > 0.5f;
            if (allHigh) break;
        }
        const std::mt19937 before = g->cpuRng;
        CpuDecide(*g);
        EXPECT_EQ(DrawsSince(before, g->cpuRng), c.draws) << c.what;
        EXPECT_EQ(g->cpu.state, Idle) << c.what;
    }
}

TEST_F(Cpu, EvadesAwayUnlessNearTheRightWallAndNeverJumpsInPlace) {
    std::set<int32_t> seen;
    for (float cpuX : {500.0f, 820.0f}) {
        for (uint32_t seed = 1; seed < 400; ++seed) {
            SetUp();
            g->cpuLevelIndex = 4;
            g->cpuRng.seed(seed);
            Place(cpuX - 100.0f, cpuX);
            Swing(g->player, BodyStrike, 0.6f, 0.1f);
            CpuDecide(*g);
            const Fighter& cpu = g->cpu;
            if (cpu.state != Duck && cpu.state != Jump && cpu.state != Roll) continue;
            seen.insert(cpu.state);
            if (cpu.state == Duck) {
                EXPECT_EQ(cpu.moveDistance, 0.0f);
            } else {
                const float away = cpuX < 800.0f ? 1.0f : -1.0f;
                EXPECT_GT(cpu.moveDistance * away, 0.0f) << "at " << cpuX;
            }
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Cpu, AttackChoiceByDistance) {
    struct Case {
        float distance;
        std::set<int32_t> allowed;
    } cases[] = {
        {104.0f, {BodyStrike, LegStrike}},
        {95.0f, {BodyStrike, LegStrike, SpinStrike}},
        {88.0f, {HeadStrike, BodyStrike, LegStrike, SpinStrike}},
        {70.0f, {HeadStrike, BodyStrike, LegStrike}},
    };
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed < 600; ++seed) {
            SetUp();
            g->cpuLevelIndex = 4;
            g->cpuRng.seed(seed);
            Place(300, 300 + c.distance);
            CpuDecide(*g);
            if (IsAttack(g->cpu.state)) {
                seen.insert(g->cpu.state);
                EXPECT_FLOAT_EQ(g->cpu.stateDuration, MoveSpecFor(g->cpu.state).duration);
                const bool warCry = g->cpu.state == HeadStrike || g->cpu.state == SpinStrike;
                EXPECT_EQ(heard.size(), warCry ? 1u : 0u);
                if (warCry) {
                    EXPECT_EQ(heard[0], (HeardCue{CueCpuStrike, true}));
                }
            }
        }
        EXPECT_EQ(seen, c.allowed) << "at " << c.distance;
    }
}

TEST_F(Cpu, WalksToItsPreferredDistanceAndBacksOffWhenSplattered) {
    QuietCpu();
    Place(300, 600);
    for (int i = 0; i < 600; ++i) DriveCpu(*g, kStepSeconds);
    EXPECT_NEAR(g->cpu.x, 386.0f, 0.01f);
    EXPECT_EQ(g->cpu.state, Idle);

    g->cpu.health = 32;
    for (int i = 0; i < 600; ++i) DriveCpu(*g, kStepSeconds);
    EXPECT_NEAR(g->cpu.x, 399.0f, 0.01f);

    // Splattered: backs away at 0.3 of its speed, decides nothing.
    g->cpuDecisionTimer = -1.0f;
    g->cpu.splatTimer = 2.0f;
    const float before = g->cpu.x;
    const std::mt19937 rngBefore = g->cpuRng;
    DriveCpu(*g, 0.1f);
    EXPECT_EQ(g->cpu.state, Walk);
    EXPECT_GT(g->cpu.x, before);
    EXPECT_LE(g->cpu.x - before, 0.3f * 132.0f * 0.1f + 1e-4f);
    EXPECT_EQ(g->cpuDecisionTimer, -1.0f);
    EXPECT_TRUE(rngBefore == g->cpuRng);

    // Busy: nothing at all; the first free step decides.
    g->cpu.splatTimer = 0;
    Swing(g->cpu, Stagger, 0.24f, 0.0f);
    DriveCpu(*g, kStepSeconds);
    EXPECT_EQ(g->cpuDecisionTimer, -1.0f);
    g->cpu.state = Idle;
    DriveCpu(*g, kStepSeconds);
    EXPECT_GT(g->cpuDecisionTimer, 0.0f);
}

}  // namespace
