// The windowing layer's hooks: the replaced clock, failing timers, taking messages
// without waiting, made-up raw input, and reading back the cursor, menu and box.
#include <algorithm>

#include "platform/testing/headless.h"
#include "platform/win/win_internal.h"

void PlatformSetClock(ClockSource source) { g_clockSource.store(source, std::memory_order_relaxed); }

void PlatformFailSetTimer(int count) { g_failNextSetTimer = std::max(count, 0); }

void PlatformPaintEveryNth(int n) {
    g_paintEvery = std::max(n, 1);
    g_paintsSkipped = 0;
}

BOOL PlatformPeekMessage(MSG* msg) {
    if (!msg) return FALSE;
    const int got = NextMessage(msg, false, nullptr);
    return got == 1 || got == 0 ? TRUE : FALSE;  // a message or WM_QUIT
}

HRAWINPUT PlatformMakeRawInput(const void* packet, UINT size) {
    static RawInputObject injected;
    const auto* bytes = static_cast<const unsigned char*>(packet);
    if (bytes) {
        injected.bytes.assign(bytes, bytes + size);
    } else {
        injected.bytes.clear();
    }
    g_injectedRawInput = &injected;
    return &injected;
}

PlatformCursorState PlatformGetCursorState() {
    PlatformCursorState state;
    state.clipped = CursorClip(&state.clip);
    state.relativeMode = RelativeModeActive();
    state.hidden = CursorHidden();
    return state;
}

PlatformMenuState PlatformGetMenuState() {
    PlatformMenuState state;
    state.open = MenuIsOpen();
    MenuSelection(&state.barIndex, &state.dropped, &state.popupIndex);
    return state;
}

bool PlatformMessageBoxOpen() { return BoxIsOpen(); }
