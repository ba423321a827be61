// Whole duels played through the window procedure alone, as the program plays
// them: raw motion packets, button and wheel messages, the frame timer and a
// controlled clock, from the title click to the result and the next duel.
#include <gtest/gtest.h>

#include <new>

#include "app/window_proc.h"
#include "audio/sound.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/win.h"
#include "shared/resource_ids.h"
#include "sim/cues.h"
#include "sim/duel.h"
#include "support/headless_window.h"

namespace {

int64_t g_nowNs = 0;
int64_t FakeClock() { return g_nowNs; }

LRESULT PassiveProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

HWND DuelWindow() {
    static HWND window =
        kztest::OpenHeadlessWindow({L"KesselzornDuelTest", PassiveProc, kResMenu}, L"Kesselzorn duel test");
    return window;
}

class DuelThroughWindow : public ::testing::Test {
protected:
    HWND w = nullptr;

    void SetUp() override {
        g_nowNs = 1'000'000'000;
        PlatformSetClock(FakeClock);
        w = DuelWindow();
        ASSERT_NE(w, nullptr);
        Send(WM_KILLFOCUS);
        Send(WM_EXITMENULOOP);
        g_game.~GameState();
        new (&g_game) GameState();
        // What window creation leaves behind, with fixed seeds.
        g_game.ambientRng.seed(42);
        g_game.cpuRng.seed(4242);
        StartDuel(g_game, false);
        g_game.phase = Title;
        // The sounds really play: the strike cue's channel shows each start.
        OpenSoundChannels(g_game);
        Send(WM_SETFOCUS);
    }
    void TearDown() override {
        if (w) Send(WM_KILLFOCUS);
        CloseSoundChannels(g_game);
        PlatformSetClock(nullptr);
    }
    // The player's strike cue has three recordings taking turns: each start moves the turn on by one.
    const SoundChannel& StrikeChannel() const { return g_game.sound[CuePlayerStrike]; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return MainWindowProc(w, message, wParam, lParam); }

    // One frame: 16 ms pass and the frame timer fires.
    void Frame() {
        g_nowNs += 16'000'000;
        Send(WM_TIMER, kFrameTimerId);
    }
    void RawPacket(LONG dx, LONG dy, USHORT buttons = 0) {
        RAWINPUT p{};
        p.header.dwType = RIM_TYPEMOUSE;
        p.header.dwSize = sizeof p;
        p.mouse.usFlags = MOUSE_MOVE_RELATIVE;
        p.mouse.usButtonFlags = buttons;
        p.mouse.lLastX = dx;
        p.mouse.lLastY = dy;
        Send(WM_INPUT, 0, reinterpret_cast<LPARAM>(PlatformMakeRawInput(&p, sizeof p)));
    }
    void LeftClick() {
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
        Send(WM_LBUTTONUP);
    }
    // A middle click arrives twice, as a raw packet and as a window message.
    void MiddleClick() {
        RawPacket(0, 0, RI_MOUSE_MIDDLE_BUTTON_DOWN);
        g_nowNs += 3'000'000;
        Send(WM_MBUTTONDOWN, MK_MBUTTON);
        Frame();
        Send(WM_MBUTTONUP);
        g_nowNs += 2'000'000;
        RawPacket(0, 0, RI_MOUSE_MIDDLE_BUTTON_UP);
    }
    // Frames until the closing sequence has run, then the click for the next duel.
    void WaitOutTheClosingAndClick() {
        ASSERT_EQ(g_game.phase, Result);
        LeftClick();  // too early: ignored
        EXPECT_EQ(g_game.phase, Result);
        for (int i = 0; i < 4000 && g_game.resultClock < ClosingLength(g_game); ++i) Frame();
        ASSERT_GE(g_game.resultClock, ClosingLength(g_game));
        EXPECT_FALSE(g_game.cursorClipped);  // the timer released the cursor after the duel
        const int duels = g_game.duelCount;
        LeftClick();
        EXPECT_EQ(g_game.phase, Duel);
        EXPECT_EQ(g_game.duelCount, duels);
        EXPECT_EQ(g_game.player.health, 100);
        EXPECT_EQ(g_game.cpu.health, 100);
        EXPECT_EQ(g_game.resultClock, 0.0f);
    }
    void CheckTally(int duels, int wins, int draws) {
        EXPECT_EQ(g_game.duelCount, duels);
        EXPECT_EQ(g_game.winCount, wins);
        EXPECT_EQ(g_game.drawCount, draws);
    }
};

TEST_F(DuelThroughWindow, TitleClickDuelsResultsAndTheNextDuelKeepTheTally) {
    Send(WM_COMMAND, kCmdCpuLevelFirst);  // the weakest CPU
    EXPECT_EQ(g_game.cpuLevelIndex, 0);
    ASSERT_EQ(g_game.phase, Title);
    Send(WM_RBUTTONDOWN);  // only the left button starts a duel
    EXPECT_EQ(g_game.phase, Title);
    LeftClick();
    ASSERT_EQ(g_game.phase, Duel);
    EXPECT_TRUE(g_game.timerActive);
    ASSERT_EQ(StrikeChannel().count, 3) << "the strike cue's recordings were not prepared";

    int wins = 0, draws = 0;
    // Duel 1: walk up with raw motion, then head strikes by middle click.
    int clicksOnAFreePlayer = 0;
    for (int frame = 0; frame < 60 * 120 && g_game.phase == Duel; ++frame) {
        const float gap = g_game.cpu.x - g_game.player.x;
        const bool free = g_game.player.state == Idle || g_game.player.state == Walk || g_game.player.state == Parry;
        if (gap > 86.0f) {
            RawPacket(6, 0);
        } else if (free && frame % 8 == 0) {
            const int before = StrikeChannel().next;
            MiddleClick();
            ++clicksOnAFreePlayer;
            if (g_game.phase == Duel && g_game.player.state == HeadStrike && g_game.player.stateTime < 0.05f) {
                EXPECT_EQ(StrikeChannel().next, (before + 1) % StrikeChannel().count)
                    << "one head strike per click, echo or not";
            }
        }
        Frame();
    }
    ASSERT_EQ(g_game.phase, Result) << "the first duel did not end";
    EXPECT_GT(clicksOnAFreePlayer, 0);
    wins += g_game.player.health > 0;
    draws += g_game.player.health == 0 && g_game.cpu.health == 0;
    CheckTally(1, wins, draws);
    EXPECT_TRUE(g_game.player.health == 0 || g_game.cpu.health == 0);

    // Duel 2: the player does nothing; the CPU wins.
    WaitOutTheClosingAndClick();
    EXPECT_TRUE(g_game.cursorClipped);
    for (int frame = 0; frame < 120 * 120 && g_game.phase == Duel; ++frame) Frame();
    ASSERT_EQ(g_game.phase, Result) << "the idle duel did not end";
    EXPECT_EQ(g_game.player.health, 0);
    EXPECT_GT(g_game.cpu.health, 0);
    CheckTally(2, wins, draws);
    EXPECT_EQ(g_game.duelCount - g_game.winCount - g_game.drawCount, 2 - wins - draws);

    // And the third duel starts from the result screen.
    WaitOutTheClosingAndClick();
    CheckTally(2, wins, draws);
}

TEST_F(DuelThroughWindow, InputOutsideADuelOrWithoutFocusDoesNothing) {
    LeftClick();
    ASSERT_EQ(g_game.phase, Duel);
    Send(WM_KILLFOCUS);  // pauses
    ASSERT_EQ(g_game.phase, Pause);
    const float x = g_game.player.x;
    for (int i = 0; i < 10; ++i) RawPacket(20, 0);
    Send(WM_MOUSEWHEEL);
    Send(WM_MBUTTONDOWN);
    EXPECT_EQ(g_game.gestures.motionX, 0.0f);
    EXPECT_EQ(g_game.player.state, Idle);
    Send(WM_SETFOCUS);
    LeftClick();  // resumes
    ASSERT_EQ(g_game.phase, Duel);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(g_game.player.x, x);

    // Back in the duel the wheel parries at once.
    Send(WM_MOUSEWHEEL);
    EXPECT_EQ(g_game.player.state, Parry);
}

}  // namespace
