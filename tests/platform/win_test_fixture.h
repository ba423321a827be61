// A headless window for the windowing-layer tests: SDL's offscreen driver, a
// clock the test moves by hand, and a window procedure that records every message
// it gets (and may be given extra behaviour per test).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/res.h"
#include "platform/win.h"
#include "support/headless_window.h"
#include "support/sdl_events.h"

namespace wintest {

// Supplies the window, clock and event helpers that the windowing tests share. SetUp creates and
// shows a window whose procedure, RecordingProc, logs into g_received; the Push helpers only queue
// SDL events, and nothing reaches the window until Pump takes and dispatches messages. The globals
// outlive a single test, so SetUp and TearDown reset them, and a test that does not use the
// fixture has to do this itself.
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 720;
constexpr int64_t kMs = 1000000;  // nanoseconds per millisecond

// Nanoseconds, so steps are written as multiples of kMs. Being inline, it is one object for all
// files that include this header.
inline int64_t g_now = 0;
inline int64_t TestClock() { return g_now; }

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Received> g_received;
// Extra behaviour of the window procedure; returns true when it handled the message.
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> g_extra;
inline bool g_refuseCreate = false;

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logs before g_extra gets its turn, so messages handled there appear in g_received as well.
    g_received.push_back({message, wParam, lParam});
    LRESULT result = 0;
    if (g_extra && g_extra(window, message, wParam, lParam, &result)) return result;
    switch (message) {
        case WM_CREATE:
            // -1 from WM_CREATE makes the creation fail, and the caller gets a null window.
            return g_refuseCreate ? -1 : 0;
        case WM_DESTROY:
            // Destroying the window therefore leaves a WM_QUIT in the queue, which has to be taken
            // out before the next test.
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
        case WM_TIMER:
        case WM_KEYDOWN:
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

constexpr wchar_t kClassName[] = L"KesselzornTest";

inline void RegisterTestClass() {
    // A fatal assertion returns only from this function, so a caller carries on after a failure.
    ASSERT_TRUE(kztest::RegisterHeadlessClass({kClassName, RecordingProc, 600, true, true})) << PlatformStartupError();
}

inline HWND CreateTestWindow() {
    return kztest::CreateHeadlessWindow(kClassName, L"Kesselzorn", kClientWidth, kClientHeight);
}

class WindowTest : public ::testing::Test {
protected:
    HWND window = nullptr;

    void SetUp() override {
        PlatformUseHeadless();
        g_now = 1000 * kMs;
        PlatformSetClock(TestClock);
        // Reset before the window is created, because RecordingProc already runs for WM_CREATE and
        // would use leftovers of an earlier test.
        g_extra = nullptr;
        g_refuseCreate = false;
        RegisterTestClass();
        window = CreateTestWindow();
        ASSERT_NE(window, nullptr) << PlatformStartupError();
        ShowWindow(window, SW_SHOWDEFAULT);
        // Showing the window produces messages of its own. They are pumped and then cleared, so a
        // test starts with an empty record.
        Pump();
        g_received.clear();
    }

    void TearDown() override {
        // Must come before DestroyWindow, which calls RecordingProc again: a test's lambda may
        // hold references to locals that no longer exist.
        g_extra = nullptr;
        DestroyWindow(window);  // FALSE when the test already destroyed it
        MSG msg;
        // Unlike Pump, this goes on past WM_QUIT and dispatches nothing, so no message is carried
        // into the next test.
        while (PlatformPeekMessage(&msg)) {  // drain, WM_QUIT included
        }
        PlatformSetClock(nullptr);
        g_received.clear();
    }

    // Takes and dispatches every message there is now; returns them in order.
    std::vector<MSG> Pump() {
        std::vector<MSG> taken;
        MSG msg;
        while (PlatformPeekMessage(&msg)) {
            taken.push_back(msg);
            // WM_QUIT is put in the list but not dispatched, and whatever is queued behind it
            // stays there.
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return taken;
    }

    // The messages taken by Pump, without the pointer bookkeeping ones.
    static std::vector<UINT> Kinds(const std::vector<MSG>& taken) {
        std::vector<UINT> kinds;
        for (const MSG& m : taken)
            if (m.message != WM_SETCURSOR && m.message != WM_PAINT) kinds.push_back(m.message);
        return kinds;
    }

    static std::vector<UINT> ReceivedKinds() {
        std::vector<UINT> kinds;
        for (const Received& r : g_received)
            if (r.message != WM_SETCURSOR && r.message != WM_PAINT) kinds.push_back(r.message);
        return kinds;
    }

    Uint32 SdlId() const { return PlatformSdlWindowId(window); }

    // The modifier travels inside the event alone; SDL's own keyboard state is not changed by a
    // pushed event.
    void PushKey(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Ties the event to the test window by its SDL id.
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    void PushButton(Uint8 button, bool down, int x, int y) {
        kztest::PushSdlButton(SdlId(), button, down, x, y);
    }

    void PushMotion(int x, int y, int dx, int dy) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SdlId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }

    void PushWindowEvent(Uint8 event, Uint32 id = 0) {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        // An id of 0 means the test window; another value addresses the event elsewhere.
        e.window.windowID = id ? id : SdlId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

}  // namespace wintest
