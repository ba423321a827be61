// The arithmetic pieces of a frame: the backdrop band, the flame cells, the hit
// splash fade, the closing-view flag, and the scenery's pure placements.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_state.h"
#include "render/compose.h"
#include "render/scene.h"

namespace {

TEST(BackdropBand, CoversTheArenaBetweenBarAndPanelRoundingOutward) {
    struct Case {
        GamePhase phase;
        int height;
        int top, rows;
    };
    const Case cases[] = {
        {Duel, 720, 94, 538},     // 94.67 down to 94, 632 exactly: rows 94..631
        {Result, 720, 94, 538},
        {Pause, 720, 94, 538},
        {Duel, 1080, 142, 806},   // both ends exact
        {Duel, 721, 94, 539},     // 633.87 rounds up to 634
        {Duel, 0, 0, 0},          // minimised: nothing to copy
        {Title, 720, 0, 720},     // the title shows the whole backdrop
        {Title, 1080, 0, 1080},
    };
    for (const Case& c : cases) {
        const BackdropRows rows = BackdropBandRows(c.phase, c.height);
        EXPECT_EQ(rows.top, c.top) << c.phase << " " << c.height;
        EXPECT_EQ(rows.height, c.rows) << c.phase << " " << c.height;
    }
}

TEST(FireBowlFlames, RunNineFramesApartAtSeventeenAndNineteenPerSecond) {
    EXPECT_EQ(LeftFlameCell(0.0f), 0);
    EXPECT_EQ(RightFlameCell(0.0f), 9);
    EXPECT_EQ(LeftFlameCell(1.0f), 17);
    EXPECT_EQ(RightFlameCell(1.0f), 4);
    // Near the wrap of the ambient clock the cells stay inside the sheet.
    EXPECT_EQ(LeftFlameCell(3599.99f), static_cast<int>(3599.99f * 17.0f) % 24);
    EXPECT_LT(RightFlameCell(3599.99f), 24);
}

TEST(HitSplash, FadesLinearlyFrom235AndIsGoneAt032) {
    EXPECT_EQ(HitSplashAlpha(0.0f), 235);
    EXPECT_EQ(HitSplashAlpha(0.16f), 117);
    EXPECT_EQ(HitSplashAlpha(0.3f), 14);
    EXPECT_EQ(HitSplashAlpha(0.32f), -1);
    EXPECT_EQ(HitSplashAlpha(1.0f), -1);  // the resting age of a splash record
}

TEST(ClosingView, IsTheResultAndAPauseEnteredFromIt) {
    GameState g;
    struct Case {
        GamePhase phase, before;
        bool closing;
    };
    const Case cases[] = {{Title, Duel, false}, {Duel, Duel, false}, {Pause, Duel, false},
                          {Pause, Result, true}, {Result, Duel, true}};
    for (const Case& c : cases) {
        g.phase = c.phase;
        g.phaseBeforePause = c.before;
        EXPECT_EQ(ClosingView(g), c.closing) << c.phase << " " << c.before;
    }
}

TEST(CheerHearts, EachHeartStandsForTwentyPointsFillingFromTheLeft) {
    const float none[5] = {0, 0, 0, 0, 0};
    const float thirty[5] = {1, 0.5f, 0, 0, 0};
    const float full[5] = {1, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(HeartFill(0, i), none[i]) << i;
        EXPECT_EQ(HeartFill(30, i), thirty[i]) << i;
        EXPECT_EQ(HeartFill(100, i), full[i]) << i;
    }
}

TEST(Lightning, FlickersTwiceWithinAThirdOfASecond) {
    EXPECT_FLOAT_EQ(LightningIntensity(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightningIntensity(0.05f), 0.5f);
    EXPECT_FLOAT_EQ(LightningIntensity(0.18f), 0.68f);
    EXPECT_NEAR(LightningIntensity(0.098f), 0.02f, 0.005f);  // the dark moment between the flickers
    EXPECT_EQ(LightningIntensity(0.27f), 0.0f);
    EXPECT_EQ(LightningIntensity(0.32f), 0.0f);
    EXPECT_EQ(LightningIntensity(-0.01f), 0.0f);  // waiting for the next flash
}

TEST(Lightning, BoltLeansLeftAsItGoesDown) {
    const ArenaPoint top = LightningBoltPoint(0, 0, 150.0f);
    const ArenaPoint bottom = LightningBoltPoint(10, 0, 150.0f);
    EXPECT_FLOAT_EQ(top.x, 142.0f);
    EXPECT_FLOAT_EQ(top.y, 75.0f);
    EXPECT_FLOAT_EQ(bottom.x, 143.0f);
    EXPECT_FLOAT_EQ(bottom.y, 145.0f);
    // Every shape keeps its jag within -8..8 of the leaning line.
    for (int shape = 0; shape < 20; ++shape)
        for (int k = 0; k < 11; ++k) {
            const float jag = LightningBoltPoint(k, shape, 150.0f).x - (150.0f - 1.3f * k);
            EXPECT_GE(jag, -8.0f - 1e-3f);
            EXPECT_LE(jag, 8.0f + 1e-3f);
        }
}

TEST(Flyer, CrossesOnAnArcWithItsWingsBeating) {
    const FlyerPose middle = ComputeFlyerPose(4.25f, true);
    EXPECT_FLOAT_EQ(middle.x, 480.0f);
    EXPECT_NEAR(middle.y, 111.0f + 3.0f * std::sin(11.475f), 1e-3f);
    EXPECT_EQ(middle.cell, 32);
    EXPECT_FLOAT_EQ(ComputeFlyerPose(0.0f, true).x, -80.0f);
    EXPECT_FLOAT_EQ(ComputeFlyerPose(0.0f, false).x, 1040.0f);
    EXPECT_FLOAT_EQ(ComputeFlyerPose(8.5f, false).x, -80.0f);
}

}  // namespace
