// The HUD's arithmetic and choices: health bars, the fight clock, the caption
// row, when the caption shows and the panel heading.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "app/game_state.h"
#include "render/scene.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(HealthBar, GrowsThreeUnitsPerHitPointFromTheOuterEnd) {
    struct Case {
        int fighter;
        int32_t health;
        RECT bar;
    };
    const Case cases[] = {
        {kPlayerIndex, 37, {34, 40, 145, 49}},  {kCpuIndex, 37, {815, 40, 926, 49}},
        {kPlayerIndex, 0, {34, 40, 34, 49}},    {kCpuIndex, 0, {926, 40, 926, 49}},
        {kPlayerIndex, 100, {34, 40, 334, 49}}, {kCpuIndex, 100, {626, 40, 926, 49}},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameRect(HealthBarRect(c.fighter, c.health), c.bar)) << c.health;
    // A full bar leaves two units of track at the inner end.
    EXPECT_EQ(HealthTrackRect(kPlayerIndex).right - HealthBarRect(kPlayerIndex, 100).right, 2);
    EXPECT_EQ(HealthBarRect(kCpuIndex, 100).left - HealthTrackRect(kCpuIndex).left, 2);
}

TEST(FightClock, ShowsMinutesAndSecondsUpTo9999And59) {
    struct Case {
        double seconds;
        const wchar_t* text;
    };
    const Case cases[] = {{0.0, L"00:00"},      {75.9, L"01:15"},       {3600.0, L"60:00"},
                          {5999.99, L"99:59"},  {6000.0, L"100:00"},    {599999.0, L"9999:59"},
                          {1e9, L"9999:59"}};
    for (const Case& c : cases) {
        wchar_t text[24];
        FormatFightClock(c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST(HitCaption, RowFollowsTheWholeText) {
    EXPECT_EQ(CaptionRow(L"TREFFER"), 0);
    EXPECT_EQ(CaptionRow(L""), 0);
    EXPECT_EQ(CaptionRow(L"PARIERT"), 1);
    EXPECT_EQ(CaptionRow(L"DECKUNG GEBROCHEN"), 2);
    EXPECT_EQ(CaptionRow(L"PARIERT "), 0);
    EXPECT_EQ(CaptionRow(L"DECKUNG"), 0);
    EXPECT_EQ(CaptionRow(nullptr), 0);
}

TEST(HitCaption, ShowsInTheDuelWhileTimedAndBrieflyAfterTheEnd) {
    auto g = std::make_unique<GameState>();
    struct Case {
        GamePhase phase;
        float captionTimer, resultClock;
        bool shown;
    };
    const Case cases[] = {
        {Duel, 0.1f, 0.0f, true},   {Duel, 0.0f, 0.0f, false},   {Duel, -0.5f, 0.0f, false},
        {Pause, 0.3f, 0.0f, false},  // a pause hides it even while its timer runs
        {Result, 0.0f, 0.41f, true}, {Result, 0.0f, 0.42f, false}, {Title, 0.3f, 0.0f, false},
    };
    for (const Case& c : cases) {
        g->phase = c.phase;
        g->captionTimer = c.captionTimer;
        g->resultClock = c.resultClock;
        EXPECT_EQ(HitCaptionShown(*g), c.shown) << c.phase << " " << c.captionTimer << " " << c.resultClock;
    }
}

TEST(PanelHeading, NamesThePauseOrTheOutcome) {
    auto g = std::make_unique<GameState>();
    struct Case {
        GamePhase phase;
        int32_t playerHealth, cpuHealth;
        const wchar_t* heading;
    };
    const Case cases[] = {
        {Pause, 0, 0, L"Pause"},          {Result, 0, 0, L"Unentschieden"},
        {Result, 40, 0, L"Duell gewonnen"}, {Result, 0, 12, L"Duell verloren"},
    };
    for (const Case& c : cases) {
        g->phase = c.phase;
        g->player.health = c.playerHealth;
        g->cpu.health = c.cpuHealth;
        EXPECT_STREQ(PanelHeading(*g), c.heading);
    }
}

}  // namespace
