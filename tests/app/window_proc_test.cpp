// The window procedure driven by messages on the headless layer with a
// controlled clock: the clock stage, pause and resume, activity, the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "app/window_proc.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/win.h"
#include "shared/resource_ids.h"
#include "sim/cpu.h"
#include "sim/duel.h"
#include "support/headless_window.h"

namespace {

// Time stands still unless a test moves it, which makes step counts exact. Moving it runs nothing
// by itself: steps are taken only when a message then reaches MainWindowProc.
int64_t g_nowNs = 0;
int64_t FakeClock() { return g_nowNs; }
void AdvanceTime(double seconds) { g_nowNs += static_cast<int64_t>(seconds * 1e9); }

// The test window runs none of the game: the tests call MainWindowProc themselves.
LRESULT PassiveProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Created on first use and shared by all the tests here, so SetUp has to clear what an earlier
// test left in the window and in the game.
HWND TestWindow() {
    static HWND window =
        kztest::OpenHeadlessWindow({L"KesselzornTest", PassiveProc, kResMenu}, L"Kesselzorn test");
    return window;
}

// Drives the real window procedure against the global game state, with the fake clock installed
// before the first message and removed after the last.
class WindowProcTest : public ::testing::Test {
   protected:
    HWND w = nullptr;

    void SetUp() override {
        g_nowNs = 1'000'000'000;
        PlatformSetClock(FakeClock);
        w = TestWindow();
        ASSERT_NE(w, nullptr) << "the headless window could not be created";
        MainWindowProc(w, WM_KILLFOCUS, 0, 0);  // leave nothing running from an earlier test
        MainWindowProc(w, WM_EXITMENULOOP, 0, 0);
        // The global is destroyed and built again in place, giving every test default values at
        // the same address. The messages above come first because they still act on the old state.
        g_game.~GameState();
        new (&g_game) GameState();
    }
    void TearDown() override {
        if (w) MainWindowProc(w, WM_KILLFOCUS, 0, 0);
        PlatformSetClock(nullptr);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return MainWindowProc(w, message, wParam, lParam); }
    // The phase is set after StartDuel and before the focus message, so that the window procedure
    // decides on the timer and the cursor with the wanted phase already in place.
    void Activate(GamePhase phase) {
        if (phase == Duel) StartDuel(g_game, false);  // fighters where a duel puts them (each step checks that)
        g_game.phase = phase;
        Send(WM_SETFOCUS);
    }
    // Steps taken so far, read from the ambient clock (it moves by one step in every phase but Pause).
    static int StepsTaken() { return static_cast<int>(std::lround(g_game.ambientClock * 120.0)); }
};

TEST_F(WindowProcTest, OnlyTheListedMessagesRunTheClock) {
    Activate(Title);
    ASSERT_TRUE(g_game.clock.running);
    const UINT passive[] = {WM_PAINT, WM_SETFOCUS, WM_MOVE, WM_ERASEBKGND, WM_EXITMENULOOP};
    for (UINT message : passive) {
        // 0.05 s is six steps' worth of time, so a message that wrongly ran the clock would show
        // in the count.
        AdvanceTime(0.05);
        const int before = StepsTaken();
        Send(message);
        EXPECT_EQ(StepsTaken(), before) << "message 0x" << std::hex << message << " must not advance the clock";
    }
    const UINT active[] = {WM_TIMER, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEWHEEL, WM_MOUSEHWHEEL, WM_INPUT};
    for (UINT message : active) {
        // Drops the time left over from the messages before, so that each one accounts for exactly
        // 0.05 s * 120 = 6 steps.
        g_game.clock.accumulator = 0;
        g_game.clock.lastTick = g_nowNs;
        AdvanceTime(0.05);  // six steps
        const int before = StepsTaken();
        Send(message, message == WM_TIMER ? kFrameTimerId : 0);
        EXPECT_EQ(StepsTaken() - before, 6) << "message 0x" << std::hex << message << " must advance the clock";
    }
}

// One second would be 120 steps. Only 24 of them, 0.2 s, are taken, and the accumulator check
// shows that the other 96 are discarded and not saved for the next frame.
TEST_F(WindowProcTest, AStallCostsAtMostTwentyFourSteps) {
    Activate(Title);
    AdvanceTime(1.0);
    Send(WM_TIMER, kFrameTimerId);
    EXPECT_EQ(StepsTaken(), 24);
    EXPECT_LT(g_game.clock.accumulator, 1.0 / 120.0);
}

TEST_F(WindowProcTest, TimeSpentInactiveIsNeverSimulated) {
    Activate(Title);
    Send(WM_KILLFOCUS);
    EXPECT_FALSE(g_game.timerActive);
    EXPECT_FALSE(g_game.clock.running);
    AdvanceTime(5.0);
    Send(WM_SETFOCUS);
    Send(WM_TIMER, kFrameTimerId);
    EXPECT_EQ(StepsTaken(), 0);
    // A step is 8333333.3 ns, and the conversion to whole nanoseconds cuts it just short. The
    // extra microsecond makes sure that one full step has passed.
    AdvanceTime(1.0 / 120.0 + 1e-6);
    Send(WM_TIMER, kFrameTimerId);
    EXPECT_EQ(StepsTaken(), 1);
}

TEST_F(WindowProcTest, KeysActOncePerPress) {
    Activate(Duel);
    Send(WM_KEYDOWN, VK_ESCAPE, KEY_REPEAT_BIT | 1);
    EXPECT_EQ(g_game.phase, Duel) << "an auto-repeated Esc is ignored";
    Send(WM_KEYDOWN, VK_KEY_M, 1);
    // A repeat that was acted on would switch the setting back, so the value after both messages
    // shows that only the first press counted. The B key is tested the same way.
    Send(WM_KEYDOWN, VK_KEY_M, KEY_REPEAT_BIT | 1);
    EXPECT_TRUE(g_game.muteAll);
    Send(WM_KEYDOWN, VK_KEY_B, 1);
    Send(WM_KEYDOWN, VK_KEY_B, KEY_REPEAT_BIT | 1);
    EXPECT_FALSE(g_game.musicOn);
}

TEST_F(WindowProcTest, EscAndLeftClickPauseAndResume) {
    struct Case {
        GamePhase from;
        UINT resumeWith;
    };
    // Both phases are paused with Esc and resumed once with Esc and once with a left click.
    // Starting from Result as well shows that the paused phase is remembered and that resuming
    // does not simply go to Duel.
    for (const Case c : {Case{Duel, WM_KEYDOWN}, Case{Duel, WM_LBUTTONDOWN}, Case{Result, WM_KEYDOWN},
                         Case{Result, WM_LBUTTONDOWN}}) {
        Activate(c.from);
        Send(WM_KEYDOWN, VK_ESCAPE, 1);
        EXPECT_EQ(g_game.phase, Pause);
        EXPECT_FALSE(g_game.timerActive) << "a pause stops the frame timer";
        EXPECT_FALSE(g_game.cursorClipped);
        Send(c.resumeWith, c.resumeWith == WM_KEYDOWN ? VK_ESCAPE : MK_LBUTTON, 1);
        EXPECT_EQ(g_game.phase, c.from) << "resumes the phase it paused";
        EXPECT_TRUE(g_game.timerActive);
    }
}

TEST_F(WindowProcTest, EscInTitleOnlyStopsTheWalk) {
    Activate(Title);
    g_game.player.x = 300;
    // The target starts 100 units away from the player. Stopping the walk means pulling the target
    // back to where he stands.
    g_game.walkTargetX = 400;
    Send(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(g_game.phase, Title);
    EXPECT_FLOAT_EQ(g_game.walkTargetX, 300);
}

TEST_F(WindowProcTest, RightAndMiddleClicksOutsideADuelDoNothing) {
    for (GamePhase phase : {Title, Pause, Result}) {
        Activate(phase);
        Send(WM_RBUTTONDOWN, MK_RBUTTON);
        Send(WM_MBUTTONDOWN, MK_MBUTTON);
        EXPECT_EQ(g_game.phase, phase);
    }
}

// Restoring the window sends only a size message, and that must leave the game paused.
TEST_F(WindowProcTest, MinimisingPausesAndRestoringDoesNotResume) {
    Activate(Duel);
    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_EQ(g_game.phase, Pause);
    Send(WM_SIZE, SIZE_RESTORED, MAKELONG(1280, 720));
    EXPECT_EQ(g_game.phase, Pause);
}

TEST_F(WindowProcTest, TheMenuFreezesTheDuelWithoutPausing) {
    Activate(Duel);
    // No timer message follows this, so the 0.1 s * 120 = 12 steps expected below can only come
    // from WM_ENTERMENULOOP itself.
    AdvanceTime(0.1);
    Send(WM_ENTERMENULOOP);
    const int frozenAt = StepsTaken();
    EXPECT_EQ(frozenAt, 12) << "opening the menu first catches the simulation up";
    EXPECT_EQ(g_game.phase, Duel);
    EXPECT_FALSE(g_game.timerActive);
    EXPECT_FALSE(g_game.clock.running);
    EXPECT_FALSE(g_game.cursorClipped);
    // These 3 s would be 360 steps if the clock were not restarted when the menu closes.
    AdvanceTime(3.0);
    Send(WM_EXITMENULOOP);
    Send(WM_TIMER, kFrameTimerId);
    EXPECT_EQ(StepsTaken(), frozenAt) << "no catch-up for the time the menu was open";
    EXPECT_TRUE(g_game.timerActive);
}

TEST_F(WindowProcTest, ChoosingACpuLevelTakesEffectAtOnce) {
    Activate(Duel);
    for (int level = 0; level < kCpuLevelCount; ++level) {
        Send(WM_COMMAND, kCmdCpuLevelFirst + level);
        EXPECT_EQ(g_game.cpuLevelIndex, level);
        // The decision timer is set to the new level's base reaction time, so a wait begun under
        // the previous level does not linger.
        EXPECT_FLOAT_EQ(g_game.cpuDecisionTimer, kCpuLevels[level].reactionBase);
        HMENU levels = GetSubMenu(GetMenu(w), 0);
        for (int item = 0; item < kCpuLevelCount; ++item)
            EXPECT_EQ(GetMenuState(levels, kCmdCpuLevelFirst + item, MF_BYCOMMAND) & MF_CHECKED,
                      item == level ? MF_CHECKED : 0u)
                << "the radio mark sits on the chosen level only";
    }
}

TEST_F(WindowProcTest, TimerAndCursorClipFollowActivity) {
    Activate(Duel);
    EXPECT_TRUE(g_game.timerActive);
    EXPECT_TRUE(g_game.cursorClipped) << "the cursor is kept in the picture during an active duel";
    // The phase is changed directly, as when a step ends the duel, so the cursor stays clipped
    // until the next timer message looks at it again.
    g_game.phase = Result;
    Send(WM_TIMER, kFrameTimerId);
    EXPECT_FALSE(g_game.cursorClipped) << "the next frame after a duel ends frees the cursor";
    EXPECT_TRUE(g_game.timerActive);
    Send(WM_KILLFOCUS);
    EXPECT_EQ(g_game.phase, Pause);
    EXPECT_FALSE(g_game.timerActive);
}

TEST_F(WindowProcTest, AFailingTimerFailsCreationOrClosesTheWindow) {
    // Focus and phase are set by hand, because Activate would send WM_SETFOCUS and start the timer
    // before the failure is arranged.
    g_game.windowFocused = true;
    g_game.phase = Title;
    PlatformFailSetTimer(1);
    // In Win32, -1 as the answer to WM_CREATE makes the creation of the window fail. For a later
    // message the result is 0, and the failure shows only in the stopped timer and clock.
    EXPECT_EQ(ReevaluateActivity(g_game, w, WM_CREATE), -1);
    EXPECT_FALSE(g_game.timerActive);
    PlatformFailSetTimer(1);
    EXPECT_EQ(ReevaluateActivity(g_game, w, WM_SETFOCUS), 0);
    EXPECT_FALSE(g_game.timerActive) << "the program closes instead of running without frames";
    EXPECT_FALSE(g_game.clock.running);
}

}  // namespace
