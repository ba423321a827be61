#include <cmath>

#include "input/raw_mouse.h"
#include "platform/testing/headless.h"
#include "platform/win.h"
#include "sim/cues.h"
#include "sim/duel_fixture.h"
#include "sim/fighter.h"
#include "sim/gestures.h"

namespace {

// The time the events carry, ms.
int64_t g_nowMs = 0;
uint64_t Now() { return static_cast<uint64_t>(g_nowMs); }

class Gestures : public DuelTest {
public:
    void SetUp() override {
        DuelTest::SetUp();
        g_nowMs = 1000000;
        QuietCpu();
        QuietSky();
    }
    // Simulated time passes: steps of 1/120 s, the event time along with them.
    void Wait(float seconds) {
        const int steps = static_cast<int>(std::lround(seconds * 120.0f));
        for (int i = 0; i < steps; ++i) {
            StepSimulation(*g, kStepSeconds);
            g_nowMs += 8;  // close enough to 1/120 s for the 140 ms echo window
        }
    }
    int StrikeStarts() const {
        int n = 0;
        for (const HeardCue& c : heard) n += c.channel == CuePlayerStrike;
        return n;
    }
    // One burst of motion: `packets` packets of (dx, dy), one per step.
    void Move(float dx, float dy, int packets) {
        for (int i = 0; i < packets; ++i) {
            AccumulateMotion(*g, dx, dy);
            Wait(kStepSeconds);
        }
    }
};

TEST_F(Gestures, MiddleClickCountsOnceArrivingOnBothPathsInEitherOrder) {
    for (bool rawFirst : {true, false}) {
        SetUp();
        MouseButtonEvent(*g, kButtonMiddle, true, rawFirst, Now());
        g_nowMs += 139;
        MouseButtonEvent(*g, kButtonMiddle, true, !rawFirst, Now());  // the echo
        EXPECT_EQ(g->player.state, HeadStrike);
        EXPECT_EQ(StrikeStarts(), 1);
        EXPECT_EQ(g->gestures.heldButtons, kButtonMiddle);
        g_nowMs += 50;
        MouseButtonEvent(*g, kButtonMiddle, false, !rawFirst, Now());
        g_nowMs += 20;
        MouseButtonEvent(*g, kButtonMiddle, false, rawFirst, Now());  // the echo
        EXPECT_EQ(g->gestures.heldButtons, 0);
        for (const MiddleEcho& e : g->gestures.echoRing) EXPECT_FALSE(e.live);

        // A later second click on one path alone is a click of its own.
        EnterState(g->player, Idle);
        g_nowMs += 500;
        MouseButtonEvent(*g, kButtonMiddle, true, rawFirst, Now());
        EXPECT_EQ(StrikeStarts(), 2);
        MouseButtonEvent(*g, kButtonMiddle, false, rawFirst, Now());
        TearDown();
    }
}

TEST_F(Gestures, CopiesFurtherApartThanTheEchoWindowAreTwoEvents) {
    MouseButtonEvent(*g, kButtonMiddle, true, true, Now());
    g_nowMs += 140;
    MouseButtonEvent(*g, kButtonMiddle, true, false, Now());  // too late for an echo: a press of a held button
    int live = 0;
    for (const MiddleEcho& e : g->gestures.echoRing) live += e.live;
    EXPECT_EQ(live, 2);
    EXPECT_EQ(StrikeStarts(), 1);
    // The same path twice is never an echo.
    MouseButtonEvent(*g, kButtonMiddle, false, false, Now());
    MouseButtonEvent(*g, kButtonMiddle, false, false, Now());
    EXPECT_EQ(g->gestures.echoNext, 4);
}

TEST_F(Gestures, ChordWindowTellsStrikesFromTheSpin) {
    struct Case {
        const char* what;
        int secondButton;       // 0 none
        float secondAfter;      // s after the first press
        float releaseAfter;     // s after the first press; both buttons released then
        int32_t first;          // state after the first 0.2 s
        float firstAt;          // when it started, s after the first press
    } cases[] = {
        {"short left click: body strike at the release", 0, 0, 0.05f, BodyStrike, 0.05f},
        {"left held: body strike when the window ends", 0, 0, 0.5f, BodyStrike, 0.085f},
        {"right click: leg strike", -1, 0, 0.05f, LegStrike, 0.05f},
        {"right 50 ms after left: one spin", kButtonRight, 0.05f, 0.3f, SpinStrike, 0.05f},
        {"right 100 ms after left: body strike, the leg request dropped", kButtonRight, 0.1f, 0.3f, BodyStrike, 0.085f},
    };
    for (const Case& c : cases) {
        SetUp();
        const int first = c.secondButton == -1 ? kButtonRight : kButtonLeft;
        float now = 0;
        float startedAt = -1;
        int attacksStarted = 0;
        int32_t lastState = Idle;
        float lastTime = 0;
        // Counts every attack that begins, whether from a button event or inside a step.
        auto observe = [&] {
            const Fighter& p = g->player;
            if (IsAttack(p.state) && (p.state != lastState || p.stateTime < lastTime)) {
                ++attacksStarted;
                if (startedAt < 0) startedAt = now;
                EXPECT_EQ(p.state, c.first) << c.what;
            }
            lastState = p.state;
            lastTime = p.stateTime;
        };
        MouseButtonEvent(*g, first, true, false, Now());
        observe();
        bool released = false, secondPressed = c.secondButton <= 0;
        while (now < 1.0f) {
            if (!secondPressed && now >= c.secondAfter - 1e-4f) {
                MouseButtonEvent(*g, c.secondButton, true, false, Now());
                secondPressed = true;
            }
            if (!released && now >= c.releaseAfter - 1e-4f) {
                MouseButtonEvent(*g, first, false, false, Now());
                if (c.secondButton > 0) MouseButtonEvent(*g, c.secondButton, false, false, Now());
                released = true;
            }
            observe();
            Wait(kStepSeconds);
            now += kStepSeconds;
            observe();
        }
        EXPECT_NEAR(startedAt, c.firstAt, 0.0125f) << c.what;
        EXPECT_EQ(attacksStarted, 1) << c.what;
        EXPECT_EQ(g->player.state, Idle) << c.what;
        EXPECT_EQ(g->gestures.heldButtons, 0) << c.what;
        EXPECT_EQ(g->gestures.pendingButton, 0) << c.what;
        EXPECT_EQ(StrikeStarts(), c.first == SpinStrike ? 1 : 0) << c.what;
        TearDown();
    }
}

TEST_F(Gestures, TheStrikeThatStartedIsTheOneAskedFor) {
    MouseButtonEvent(*g, kButtonLeft, true, false, Now());
    Wait(0.05f);
    MouseButtonEvent(*g, kButtonRight, true, false, Now());
    EXPECT_EQ(g->player.state, SpinStrike);
    EXPECT_FLOAT_EQ(g->player.stateDuration, 0.785f);
    MouseButtonEvent(*g, kButtonLeft, false, false, Now());
    MouseButtonEvent(*g, kButtonRight, false, false, Now());
    EXPECT_EQ(g->player.state, SpinStrike);
}

TEST_F(Gestures, HeadStrikePressedLateInAnActionIsBufferedBriefly) {
    struct Case {
        float leftOfAction;
        bool performed;
    } cases[] = {{0.2f, true}, {0.3f, false}};
    for (const Case& c : cases) {
        SetUp();
        Swing(g->player, BodyStrike, 0.6f, 0.6f - c.leftOfAction);
        g->player.hitLanded = g->player.swingSounded = true;
        MouseButtonEvent(*g, kButtonMiddle, true, false, Now());
        EXPECT_EQ(g->gestures.bufferedHeadStrike > 0.0f, c.performed);
        bool started = false;
        for (int i = 0; i < 60 && !started; ++i) {
            Wait(kStepSeconds);
            started = g->player.state == HeadStrike;
        }
        EXPECT_EQ(started, c.performed) << c.leftOfAction;
        EXPECT_EQ(StrikeStarts(), c.performed ? 1 : 0);
        TearDown();
    }
}

TEST_F(Gestures, WheelParriesOnlyAFreePlayerAndBlocksStrikesWhileHeld) {
    Swing(g->player, BodyStrike, 0.6f, 0.1f);
    WheelParry(*g);
    EXPECT_FALSE(g->gestures.parryHeld);
    EXPECT_EQ(g->player.state, BodyStrike);

    EnterState(g->player, Walk);
    WheelParry(*g);
    EXPECT_EQ(g->player.state, Parry);
    EXPECT_FLOAT_EQ(g->gestures.parryTime, 0.65f);
    MouseButtonEvent(*g, kButtonLeft, true, false, Now());
    MouseButtonEvent(*g, kButtonLeft, false, false, Now());
    EXPECT_EQ(g->player.state, Parry);  // refused while the parry is held
    Wait(0.6f);
    EXPECT_EQ(g->player.state, Parry);
    Wait(0.1f);
    EXPECT_NE(g->player.state, Parry);

    // A head strike cuts a parry short.
    WheelParry(*g);
    MouseButtonEvent(*g, kButtonMiddle, true, false, Now());
    EXPECT_EQ(g->player.state, HeadStrike);
    EXPECT_FALSE(g->gestures.parryHeld);
}

TEST_F(Gestures, BurstsBecomeWalksJumpsDucksAndRolls) {
    struct Case {
        const char* what;
        float dx, dy;
        int32_t state;
        int side;  // of the evasion
    } cases[] = {
        {"up", 0, -3, Jump, 0},           {"up right", 3, -3, Jump, 1},  {"up left", -3, -4, Jump, -1},
        {"down", 0.5f, 3, Duck, 0},       {"down left", -3, 3, Roll, -1}, {"down right", 3, 4, Roll, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(300, 600);
        Move(c.dx, c.dy, 5);
        EXPECT_EQ(g->player.state, c.state) << c.what;
        const float distance = c.state == Roll ? 112.0f : c.state == Jump ? 98.0f : 0.0f;
        EXPECT_FLOAT_EQ(g->player.moveDistance, distance * c.side) << c.what;
        TearDown();
    }

    // Sideways: the target moves up to 22 units per evaluation, and the walk
    // stops 85 ms after the mouse does.
    SetUp();
    Place(300, 600);
    Move(10, 1, 5);
    EXPECT_EQ(g->player.state, Walk);
    EXPECT_FLOAT_EQ(g->walkTargetX, 322.0f);
    Wait(0.085f);
    EXPECT_EQ(g->walkTargetX, g->player.x);
    const float stoppedAt = g->player.x;
    Wait(0.1f);
    EXPECT_EQ(g->player.x, stoppedAt);
}

TEST_F(Gestures, OneEvasionPerBurstAndSmallBurstsDoNothing) {
    Place(300, 600);
    // Continuous upward motion: one jump, however long it goes on.
    for (int i = 0; i < 180; ++i) Move(0, -2, 1);
    EXPECT_EQ(g->player.state, Idle);  // the one jump is over
    EXPECT_TRUE(g->gestures.evasionLatched);
    // After a pause of 0.09 s the next burst may jump again.
    Wait(0.1f);
    Move(0, -3, 5);
    EXPECT_EQ(g->player.state, Jump);

    // A burst below 5 units on both axes until the mouse rests: nothing.
    SetUp();
    Place(300, 600);
    Move(0, 1, 4);
    Wait(0.2f);
    EXPECT_EQ(g->player.state, Idle);
    EXPECT_EQ(g->gestures.motionY, 0.0f);
    // A slow drift that reaches 5 while it goes on is evaluated.
    Move(0, 0.5f, 12);
    EXPECT_EQ(g->player.state, Duck);
}

TEST_F(Gestures, StrikeRequestStopsTheWalkAtOnce) {
    Place(300, 600);
    Move(10, 0, 4);
    ASSERT_EQ(g->player.state, Walk);
    Swing(g->player, LegStrike, 0.58f, 0.1f);  // busy: the request is refused...
    MouseButtonEvent(*g, kButtonMiddle, true, false, Now());
    EXPECT_EQ(g->walkTargetX, g->player.x);     // ...but the walk stops all the same
}

RAWINPUT MousePacket(USHORT flags, LONG x, LONG y, USHORT buttons = 0) {
    RAWINPUT p{};
    p.header.dwType = RIM_TYPEMOUSE;
    p.header.dwSize = sizeof(RAWINPUT);
    p.mouse.usFlags = flags;
    p.mouse.usButtonFlags = buttons;
    p.mouse.lLastX = x;
    p.mouse.lLastY = y;
    return p;
}

TEST_F(Gestures, RawPacketsRelativeAbsoluteShortAndForeign) {
    RAWINPUT p = MousePacket(MOUSE_MOVE_RELATIVE, 7, -3);
    HandleRawMouse(*g, PlatformMakeRawInput(&p, sizeof(p)), Now());
    EXPECT_EQ(g->gestures.motionX, 7.0f);
    EXPECT_EQ(g->gestures.motionY, -3.0f);

    ResetGestures(*g);
    p = MousePacket(MOUSE_MOVE_ABSOLUTE, 30000, 30000);
    HandleRawMouse(*g, PlatformMakeRawInput(&p, sizeof(p)), Now());
    EXPECT_EQ(g->gestures.motionX, 0.0f);  // the first absolute packet only sets the reference
    EXPECT_TRUE(g->gestures.absoluteSeen);
    p = MousePacket(MOUSE_MOVE_ABSOLUTE, 30000 + 65535 / 96, 30000 - 65535 / 54);
    HandleRawMouse(*g, PlatformMakeRawInput(&p, sizeof(p)), Now());
    EXPECT_NEAR(g->gestures.motionX, 10.0f, 0.02f);
    EXPECT_NEAR(g->gestures.motionY, -10.0f, 0.02f);

    ResetGestures(*g);
    p = MousePacket(MOUSE_MOVE_RELATIVE, 7, 0, RI_MOUSE_MIDDLE_BUTTON_DOWN);
    HandleRawMouse(*g, PlatformMakeRawInput(&p, 47), Now());  // short: ignored
    p.header.dwType = 1;                               // a keyboard: ignored
    HandleRawMouse(*g, PlatformMakeRawInput(&p, sizeof(p)), Now());
    EXPECT_EQ(g->gestures.motionX, 0.0f);
    EXPECT_EQ(g->gestures.heldButtons, 0);

    p = MousePacket(MOUSE_MOVE_RELATIVE, 0, 0, RI_MOUSE_MIDDLE_BUTTON_DOWN | RI_MOUSE_LEFT_BUTTON_DOWN);
    HandleRawMouse(*g, PlatformMakeRawInput(&p, sizeof(p)), Now());
    EXPECT_EQ(g->gestures.heldButtons, kButtonMiddle);  // left comes only as a window message
    EXPECT_EQ(g->player.state, HeadStrike);
    MouseButtonEvent(*g, kButtonMiddle, true, false, Now());  // its window-message copy
    EXPECT_EQ(StrikeStarts(), 1);
}

}  // namespace
