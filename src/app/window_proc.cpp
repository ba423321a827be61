/*
 * Turns window messages into changes of the game state. MainWindowProc first runs the pending
 * simulation steps for messages that need an up-to-date duel, then passes the message to its
 * handler. Handlers that change the phase, the focus or the menu flag end in ReevaluateActivity,
 * which derives from these whether the game is active and sets the timer, clock, sound and cursor
 * to match. While it is active, timer ticks advance the clock and ask for a repaint, which arrives
 * as WM_PAINT.
 */
#include "app/window_proc.h"

#include "app/asset_loading.h"
#include "app/back_buffer.h"
#include "app/fixed_step_clock.h"
#include "audio/sound.h"
#include "input/raw_mouse.h"
#include "platform/gdi.h"
#include "platform/res.h"
#include "shared/image_tables.h"
#include "shared/resource_ids.h"
#include "sim/cpu.h"
#include "sim/duel.h"
#include "sim/gestures.h"

const wchar_t kHelpCaption[] = L"Kesselzorn  |  Anleitung und Spielinfos";
const wchar_t kHelpText[] =
    L"Maus seitlich bewegen: laufen. Nach oben: springen. Nach unten: ducken.\n"
    L"Schräg nach oben: seitlich springen. Schräg nach unten: rollen.\n"
    L"\n"
    L"Linksklick: Oberkörper. Rechtsklick: Beine. Radklick: Kopf.\n"
    L"Links und rechts zugleich: Drehhieb. Rad drehen: parieren.\n"
    L"\n"
    L"Die Karaffen sammeln den verursachten Schaden pro Runde. Treffer und Paraden füllen die Jubelherzen. "
    L"Die Kampfuhr zählt nur während des Duells.\n"
    L"\n"
    L"Esc: Pause oder weiterspielen. M: Gesamtton. B: Musik.\n"
    L"Die Gegnerstärke lässt sich unter CPU-Stufe von 1 bis 5 einstellen.";
const wchar_t kAboutCaption[] = L"About";
const wchar_t kAboutText[] = L"Kesselzorn  |  2026  |  the Kesselzorn developers";

namespace {

// Raw mouse input: generic desktop page, mouse usage; legacy mouse messages keep coming.
constexpr USHORT kUsagePageGenericDesktop = 1;
constexpr USHORT kUsageMouse = 2;

// Messages before whose handling the clock runs the pending simulation steps.
bool AdvancesClock(UINT message) {
    // Input thus meets a duel simulated up to now, and the time before a loss of focus is used up
    // before the pause. The mouse range takes in the button and wheel messages. WM_COMMAND and
    // WM_ENTERMENULOOP are not listed; ShowInfoBox and the menu case advance the clock themselves.
    return message == WM_SIZE || message == WM_KILLFOCUS || message == WM_INPUT || message == WM_KEYDOWN ||
           message == WM_TIMER || (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL);
}

// The sounds the duel asked for in the call just made, played at once.
void PlayDuelSounds(GameState& g) { PlayRequestedSounds(g, g.sounds); }

// Input events carry the time they are handled at, ms.
uint64_t EventTime() { return GetTickCount64(); }

// The phase alone is not enough: an open menu leaves it at Duel.
bool InputAccepted(const GameState& g) { return g.phase == Duel && g.windowFocused && !g.inMenuLoop; }

// Acts only on a clip set by UpdateCursorClip, so repeated calls do nothing.
void ReleaseClip(GameState& g) {
    if (g.cursorClipped) {
        ClipCursor(nullptr);
        g.cursorClipped = false;
    }
}

// The check avoids ending a capture that another window holds.
void ReleaseCaptureIfOurs(HWND window) {
    if (GetCapture() == window) ReleaseCapture();
}

// The window-creation sequence; false makes creation fail.
bool CreateGame(GameState& g, HWND window) {
    const RAWINPUTDEVICE mouse = {kUsagePageGenericDesktop, kUsageMouse, 0, window};
    if (!RegisterRawInputDevices(&mouse, 1, sizeof mouse)) return false;

    CheckMenuRadioItem(GetSubMenu(GetMenu(window), 0), kCmdCpuLevelFirst, kCmdCpuLevelLast,
                       kCmdCpuLevelFirst + g.cpuLevelIndex, MF_BYCOMMAND);

    BackBuffer& buffer = g.backBuffer;
    buffer.backdropBitmap = LoadBitmapW(g.instance, MAKEINTRESOURCEW(kResBackdrop));
    // Failures here free nothing but the window DC: WM_CREATE answers -1, CreateWindowExW returns
    // null, and WinMain then calls ReleaseGraphics for whatever was made.
    if (!buffer.backdropBitmap) return false;

    // The back buffer needs none of the images: it is made while they are still being checked.
    HDC windowDc = GetDC(window);
    if (!windowDc) return false;
    buffer.sourceDc = CreateCompatibleDC(windowDc);
    RECT client = {};
    GetClientRect(window, &client);
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    // The same fit as PresentationRect, but at least 1 by 1, because ResizeBackBuffer refuses a
    // zero size. A client area of 1 by 1 gives width 1 and height 0, raised to 1.
    int width = clientWidth < clientHeight * 16 / 9 ? clientWidth : clientHeight * 16 / 9;
    if (width < 1) width = 1;
    int height = width * 9 / 16;
    if (height < 1) height = 1;
    if (!buffer.sourceDc || !ResizeBackBuffer(g, windowDc, width, height)) {
        ReleaseDC(window, windowDc);
        return false;
    }
    ReleaseDC(window, windowDc);
    if (!LoadAllImages(g)) return false;

    OpenSoundChannels(g);
    StartDuel(g, false);
    PlayDuelSounds(g);
    // Set after StartDuel so that the program opens on the title, with a duel already set up
    // behind it.
    g.phase = Title;
    return true;
}

void ShowInfoBox(GameState& g, HWND window, const wchar_t* text, const wchar_t* caption) {
    // Runs the steps due up to the command before the phase changes to Pause.
    AdvanceClock(g);
    EnterPause(g, window);
    // The cursor must be free before the box opens, or it could not leave the picture to reach it.
    // MessageBoxW handles messages itself, so MainWindowProc can be entered again before it
    // returns. The game is still paused when the box closes.
    ReleaseClip(g);
    MessageBoxW(window, text, caption, MB_OK | MB_ICONINFORMATION);
}

LRESULT OnKeyDown(GameState& g, HWND window, WPARAM key, LPARAM flags) {
    if (flags & KEY_REPEAT_BIT) return 0;  // held key: act once per press
    switch (key) {
        case VK_KEY_M:
            g.muteAll = !g.muteAll;
            if (g.muteAll) StopOneShots(g);
            break;
        case VK_KEY_B:
            g.musicOn = !g.musicOn;
            break;
        case VK_ESCAPE:
            // On the title EnterPause leaves the phase as it is, so Esc pauses only a duel or its
            // result.
            if (g.phase == Pause)
                g.phase = g.phaseBeforePause;
            else
                EnterPause(g, window);
            break;
        default:
            return 0;
    }
    return ReevaluateActivity(g, window, WM_KEYDOWN);
}

LRESULT OnCommand(GameState& g, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WORD id = LOWORD(wParam);
    if (id >= kCmdCpuLevelFirst && id <= kCmdCpuLevelLast) {
        // The command ids are consecutive: the third level's id gives index 2.
        g.cpuLevelIndex = id - kCmdCpuLevelFirst;
        g.cpuDecisionTimer = kCpuLevels[g.cpuLevelIndex].reactionBase;  // the new rhythm takes effect at once
        CheckMenuRadioItem(GetSubMenu(GetMenu(window), 0), kCmdCpuLevelFirst, kCmdCpuLevelLast, id, MF_BYCOMMAND);
        return ReevaluateActivity(g, window, message);
    }
    if (id == kCmdHelp) {
        ShowInfoBox(g, window, kHelpText, kHelpCaption);
        return ReevaluateActivity(g, window, message);
    }
    if (id == kCmdAbout) {
        ShowInfoBox(g, window, kAboutText, kAboutCaption);
        return ReevaluateActivity(g, window, message);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT OnButtonDown(GameState& g, HWND window, UINT message, int button) {
    // During a duel a click ends here even when it is not accepted, so it cannot fall through and
    // start a new duel.
    if (g.phase == Duel) {
        if (InputAccepted(g)) MouseButtonEvent(g, button, true, false, EventTime());
        PlayDuelSounds(g);
        return 0;
    }
    if (button != kButtonLeft) return 0;  // outside a duel only the left button acts
    // With a closing length of 3 and a result clock of 2, for example, the click is ignored; from
    // 3 on it starts a new duel.
    if (g.phase == Result && ClosingLength(g) > g.resultClock) return 0;  // the closing sequence still runs
    if (g.phase == Pause)
        g.phase = g.phaseBeforePause;
    else
        StartDuel(g, true);  // Title, or Result after the closing sequence
    PlayDuelSounds(g);
    return ReevaluateActivity(g, window, message);
}

LRESULT OnTimer(GameState& g, HWND window) {
    // A tick already queued can still arrive after the timer was stopped.
    if (g.phase == Pause || IsIconic(window)) return 0;
    if (g.phase == Result) ReleaseClip(g);  // the duel ended inside a step: free the cursor
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    GameState& g = g_game;
    // The steps may end the duel, so the handlers below test the phase as it stands after them.
    if (AdvancesClock(message)) AdvanceClock(g);

    switch (message) {
        case WM_CREATE:
            // Answering -1 makes CreateWindowExW destroy the window and return null.
            return CreateGame(g, window) ? ReevaluateActivity(g, window, message) : -1;
        case WM_DESTROY:
            ReleaseClip(g);
            KillTimer(window, kFrameTimerId);
            // The 0 becomes WinMain's exit code.
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
            return ReevaluateActivity(g, window, message);
        case WM_SIZE:
            // Restoring the window does not end the pause; Esc or a left click does.
            if (wParam == SIZE_MINIMIZED) EnterPause(g, window);
            return ReevaluateActivity(g, window, message);
        case WM_SETFOCUS:
            g.windowFocused = true;
            return ReevaluateActivity(g, window, message);
        case WM_KILLFOCUS:
            g.windowFocused = false;
            EnterPause(g, window);
            return ReevaluateActivity(g, window, message);
        case WM_PAINT:
            return PaintWindow(g, window);
        case WM_ERASEBKGND:
            return 1;  // painting covers the whole client area itself
        case WM_SETCURSOR:
            // The low word tells which part of the window the cursor is over: it is hidden over
            // the client area only. Returning 1 keeps the default handling from putting the
            // class's arrow back.
            if (g.cursorClipped && LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
                SetCursor(nullptr);
                return 1;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_INPUT:
            if (InputAccepted(g)) HandleRawMouse(g, reinterpret_cast<HRAWINPUT>(lParam), EventTime());
            PlayDuelSounds(g);
            // Raw input has to reach the default procedure, which does the system's cleanup for
            // it.
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(g, window, wParam, lParam);
        case WM_COMMAND:
            return OnCommand(g, window, message, wParam, lParam);
        case WM_TIMER:
            return OnTimer(g, window);
        case WM_LBUTTONDOWN:
            return OnButtonDown(g, window, message, kButtonLeft);
        case WM_RBUTTONDOWN:
            return OnButtonDown(g, window, message, kButtonRight);
        case WM_MBUTTONDOWN:
            return OnButtonDown(g, window, message, kButtonMiddle);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const int button = message == WM_LBUTTONUP ? kButtonLeft
                               : message == WM_RBUTTONUP ? kButtonRight
                                                         : kButtonMiddle;
            if (InputAccepted(g)) MouseButtonEvent(g, button, false, false, EventTime());
            PlayDuelSounds(g);
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (InputAccepted(g)) WheelParry(g);  // direction and amount do not matter
            return 0;
        case WM_ENTERMENULOOP:
            // The steps come first, so that the walk target below is the player's position after
            // them and the player stands still once the menu closes.
            AdvanceClock(g);
            g.walkTargetX = g.player.x;
            g.inMenuLoop = true;
            ResetGestures(g);
            ReleaseCaptureIfOurs(window);
            return ReevaluateActivity(g, window, message);
        case WM_EXITMENULOOP:
            g.inMenuLoop = false;
            return ReevaluateActivity(g, window, message);
        // Without the capture, a button's release may go to another window, so a gesture under way
        // is dropped.
        case WM_CAPTURECHANGED:
            ResetGestures(g);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A second call while already paused keeps phaseBeforePause, so resuming still leads back to the
// duel or result. The timer and the sound are not touched here; callers follow with
// ReevaluateActivity.
void EnterPause(GameState& g, HWND window) {
    if (g.phase == Duel || g.phase == Result) {
        g.phaseBeforePause = g.phase;
        g.phase = Pause;
    }
    g.walkTargetX = g.player.x;  // the player stops walking
    ResetGestures(g);
    ReleaseCaptureIfOurs(window);
}

LRESULT ReevaluateActivity(GameState& g, HWND window, UINT message) {
    const bool active = g.windowFocused && !g.inMenuLoop && g.phase != Pause && !IsIconic(window);
    // Done on each call, even when the activity is unchanged, because a move or a new size shifts
    // the rectangle on the screen.
    UpdateCursorClip(g, window, active && g.phase == Duel);
    SetAudioPaused(g, !active);
    // The timer and clock are touched only on a change: resetting a running clock would drop the
    // time it has gathered.
    if (active != g.timerActive) {
        if (active) {
            // On failure timerActive stays false, so a later call tries again.
            if (!SetTimer(window, kFrameTimerId, kFrameTimerMs, nullptr)) {
                if (message == WM_CREATE) return -1;
                PostMessageW(window, WM_CLOSE, 0, 0);  // no frames can come: close in an orderly way
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            }
        } else {
            KillTimer(window, kFrameTimerId);
        }
        g.timerActive = active;
        ResetClock(g, active);  // time spent inactive is never simulated
    }
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

void UpdateCursorClip(GameState& g, HWND window, bool clip) {
    if (!clip) {
        ReleaseClip(g);
        return;
    }
    RECT client = {};
    GetClientRect(window, &client);
    const RECT r = PresentationRect(client.right - client.left, client.bottom - client.top);
    POINT topLeft = {r.left, r.top}, bottomRight = {r.right, r.bottom};
    // ClipCursor works in screen coordinates, while PresentationRect gives client ones.
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    // An empty rectangle leaves the present clip and flag as they are.
    if (bottomRight.x > topLeft.x && bottomRight.y > topLeft.y) {
        const RECT screen = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        // Records whether the clip took hold: if it failed, the cursor stays visible and
        // ReleaseClip has nothing to undo.
        g.cursorClipped = ClipCursor(&screen) != 0;
    }
}
