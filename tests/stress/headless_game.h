// The real game in one headless window, for the stress tests and the window
// procedure's fuzz target: the class with MainWindowProc and the menu, window
// creation loading every image and opening the sound channels, a clock the
// caller moves, and the platform's queue pumped as the message loop would.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/window_proc.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/win.h"
#include "shared/resource_ids.h"
#include "sim/duel.h"
#include "support/headless_window.h"

namespace kzgame {

constexpr int64_t kMs = 1'000'000;  // nanoseconds

inline int64_t g_now = 0;
inline int64_t Clock() { return g_now; }

inline SDL_Window* SdlWindow(HWND w) { return SDL_GetWindowFromID(PlatformSdlWindowId(w)); }

// The main window of the game at the given client size, created once per process.
inline HWND OpenGameWindow(int clientWidth = 1280, int clientHeight = 720) {
    static HWND window = [&] {
        PlatformUseHeadless();
        g_now = 1000 * kMs;
        PlatformSetClock(Clock);
        ULONG_PTR token = 0;
        const GdiplusStartupInput startup;
        if (GdiplusStartup(&token, &startup, nullptr) != Ok) return HWND{};
        g_game.instance = GetModuleHandleW(nullptr);
        g_game.ambientRng.seed(11);
        g_game.cpuRng.seed(12);
        HWND w = kztest::OpenHeadlessWindow({L"Kesselzorn", MainWindowProc, kResMenu, false, true},
                                            L"Kesselzorn", clientWidth, clientHeight);
        if (w) ShowWindow(w, SW_SHOWDEFAULT);
        return w;
    }();
    return window;
}

inline LRESULT Send(HWND w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return MainWindowProc(w, message, wParam, lParam);
}

// What the message loop would do now: everything queued or due (timers by the
// replaced clock, paints of an invalid window), up to `limit` messages.
inline int Pump(int limit = 64) {
    MSG msg;
    int count = 0;
    while (count < limit && PlatformPeekMessage(&msg)) {
        ++count;
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return count;
}

inline void PushWindowEvent(HWND w, Uint8 event) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = PlatformSdlWindowId(w);
    e.window.event = event;
    SDL_PushEvent(&e);
}

inline void PushKey(HWND w, SDL_Keycode key, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = PlatformSdlWindowId(w);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// The client area's size as the game sees it.
inline void ClientSize(HWND w, int* width, int* height) {
    RECT r = {};
    GetClientRect(w, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

// Resizes the window so that its client area becomes width by height (no
// smallest size applies here), and lets the game see it.
inline void ResizeClient(HWND w, int width, int height) {
    SDL_Window* sdl = SdlWindow(w);
    int cw = 0, ch = 0, ww = 0, wh = 0;
    ClientSize(w, &cw, &ch);
    SDL_GetWindowSize(sdl, &ww, &wh);
    const int strip = wh - ch;
    SDL_SetWindowMinimumSize(sdl, 1, 1);
    SDL_SetWindowSize(sdl, width, height + strip);
    Pump();
}

// A raw relative mouse packet as WM_INPUT would carry it.
inline LPARAM RawPacket(LONG dx, LONG dy, USHORT buttons = 0, USHORT flags = MOUSE_MOVE_RELATIVE) {
    RAWINPUT p{};
    p.header.dwType = RIM_TYPEMOUSE;
    p.header.dwSize = sizeof p;
    p.mouse.usFlags = flags;
    p.mouse.usButtonFlags = buttons;
    p.mouse.lLastX = dx;
    p.mouse.lLastY = dy;
    return reinterpret_cast<LPARAM>(PlatformMakeRawInput(&p, sizeof p));
}

// Back to what window creation leaves: the title, inactive, the duel record
// fresh with fixed seeds; images, back buffer, fonts and sound channels stay.
inline void ResetGame(HWND w, unsigned seed = 1) {
    Send(w, WM_KILLFOCUS);
    Send(w, WM_EXITMENULOOP);
    for (int i = 0; i < 4 && PlatformGetMenuState().open; ++i) {  // a menu the last run left open
        PushKey(w, SDLK_ESCAPE, true);
        PushKey(w, SDLK_ESCAPE, false);
        Pump();
    }
    if (IsIconic(w)) {
        PushWindowEvent(w, SDL_WINDOWEVENT_RESTORED);
        Pump();
    }
    Send(w, WM_KILLFOCUS);
    Pump();
    GameState& g = g_game;
    static const GameState fresh;
    g.phase = fresh.phase;
    g.phaseBeforePause = fresh.phaseBeforePause;
    g.clock = fresh.clock;
    g.windowFocused = g.inMenuLoop = false;
    g.muteAll = fresh.muteAll;
    g.musicOn = fresh.musicOn;
    g.player = fresh.player;
    g.cpu = fresh.cpu;
    g.walkTargetX = fresh.walkTargetX;
    g.cpuLevelIndex = fresh.cpuLevelIndex;
    g.cpuDecisionTimer = fresh.cpuDecisionTimer;
    g.hitSplash[0] = fresh.hitSplash[0];
    g.hitSplash[1] = fresh.hitSplash[1];
    g.caption = fresh.caption;
    g.captionTimer = fresh.captionTimer;
    g.carafe[0] = g.carafe[1] = 0;
    g.cheer = fresh.cheer;
    g.cheerTimer = fresh.cheerTimer;
    g.cheerOnRight = fresh.cheerOnRight;
    g.fightClock = fresh.fightClock;
    g.ambientClock = fresh.ambientClock;
    g.resultClock = fresh.resultClock;
    g.duelCount = g.winCount = g.drawCount = 0;
    g.flyerTimer = fresh.flyerTimer;
    g.flyerHeadingRight = fresh.flyerHeadingRight;
    g.dropTime = fresh.dropTime;
    g.dropPhase = fresh.dropPhase;
    g.dropX = g.dropY = g.dropVelX = g.dropVelY = 0;
    g.splatLife = fresh.splatLife;
    g.splatContact = fresh.splatContact;
    g.flashTimer = fresh.flashTimer;
    g.flashX = fresh.flashX;
    g.flashShape = fresh.flashShape;
    g.closing = fresh.closing;
    g.closingWomanOnRight = fresh.closingWomanOnRight;
    g.closingHasWinner = fresh.closingHasWinner;
    g.closingBeheading = fresh.closingBeheading;
    g.removals = fresh.removals;
    g.gestures = fresh.gestures;
    g.ambientRng.seed(seed);
    g.cpuRng.seed(seed * 7919u + 1u);
    CheckMenuRadioItem(GetSubMenu(GetMenu(w), 0), kCmdCpuLevelFirst, kCmdCpuLevelLast,
                       kCmdCpuLevelFirst + g.cpuLevelIndex, MF_BYCOMMAND);
    StartDuel(g, false);
    g.phase = Title;
    // The pumps above may have delivered a focus event the record above no longer
    // shows: tell the window procedure the window is unfocused, so the timer, the
    // clock and the clip follow the reset record rather than the last run.
    Send(w, WM_KILLFOCUS);
}

// Every finding about the activity rules and the cursor after a message, beyond
// the duel's own invariants: the clip as the game and the platform know it, the
// timer and the clock exactly while active, no pointer grab without a clip.
inline std::vector<std::string> ActivityFindings(HWND w) {
    const GameState& g = g_game;
    std::vector<std::string> found;
    const bool iconic = IsIconic(w) != 0;
    const bool active = g.windowFocused && !g.inMenuLoop && g.phase != Pause && !iconic;
    const PlatformCursorState cursor = PlatformGetCursorState();
    if (g.cursorClipped != cursor.clipped) found.emplace_back("the game's clip flag differs from the platform's clip");
    if (g.cursorClipped && !(g.windowFocused && !g.inMenuLoop && !iconic && (g.phase == Duel || g.phase == Result)))
        found.emplace_back("the cursor is clipped while the game is not active in a duel");
    if (cursor.relativeMode && !cursor.clipped) found.emplace_back("the pointer is grabbed without a clip");
    if (g.timerActive != active) found.emplace_back("the frame timer does not follow the activity");
    if (g.clock.running != g.timerActive) found.emplace_back("the clock runs without the timer, or stands with it");
    if (!std::isfinite(g.clock.accumulator) || g.clock.accumulator < 0 || g.clock.accumulator >= 1.0 / 120.0 + 1e-9)
        found.emplace_back("the clock's accumulator is outside [0, 1/120)");
    return found;
}

}  // namespace kzgame
