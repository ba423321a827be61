/*
 * Checks how a fighter's time in a state becomes one of twenty-four action frames, numbered 0 to
 * 23, and which figures the move table gives for each attack. The frame checks build a bare
 * fighter from a state, a duration and a time, so no running duel is needed. The strike durations
 * come from the same table, so a changed row also moves the frames expected here.
 */
#include <gtest/gtest.h>

#include "sim/move_table.h"

namespace {

Fighter InState(FighterState state, float duration, float time) {
    Fighter f;
    f.state = state;
    f.stateDuration = duration;
    f.stateTime = time;
    return f;
}

TEST(ActionFrame, SpinStrikeFramesFollowTheUnevenThresholds) {
    // Time must not be rounded to the nearest millisecond: 0.0469 s would become 47 and give frame
    // 1, yet frame 0 is expected until 47 is reached.
    struct Case {
        float time;
        int32_t frame;
    } cases[] = {
        {0.0f, 0},    {0.0469f, 0},  {0.047f, 1},  {0.3319f, 8}, {0.332f, 9},
        {0.5369f, 17},  // 536 ms: not yet striking
        {0.537f, 18}, {0.5989f, 19}, {0.599f, 20},  // striking from 537 to 598 ms
        {0.728f, 23}, {0.785f, 23},  {5.0f, 23},    // never 24
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionFrame(InState(SpinStrike, 0.785f, c.time)), c.frame) << "t=" << c.time;
    }
}

TEST(ActionFrame, OtherStatesDivideTheirDurationIntoTwentyFourFrames) {
    const float head = MoveSpecFor(HeadStrike).duration;
    EXPECT_EQ(ActionFrame(InState(HeadStrike, head, 0.3792f)), 13);  // first striking frame
    EXPECT_EQ(ActionFrame(InState(HeadStrike, head, 0.4374f)), 14);
    EXPECT_EQ(ActionFrame(InState(HeadStrike, head, 0.45f)), 15);    // past the last striking frame
    EXPECT_EQ(ActionFrame(InState(HeadStrike, head, 0.7f)), 23);
    EXPECT_EQ(ActionFrame(InState(LegStrike, MoveSpecFor(LegStrike).duration, 0.3384f)), 14);
    // States without a duration: frame 0 at time 0, the last frame soon after.
    EXPECT_EQ(ActionFrame(InState(Idle, 0.0f, 0.0f)), 0);
    // A zero duration must still give a valid index, 23 at most.
    EXPECT_EQ(ActionFrame(InState(Idle, 0.0f, 0.1f)), 23);
}

TEST(MoveSpecFor, RowsOfTheAttacksAndTheSpinRowForAnythingElse) {
    EXPECT_FLOAT_EQ(MoveSpecFor(HeadStrike).maxReach, 88.0f);
    EXPECT_EQ(MoveSpecFor(BodyStrike).swingSoundFrame, 8);
    EXPECT_EQ(MoveSpecFor(LegStrike).lastActiveFrame, 16);
    // Parry gets the spin row, whose frames 18 and 19 cover the 537 to 598 ms tested above.
    const MoveSpec other = MoveSpecFor(Parry);
    EXPECT_EQ(other.duration, 0.785f);
    EXPECT_EQ(other.firstActiveFrame, 18);
    EXPECT_EQ(other.lastActiveFrame, 19);
    EXPECT_EQ(other.minReach, 85.0f);
    // The spin strike's last threshold is its duration.
    EXPECT_EQ(SpinThresholds[kActionFrames - 1], static_cast<int32_t>(MoveSpecFor(SpinStrike).duration * 1000.0f + 0.5f));
}

}  // namespace
