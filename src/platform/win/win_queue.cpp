// The message queue and loop. One FIFO holds posted messages and everything
// translated from SDL events, in arrival order. SDL events are translated only
// once the messages of earlier ones have been taken, so each event meets the
// state (menu open, box open, pointer grabbed) that those messages left behind.
// GetMessageW takes, in this
// order: the oldest queued message, WM_QUIT, a WM_PAINT for an invalidated
// window, a due WM_TIMER. With nothing to take it sleeps in SDL until the next
// event or the next due timer, so an idle game costs no CPU.
#include <SDL.h>

#include <algorithm>
#include <climits>

#include "platform/win/win_internal.h"

int g_paintEvery = 1;
int g_paintsSkipped = 0;

namespace {
constexpr int64_t kNanosecondsPerMillisecond = 1000000;
// With a replaced clock, real sleeps are short: the test's clock decides what is due.
constexpr int kReplacedClockWaitMs = 10;
constexpr int kMaxWaitMs = INT_MAX / 2;
constexpr LPARAM kAltContextBit = LPARAM(1) << 29;

constexpr int kGotMessage = 1;
constexpr int kGotQuit = 0;
constexpr int kStopped = -1;
constexpr int kNothing = -2;

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

bool g_quitPosted = false;
int g_quitCode = 0;

DWORD NowMilliseconds() { return static_cast<DWORD>(GetTickCount64()); }

bool TakePaint(MSG* msg) {
    // Only the main window is painted by the game; boxes paint themselves.
    WindowObject* w = FirstWindow();
    if (!w || !w->invalid || !w->visible || w->minimized) return false;
    w->invalid = false;  // taking WM_PAINT validates, so a window is painted once per request
    if (g_paintEvery > 1 && ++g_paintsSkipped < g_paintEvery) return false;
    g_paintsSkipped = 0;
    *msg = {};
    msg->hwnd = w;
    msg->message = WM_PAINT;
    msg->time = NowMilliseconds();
    return true;
}

// Sleeps until an SDL event arrives or the next timer is due; handles the event.
// False when nothing can ever arrive (no video, no timer).
bool WaitForSomething() {
    const int64_t due = NextTimerDue();
    const bool haveEvents = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    if (!haveEvents && due == INT64_MAX) return false;
    SDL_Event event;
    int got = 0;
    if (due == INT64_MAX) {
        got = SDL_WaitEvent(&event);
    } else {
        const int64_t left = due - MonotonicNanoseconds();
        int64_t ms = std::clamp<int64_t>((left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond, 0,
                                         kMaxWaitMs);
        if (ClockReplaced()) ms = std::min<int64_t>(ms, kReplacedClockWaitMs);
        if (ms <= 0) return true;
        if (haveEvents) {
            got = SDL_WaitEventTimeout(&event, static_cast<int>(ms));
        } else {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
    if (got) TranslateSdlEvent(event);
    return true;
}
}  // namespace

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = NowMilliseconds();
    Queue().push_back(msg);
}

void PurgeMessagesOf(HWND window) {
    auto& queue = Queue();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const MSG& m) { return m.hwnd == window; }),
                queue.end());
}

void TranslatePendingEvents(const bool* stop) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (Queue().empty() && !(stop && *stop) && SDL_PollEvent(&event)) TranslateSdlEvent(event);
}

int NextMessage(MSG* msg, bool wait, const bool* stop) {
    for (;;) {
        TranslatePendingEvents(stop);
        if (stop && *stop) return kStopped;
        auto& queue = Queue();
        if (!queue.empty()) {
            *msg = queue.front();
            queue.pop_front();
            return kGotMessage;
        }
        if (g_quitPosted) {
            g_quitPosted = false;
            *msg = {};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(g_quitCode);
            msg->time = NowMilliseconds();
            return kGotQuit;
        }
        if (TakePaint(msg)) return kGotMessage;
        if (TakeDueTimer(MonotonicNanoseconds(), msg)) return kGotMessage;
        if (!wait) return kNothing;
        if (!WaitForSomething()) return kNothing;
    }
}

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    // The game reads every message of its thread; filtering is not offered.
    if (!msg || window || filterMin || filterMax) return -1;
    switch (NextMessage(msg, true, nullptr)) {
        case kGotMessage:
            return TRUE;
        case kGotQuit:
            return 0;
        default:
            return -1;  // nothing could ever arrive: waiting would hang
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    // Characters are not needed by the game; key messages pass through unchanged.
    const UINT m = msg->message;
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    WindowObject* w = LiveWindow(msg->hwnd);
    if (!w || !w->proc) return 0;  // thread messages and messages of destroyed windows
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !LiveWindow(window)) return FALSE;
    QueueMessage(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = LiveWindow(window);
    if (!w || !w->proc) return 0;
    return w->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    if (!window) {
        if (WindowObject* w = FirstWindow()) w->invalid = true;
        return TRUE;
    }
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    w->invalid = true;
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = LiveWindow(window);
    if (!w) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & kAltContextBit)) {
                SendMessageW(window, WM_CLOSE, 0, 0);  // Alt+F4 closes the window, as on the desktop
                return 0;
            }
            MenuOnSysKey(w, wParam, lParam);
            return 0;
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
            if (wParam == HTMENU) {
                POINT stripOrigin = {0, -StripHeight(w)};
                ClientToScreen(window, &stripOrigin);
                MenuOnStripMouse(w, message, static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))) -
                                                  stripOrigin.x);
            }
            return 0;
        case WM_SETCURSOR:
            ShowClassCursor();
            return TRUE;
        default:
            return 0;
    }
}
