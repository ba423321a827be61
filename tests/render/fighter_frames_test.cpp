// Which sheet and frame a fighter shows, and which pose the survivor takes in
// the closing view.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_state.h"
#include "render/scene.h"
#include "sim/move_table.h"

namespace {

Fighter InState(FighterState state, float stateTime, float stateDuration) {
    Fighter f;
    f.x = 300;
    f.state = state;
    f.stateTime = stateTime;
    f.stateDuration = stateDuration;
    return f;
}

TEST(FighterFrame, FollowsTheStateTimeOrItsOwnClock) {
    auto g = std::make_unique<GameState>();
    g->phase = Duel;
    struct Case {
        const char* what;
        Fighter f;
        int sheet, frame;
    };
    Fighter rollingAway = InState(Roll, 0.0f, 0.68f);
    rollingAway.movingAway = true;
    Fighter walking = InState(Walk, 3.0f, 0.0f);
    walking.walkPhase = 0.5f;
    Fighter shoved = InState(Shoved, 0.1f, 0.32f);
    shoved.walkPhase = 0.99f;
    const Case cases[] = {
        {"idle at 0.8 s", InState(Idle, 0.8f, 0.0f), 0, 24},
        {"idle loops after 1.6 s", InState(Idle, 2.4f, 0.0f), 0, 24},
        {"parry loops every 1.05 s", InState(Parry, 1.05f + 0.525f, 0.0f), 5, 24},
        {"leg strike half way", InState(LegStrike, 0.29f, 0.58f), 4, 24},
        {"leg strike at its end", InState(LegStrike, 0.58f, 0.58f), 4, 47},
        {"spin strike in action frame 17", InState(SpinStrike, 0.52f, 0.785f), 8, 17},
        {"tumble lying", InState(Tumble, 0.5f * 1.1f, 1.1f), 7, 47},
        {"tumble rising", InState(Tumble, 0.775f * 1.1f, 1.1f), 7, 23},
        {"tumble start", InState(Tumble, 0.0f, 1.1f), 7, 0},
        {"roll away plays backwards", rollingAway, 13, 47},
        {"walk follows the distance walked", walking, 1, 24},
        {"shoved uses the walk sheet", shoved, 1, 47},
        {"duck keeps its own sheet", InState(Duck, 0.345f, 0.69f), 11, 24},
    };
    for (const Case& c : cases) {
        const FighterFrame frame = ChooseFighterFrame(*g, c.f, false);
        EXPECT_EQ(frame.sheet, c.sheet) << c.what;
        EXPECT_EQ(frame.frame, c.frame) << c.what;
    }
    EXPECT_EQ(ActionFrame(InState(SpinStrike, 0.52f, 0.785f)), 17);
}

TEST(FighterFrame, LoopsOnTheAmbientClockOnTheTitleAndInTheClosingView) {
    auto g = std::make_unique<GameState>();
    const Fighter idle = InState(Idle, 0.8f, 0.0f);
    g->ambientClock = 0.4f;  // a quarter of the breathing cycle: frame 12
    g->phase = Title;
    EXPECT_EQ(ChooseFighterFrame(*g, idle, false).frame, 12);
    g->phase = Result;
    EXPECT_EQ(ChooseFighterFrame(*g, idle, true).frame, 12);
    g->phase = Pause;  // a pause from the duel keeps the frozen state time
    EXPECT_EQ(ChooseFighterFrame(*g, idle, false).frame, 24);
}

TEST(FighterFrame, HeadlessBodyCollapsesOverTheFirst105Seconds) {
    auto g = std::make_unique<GameState>();
    g->phase = Result;
    Fighter f = InState(Collapse, 0.55f, 0.55f);
    f.beheaded = true;
    f.health = 0;
    for (float t : {0.0f, 0.525f, 1.05f, 30.0f}) {
        g->resultClock = t;
        const FighterFrame frame = ChooseFighterFrame(*g, f, true);
        EXPECT_EQ(frame.sheet, 9);
        EXPECT_EQ(frame.frame, t == 0.0f ? 0 : t < 1.0f ? 24 : 47) << t;
    }
}

TEST(BladeWipe, TakesUpSwingsAndPutsAwayTheCloth) {
    // d + r = 4 s: two whole swings of the ping-pong table plus four entries.
    struct Case {
        float d;
        int cell;
    };
    const Case cases[] = {
        {0.0f, 0},  {0.18f, 1}, {0.71f, 3},    // taking up the cloth
        {0.72f, 4}, {1.2f, 8},                 // the swing starts at entry 0 (cell 4)
        {3.27f, 7},                            // entry 23 mod 10, just before the end
        {3.3f, 8},  {3.5f, 9}, {4.0f, 11},     // putting it away
        {5.0f, 11},                            // after the last removal has ended
    };
    for (const Case& c : cases) EXPECT_EQ(BladeWipeCell(c.d, 4.0f - c.d), c.cell) << c.d;
    // A short removal leaves no room for a whole swing: n = 0, four entries only.
    EXPECT_EQ(BladeWipeCell(0.72f + 0.5f, 0.75f), 7);
}

// A player who has beheaded the CPU; the woman comes from the right, the side he
// turns to, so she needs no turn at the meeting point.
std::unique_ptr<GameState> PlayerWonByBeheading() {
    auto g = std::make_unique<GameState>();
    g->phase = Result;
    g->player.x = 400;
    g->cpu.x = 600;
    g->cpu.health = 0;
    g->cpu.beheaded = true;
    g->closingHasWinner = true;
    g->closingBeheading = true;
    g->closing = {842.0f, 486.0f, 448.0f, 2.3f, 0.9f, +1, false};
    g->closingWomanOnRight = true;
    return g;
}

TEST(ClosingPose, SurvivorSalutesWaitsIsHiddenAndStandsInProfile) {
    auto g = PlayerWonByBeheading();
    const float embrace = 2.3f + 0.0f + 0.9f + 2.75f;
    struct Case {
        float t;
        ClosingPose pose;
        int cell;
    };
    const Case cases[] = {
        {0.1f, ClosingPose::Normal, 0},
        {0.3f, ClosingPose::Salute, 0},
        {1.0f, ClosingPose::Salute, 23},
        {1.5f, ClosingPose::Salute, 24},
        {2.7f, ClosingPose::Salute, static_cast<int>((2.75f - 2.7f) / 0.47f * 24 + 0.5f)},
        {2.75f, ClosingPose::Profile, 0},
        {embrace - 0.01f, ClosingPose::Profile, 0},
        {embrace, ClosingPose::Hidden, 0},
        {embrace + 3.49f, ClosingPose::Hidden, 0},
        {embrace + 3.5f + 0.55f, ClosingPose::Profile, 6},  // stepping through the walk once
        {embrace + 3.5f + 1.2f, ClosingPose::Profile, 0},
    };
    for (const Case& c : cases) {
        g->resultClock = c.t;
        const ClosingPoseChoice choice = ChooseClosingPose(*g, kPlayerIndex);
        EXPECT_EQ(choice.pose, c.pose) << c.t;
        EXPECT_EQ(choice.cell, c.cell) << c.t;
        EXPECT_EQ(ChooseClosingPose(*g, kCpuIndex).pose, ClosingPose::Normal) << c.t;  // the dead stay as they fell
    }
}

TEST(ClosingPose, NearWinnerTurnsAboutFirstAndFacesLeftInProfile) {
    auto g = PlayerWonByBeheading();
    g->closingBeheading = false;
    g->cpu.beheaded = false;
    g->closing.winnerNear = true;
    g->closing.facing = -1;
    g->closing.meetX = 314;
    for (float t : {0.9f, 0.9f + 0.21f, 0.9f + 0.419f}) {
        g->resultClock = t;
        const ClosingPoseChoice choice = ChooseClosingPose(*g, kPlayerIndex);
        EXPECT_EQ(choice.pose, ClosingPose::Turn) << t;
        EXPECT_EQ(choice.cell, std::min(static_cast<int>((t - 0.9f) * 12 / 0.42f), 11)) << t;
    }
    g->resultClock = 0.9f + 0.5f;
    const ClosingPoseChoice profile = ChooseClosingPose(*g, kPlayerIndex);
    EXPECT_EQ(profile.pose, ClosingPose::Profile);
    EXPECT_TRUE(profile.mirrored);
}

TEST(ClosingPose, BladeWipingWinsOverEverythingOnceTheRemovalsRun) {
    auto g = std::make_unique<GameState>();
    g->phase = Result;
    g->cpu.health = 0;
    g->cpu.slainByHeadStrike = true;
    g->closingHasWinner = true;
    g->closing.facing = -1;  // the player turned away from the body: mirrored
    g->removals.count = 1;
    g->removals.entries[0].startTime = 10.0f;
    g->removals.endTime = 14.0f;
    g->resultClock = 9.99f;
    EXPECT_NE(ChooseClosingPose(*g, kPlayerIndex).pose, ClosingPose::BladeWipe);
    g->resultClock = 10.0f;
    const ClosingPoseChoice wipe = ChooseClosingPose(*g, kPlayerIndex);
    EXPECT_EQ(wipe.pose, ClosingPose::BladeWipe);
    EXPECT_EQ(wipe.cell, 0);
    EXPECT_TRUE(wipe.mirrored);
    EXPECT_EQ(ChooseClosingPose(*g, kCpuIndex).pose, ClosingPose::Fallen);
    g->closing.facing = +1;
    EXPECT_FALSE(ChooseClosingPose(*g, kPlayerIndex).mirrored);
}

}  // namespace
