// The click that starts a duel, made while the mouse moves, through the real
// window layer and the game's window procedure: the pointer is grabbed only once
// the button is up, and nothing the layer reports in between (motion, the press,
// the release, a wheel notch) may read as a jump of the pointer. The player stays
// in guard where the duel put him.
#include <gtest/gtest.h>

#include <cmath>

#include "stress/headless_game.h"
#include "support/sdl_events.h"

namespace {

using namespace kzgame;

void PushButton(HWND w, Uint8 button, bool down) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    kztest::PushSdlButton(PlatformSdlWindowId(w), button, down, x, y);
}

void PushWheelNotch(HWND w) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = PlatformSdlWindowId(w);
    e.wheel.y = 1;
    SDL_PushEvent(&e);
}

// The pointer moves `steps` times by (dx, dy) window units, as SDL reports a real mouse.
void Move(HWND w, int steps, int dx, int dy) {
    for (int i = 0; i < steps; ++i) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        SDL_WarpMouseInWindow(SdlWindow(w), x + dx, y + dy);
        Pump();
    }
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        g_now += 16 * kMs;
        Pump();
    }
}

TEST(ClickWithMotion, StartingADuelWhileTheMouseMovesKeepsThePlayerInGuard) {
    const HWND w = OpenGameWindow(1280, 720);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        bool wheelWhileHeld;
    } const cases[] = {{"a plain click", false}, {"a wheel notch while the button is held", true}};
    for (const Case& c : cases) {
        ResetGame(w);
        PushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);
        Pump();
        SDL_WarpMouseInWindow(SdlWindow(w), 700, 420);  // over the title's start button, far from any corner
        Pump();
        Move(w, 5, 2, 0);
        ASSERT_EQ(g_game.phase, Title) << c.what;

        PushButton(w, SDL_BUTTON_LEFT, true);
        Pump();
        ASSERT_EQ(g_game.phase, Duel) << c.what;
        const float startX = g_game.player.x;
        Move(w, 3, 2, 1);  // still moving while the button is down, before the grab
        if (c.wheelWhileHeld) PushWheelNotch(w);
        PushButton(w, SDL_BUTTON_LEFT, false);
        Pump();
        Frames(40);

        ASSERT_EQ(g_game.phase, Duel) << c.what;
        EXPECT_LT(std::fabs(g_game.gestures.motionX), 20.0f) << c.what << ": the motion read as a jump";
        EXPECT_LT(std::fabs(g_game.gestures.motionY), 20.0f) << c.what << ": the motion read as a jump";
        if (!c.wheelWhileHeld) {  // a wheel notch parries, which is guard too
            EXPECT_EQ(g_game.player.state, Idle) << c.what;
            EXPECT_LT(std::fabs(g_game.player.x - startX), 1.0f) << c.what << ": the player moved";
        }
        EXPECT_NE(g_game.player.state, Jump) << c.what;
        EXPECT_NE(g_game.player.state, Roll) << c.what;
    }
}

}  // namespace
