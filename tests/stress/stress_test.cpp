// The real game window under abuse, through the platform's queue with a
// replaced clock (so a minute of play runs in seconds): a stall of several
// seconds, a clock that jumps backwards, the window at 1 by 1 and 7680 by 4320,
// the focus toggled every frame for a minute, 100 Hz button mashing for a
// minute, and an inactive game left alone. After every message: the arena's
// invariants (no NaN anywhere), the activity rules and no cursor clip or pointer
// grab left behind; over the long runs the heap stays flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "headless_game.h"
#include "platform/draw/gdiplus_cells.h"
#include "sim/duel.h"
#include "support/sdl_events.h"

namespace {

using namespace kzgame;

constexpr int kWidth = 640;  // small: the long runs paint every frame
constexpr int kHeight = 360;
constexpr int64_t kFrame = 16 * kMs;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapMeasurable = false;  // the sanitizer's allocator keeps freed memory in quarantine
#else
constexpr bool kHeapMeasurable = true;
#endif

// Bytes allocated and not freed, without the sprite cell cache (which grows up
// to its fixed budget as new cells and scales are drawn, by design).
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - CellCacheBytes();
}

class Stress : public ::testing::Test {
protected:
    HWND w = nullptr;
    GameState& g = g_game;
    int failures = 0;

    void SetUp() override {
        w = OpenGameWindow(kWidth, kHeight);
        ASSERT_NE(w, nullptr) << PlatformStartupError();
        int cw = 0, ch = 0;
        ClientSize(w, &cw, &ch);
        if (cw != kWidth || ch != kHeight) ResizeClient(w, kWidth, kHeight);
        ResetGame(w, 5);
        Check("the reset");
        PlatformFinishImageDecoding();  // the heap figures below must not see images still decoding
    }
    void TearDown() override {
        ReleaseButtons();
        PushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST);
        Pump();
        const PlatformCursorState cursor = PlatformGetCursorState();
        EXPECT_FALSE(cursor.clipped) << "the cursor stays clipped after the focus went";
        EXPECT_FALSE(cursor.relativeMode) << "the pointer stays grabbed after the focus went";
        EXPECT_FALSE(g.timerActive);
    }

    // Everything that must hold after any message; stops reporting after a few.
    void Check(const char* when) {
        if (failures > 5) return;
        std::vector<std::string> broken;
        CheckInvariants(g, broken);
        for (std::string& f : ActivityFindings(w)) broken.push_back(std::move(f));
        for (const std::string& b : broken) {
            ADD_FAILURE() << "after " << when << ": " << b;
            ++failures;
        }
    }
    // One frame of the message loop: time passes, due timers and paints run.
    void Frame(int64_t step = kFrame) {
        g_now += step;
        Pump();
        Check("a frame");
    }
    void Focus(bool gained) {
        PushWindowEvent(w, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
        Pump();
        Check(gained ? "focus gained" : "focus lost");
    }
    void Button(Uint8 button, bool down) {
        kztest::PushSdlButton(PlatformSdlWindowId(w), button, down, kWidth / 2, kHeight / 2 + 30);
        Pump();
        Check("a button");
    }
    void ReleaseButtons() {
        for (Uint8 b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) Button(b, false);
    }
    void Click() {
        Button(SDL_BUTTON_LEFT, true);
        Button(SDL_BUTTON_LEFT, false);
    }
    // Focused, with the duel running.
    void StartPlaying() {
        Focus(true);
        Click();
        ASSERT_EQ(g.phase, Duel);
        ASSERT_TRUE(g.timerActive);
    }
    int StepsFromFightClock(double before) const { return static_cast<int>(std::lround((g.fightClock - before) * 120)); }
};

TEST_F(Stress, AStallOfSecondsCostsAtMost24StepsAndTheDuelGoesOn) {
    StartPlaying();
    for (int i = 0; i < 30; ++i) Frame();
    for (int64_t stall : {2'000 * kMs, 7'500 * kMs, 30'000 * kMs}) {
        const double before = g.fightClock;
        Frame(stall);
        if (g.phase != Duel) break;
        EXPECT_EQ(StepsFromFightClock(before), 24) << "a stall of " << stall / kMs << " ms";
        const double after = g.fightClock;
        Frame();
        EXPECT_LE(StepsFromFightClock(after), 2) << "no catch-up after the stall";
    }
}

TEST_F(Stress, AClockJumpingBackwardsNeitherStepsNorFreezesTheGame) {
    StartPlaying();
    for (int i = 0; i < 10; ++i) Frame();
    for (int64_t jump : {-16 * kMs, -3'000 * kMs, -3'600'000 * kMs}) {
        const double before = g.fightClock;
        Frame(jump);
        EXPECT_EQ(g.fightClock, before) << "time running backwards simulated something";
        if (g.phase != Duel) break;
        // From the new reading on, frames step again at once (the frame that
        // spans the step back counts no time).
        const double resumed = g.fightClock;
        for (int i = 0; i < 60; ++i) Frame();
        if (g.phase == Duel) {
            EXPECT_NEAR(g.fightClock - resumed, 59 * 0.016, 2.0 / 120);
        }
    }
    // A middle click whose two copies straddle a backwards jump is still one click.
    if (g.phase == Duel) {
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = PlatformSdlWindowId(w);
        e.button.button = SDL_BUTTON_MIDDLE;
        e.button.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        g_now -= 50 * kMs;
        Pump();
        Check("a middle click across a backwards jump");
    }
}

TEST_F(Stress, TheWindowAtOneByOneAndAt7680By4320) {
    StartPlaying();
    for (int i = 0; i < 5; ++i) Frame();
    const size_t heapBefore = HeapInUse();

    ResizeClient(w, 1, 1);
    Check("a resize to 1x1");
    for (int i = 0; i < 5; ++i) Frame();
    PresentedFrame shown = PlatformLastPresentedFrame();
    ASSERT_EQ(shown.width, 1);
    ASSERT_EQ(shown.height, 1);
    EXPECT_EQ(shown.pixels[0], 0xFF000000u) << "no picture fits: the client area is black";

    ResizeClient(w, 7680, 4320);
    Check("a resize to 7680x4320");
    for (int i = 0; i < 3; ++i) Frame();
    shown = PlatformLastPresentedFrame();
    ASSERT_EQ(shown.width, 7680);
    ASSERT_EQ(shown.height, 4320);
    EXPECT_EQ(g.backBuffer.width, 7680);
    EXPECT_EQ(g.backBuffer.height, 4320);
    size_t black = 0;
    for (size_t i = 0; i < shown.pixels.size(); i += 97) black += shown.pixels[i] == 0xFF000000u;
    EXPECT_LT(black, shown.pixels.size() / 97 / 50) << "the 8K picture is drawn";
    shown = {};
    if (g.phase == Duel) {
        const PlatformCursorState cursor = PlatformGetCursorState();
        EXPECT_TRUE(cursor.clipped);
        EXPECT_EQ(cursor.clip.right - cursor.clip.left, 7680) << "the clip follows the picture";
    }

    ResizeClient(w, kWidth, kHeight);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(g.backBuffer.width, kWidth);
    if (kHeapMeasurable) {
        EXPECT_LT(HeapInUse(), heapBefore + (4u << 20)) << "the 8K back buffer is given back";
    }
}

TEST_F(Stress, FocusToggledEveryFrameForAMinute) {
    StartPlaying();
    size_t heapAfterWarmUp = 0;
    const int frames = 60 * 1000 / 16;
    for (int i = 0; i < frames; ++i) {
        if (i % 2 == 0) {
            Focus(false);  // pauses the duel (or the result), releases the cursor
            EXPECT_FALSE(PlatformGetCursorState().clipped);
        } else {
            Focus(true);
            Click();  // resumes, starts the next duel, or is too early for it
        }
        Frame();
        if (i == frames / 6) heapAfterWarmUp = HeapInUse();
        if (failures > 5) break;
    }
    if (kHeapMeasurable) {
        EXPECT_LT(HeapInUse(), heapAfterWarmUp + (1u << 20)) << "the heap grows while toggling";
    }
}

TEST_F(Stress, ButtonMashingAt100HzForAMinute) {
    StartPlaying();
    std::mt19937 rng(99);
    size_t heapAfterWarmUp = 0;
    const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    bool held[3] = {};
    int64_t nextFrame = g_now + kFrame;
    const int events = 100 * 60;
    int duelsSeen = 0;
    int32_t lastPhase = g.phase;
    for (int i = 0; i < events; ++i) {
        g_now += 10 * kMs;
        const int which = static_cast<int>(rng() % 4);
        if (which == 3) {
            SDL_Event e = {};  // a wheel notch now and then
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = PlatformSdlWindowId(w);
            e.wheel.y = (rng() & 1) ? 1 : -1;
            SDL_PushEvent(&e);
            Pump();
            Check("a wheel notch");
        } else {
            held[which] = !held[which];
            Button(buttons[which], held[which]);
        }
        if (g_now >= nextFrame) {
            nextFrame += kFrame;
            Pump();
            Check("a frame");
        }
        if (g.phase == Duel && lastPhase != Duel) ++duelsSeen;
        lastPhase = g.phase;
        if (i == events / 6) heapAfterWarmUp = HeapInUse();
        if (failures > 5) break;
    }
    ReleaseButtons();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(g.gestures.heldButtons, 0) << "a button is still held after every release";
    if (g.phase == Duel) {
        const PlatformCursorState cursor = PlatformGetCursorState();
        EXPECT_TRUE(cursor.clipped);
        EXPECT_TRUE(cursor.relativeMode) << "with every button up the pointer is grabbed again";
    }
    EXPECT_GT(duelsSeen, 1) << "the mashing should have ended duels and started new ones";
    if (kHeapMeasurable) {
        EXPECT_LT(HeapInUse(), heapAfterWarmUp + (1u << 20)) << "the heap grows while mashing";
    }
}

// Inactive, the program costs nothing: no timer fires, nothing is simulated,
// and the queue holds nothing to wake the loop for.
TEST_F(Stress, AnInactiveGameGetsNoTimerAndTakesNoSteps) {
    StartPlaying();
    for (int i = 0; i < 10; ++i) Frame();
    for (int how = 0; how < 3; ++how) {
        Focus(true);
        if (g.phase != Duel) Click();  // resume, or start the next duel
        if (how == 0) Focus(false);
        if (how == 1) {
            PushWindowEvent(w, SDL_WINDOWEVENT_MINIMIZED);
            Pump();
        }
        if (how == 2) Send(w, WM_ENTERMENULOOP);
        Pump();
        ASSERT_FALSE(g.timerActive) << how;
        const double fight = g.fightClock;
        const float ambient = g.ambientClock;
        int delivered = 0;
        for (int i = 0; i < 600; ++i) {
            g_now += kFrame;
            delivered += Pump();
        }
        EXPECT_EQ(delivered, 0) << "messages kept coming while inactive (" << how << ")";
        EXPECT_EQ(g.fightClock, fight);
        EXPECT_EQ(g.ambientClock, ambient);
        if (how == 1) {
            PushWindowEvent(w, SDL_WINDOWEVENT_RESTORED);
            Pump();
        }
        if (how == 2) Send(w, WM_EXITMENULOOP);
    }
}

}  // namespace
