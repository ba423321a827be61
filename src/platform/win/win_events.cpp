// SDL events become window messages, queued in arrival order: window events
// (size, minimise, move, focus, expose, close), keys with virtual-key codes and
// the repeat bit, mouse motion, buttons and wheel in client coordinates, mouse
// over the menu strip as non-client messages, and raw mouse packets. An open box
// or menu takes its input first; F11 is handled here and never reaches the game.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cmath>

#include "platform/win/win_internal.h"

namespace {
constexpr int kVirtualKeyCount = 256;
constexpr int kWheelDelta = 120;  // one notch
constexpr LPARAM kRepeatCountOne = 1;
constexpr int kScanCodeShift = 16;
constexpr LPARAM kAltContextBit = LPARAM(1) << 29;
constexpr LPARAM kTransitionBit = LPARAM(1) << 31;

constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_KEY_0 = 0x30;
constexpr WPARAM VK_KEY_A = 0x41;
constexpr WPARAM VK_NUMPAD0 = 0x60;

// Indexed by virtual key, so keys that VirtualKeyOf merges, such as left and right Shift, share
// one bit.
std::bitset<kVirtualKeyCount> g_keysDown;
// Holds only left, right and middle, the buttons ButtonFlag knows. A held X button never shows
// here and so does not delay the pointer grab in ApplyRelativeMode.
WPARAM g_buttonsDown = 0;  // MK_* flags

// The virtual key of an SDL key (layout-aware for letters, like desktop keys), or 0.
WPARAM VirtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    // SDL letter keycodes are lowercase ASCII while virtual keys use the uppercase codes: SDLK_b
    // (0x62) is 1 past SDLK_a, giving 0x41 + 1 = 0x42, VK_KEY_B.
    if (sym >= SDLK_a && sym <= SDLK_z) return VK_KEY_A + static_cast<WPARAM>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return VK_KEY_0 + static_cast<WPARAM>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(sym - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so KP_0 cannot join this range and has its own
    // case below. KP_5 gives 0x60 + 1 + 4 = 0x65.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<WPARAM>(sym - SDLK_KP_1);
    switch (sym) {
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_TAB: return VK_TAB;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        default: return 0;
    }
}

// Returns null for a nonzero id that matches no window, and the callers then drop the event
// instead of handing it to another window.
WindowObject* TargetWindow(Uint32 sdlId) {
    WindowObject* w = WindowOfSdlId(sdlId);
    return w ? w : (sdlId == 0 ? FirstWindow() : nullptr);  // id 0: an event injected without a window
}

// Each coordinate is cut to 16 bits before packing, so a negative one cannot spill its sign into
// the other half: (10, -5) becomes 0xFFFB000A. Whoever unpacks it must read the halves as signed.
LPARAM PackPoint(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
}

// The 0 for other buttons matters to the callers: it leaves the held set unchanged in TrackButton,
// and in TranslateButton it skips the raw packet and leads to the X button branch.
WPARAM ButtonFlag(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MK_LBUTTON;
        case SDL_BUTTON_RIGHT: return MK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
        default: return 0;
    }
}

// Event coordinates (window units) to pixels relative to the client area.
void ClientPoint(const WindowObject* w, int x, int y, int* px, int* py) {
    // Scaling comes before the subtraction because the strip height is in pixels. With scale 2 and
    // a 40-pixel strip, y = 15 gives 30 - 40 = -10; a negative result is how callers recognise the
    // menu strip.
    const float scale = PixelScale(w);
    *px = static_cast<int>(std::lround(x * scale));
    *py = static_cast<int>(std::lround(y * scale)) - StripHeight(w);
}

LPARAM ScreenPointOfClient(WindowObject* w, int px, int py) {
    POINT p = {px, py};
    ClientToScreen(w, &p);
    return PackPoint(p.x, p.y);
}

void TranslateWindowEvent(WindowObject* w, const SDL_WindowEvent& e) {
    HWND handle = w;
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
            w->visible = true;
            w->invalid = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            w->visible = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Only a flag is set, so several exposures before the next paint collapse into one
            // request.
            w->invalid = true;
            break;
        case SDL_WINDOWEVENT_MOVED: {
            POINT origin = {0, 0};
            ClientToScreen(handle, &origin);
            // Compares the client origin on screen with the last one reported, so a repeated move
            // event to the same place queues nothing.
            if (origin.x == w->lastX && origin.y == w->lastY) break;
            w->lastX = origin.x;
            w->lastY = origin.y;
            QueueMessage(handle, WM_MOVE, 0, PackPoint(origin.x, origin.y));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (w->minimized) break;
            w->minimized = true;
            MenuCancel(w);
            // Forgets the last reported size along with the minimise, which is announced as a
            // WM_SIZE of 0 by 0.
            w->lastClientWidth = w->lastClientHeight = 0;
            QueueMessage(handle, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            // Must be read before the flag is cleared below: coming back from minimised has to
            // send WM_SIZE even if the size is what it was before.
            const bool wasMinimized = w->minimized;
            if (e.event == SDL_WINDOWEVENT_MAXIMIZED || e.event == SDL_WINDOWEVENT_RESTORED) w->minimized = false;
            // Only a maximise or restore event ends the minimised state; size changes that arrive
            // during it are ignored.
            if (w->minimized) break;
            RECT client;
            GetClientRect(handle, &client);
            w->invalid = true;
            // SDL can report one resize as both SIZE_CHANGED and RESIZED. The first queues WM_SIZE
            // and records the size; the second finds it equal and stops here, having only asked
            // for a repaint.
            if (!wasMinimized && client.right == w->lastClientWidth && client.bottom == w->lastClientHeight) break;
            w->lastClientWidth = client.right;
            w->lastClientHeight = client.bottom;
            // The window flag keeps later resizes of a maximised window reported as
            // SIZE_MAXIMIZED; the event type covers the maximise itself whatever the flag says at
            // that moment.
            const bool maximized = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MAXIMIZED) != 0 ||
                                   e.event == SDL_WINDOWEVENT_MAXIMIZED;
            QueueMessage(handle, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                         static_cast<LPARAM>(MAKELONG(client.right, client.bottom)));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueMessage(handle, WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            MenuCancel(w);
            // Releases that happen while another window has the focus may not arrive here, so held
            // keys and buttons are forgotten now instead of staying down.
            ResetKeyState();
            QueueMessage(handle, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            QueueMessage(handle, WM_CLOSE, 0, 0);  // the close box; DefWindowProcW destroys the window
            break;
        case SDL_WINDOWEVENT_LEAVE:
            MenuOnMouseLeave(w);
            break;
        default:
            break;
    }
}

// Keeps the set of held keys, whoever takes the key (game, menu or box);
// returns whether the key was already down.
bool TrackKey(const SDL_KeyboardEvent& e) {
    const WPARAM vk = VirtualKeyOf(e.keysym);
    // Unmapped keys all translate to 0 and must not share a bit in the set.
    if (vk == 0) return false;
    const bool wasDown = g_keysDown.test(vk);
    g_keysDown.set(vk, e.type == SDL_KEYDOWN);
    return wasDown;
}

void TranslateKey(WindowObject* w, const SDL_KeyboardEvent& e, bool wasDown) {
    const bool down = e.type == SDL_KEYDOWN;
    // Alt+F11 is let through and becomes a system key message. Plain F11 returns for press and
    // release alike, so no stray WM_KEYUP is queued.
    if (e.keysym.sym == SDLK_F11 && !(e.keysym.mod & KMOD_ALT)) {
        // Auto-repeat is ignored, otherwise holding the key would flip the window in and out of
        // fullscreen.
        if (down && !e.repeat) ToggleFullscreen(w);  // the desktop's own fullscreen key: never seen by the game
        return;
    }
    const WPARAM vk = VirtualKeyOf(e.keysym);
    if (vk == 0) return;
    // The test on the key itself is needed when Alt goes up: TrackKey has already cleared its bit
    // by then, yet the release must still be a WM_SYSKEYUP.
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || g_keysDown.test(VK_MENU) || vk == VK_MENU;
    // Low word is the repeat count, bits 16 to 23 the low byte of SDL's scancode. A first press of
    // the A key (SDL scancode 4) gives 0x00040001, and its auto-repeat 0x40040001.
    LPARAM data = kRepeatCountOne | (static_cast<LPARAM>(e.keysym.scancode & 0xFF) << kScanCodeShift);
    if (alt) data |= kAltContextBit;
    // SDL's own repeat flag is checked too, because ResetKeyState may have emptied the set while
    // the key stayed down.
    if (down && (wasDown || e.repeat)) data |= KEY_REPEAT_BIT;
    if (!down) data |= KEY_REPEAT_BIT | kTransitionBit;  // a key going up was down before
    // F10 counts as a system key even without Alt, but its context bit then stays clear.
    const bool system = alt || vk == VK_F10;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    QueueMessage(w, message, vk, data);
}

void TranslateMotion(WindowObject* w, const SDL_MouseMotionEvent& e) {
    HWND handle = w;
    const bool relative = RelativeModeActive();
    // Grabbed or not, raw motion is the pointer's movement: desktop positions
    // before the grab would make the first packet after it read as a jump.
    if (RawMouseRegistered(handle)) QueueRawMouse(handle, MOUSE_MOVE_RELATIVE, 0, 0, e.xrel, e.yrel);
    int px = 0, py = 0;
    ClientPoint(w, e.x, e.y, &px, &py);
    // In relative mode the pointer is not over the strip in any useful sense, so such motion goes
    // to the client area with y raised to 0.
    if (!relative && py < 0) {
        QueueMessage(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELONG(HTMENU, WM_MOUSEMOVE));
        // Non-client messages carry screen coordinates, whereas WM_MOUSEMOVE below carries client
        // ones.
        QueueMessage(handle, WM_NCMOUSEMOVE, HTMENU, ScreenPointOfClient(w, px, py));
        return;
    }
    MenuOnMouseLeave(w);
    QueueMessage(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    QueueMessage(handle, WM_MOUSEMOVE, g_buttonsDown, PackPoint(px, std::max(py, 0)));
}

void TranslateButton(WindowObject* w, const SDL_MouseButtonEvent& e) {
    HWND handle = w;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const WPARAM flag = ButtonFlag(e.button);
    // Queued before the strip test, so a raw packet is produced wherever the click lands.
    if (RawMouseRegistered(handle) && flag) {
        USHORT raw = 0;
        if (flag == MK_LBUTTON) raw = down ? RI_MOUSE_LEFT_BUTTON_DOWN : RI_MOUSE_LEFT_BUTTON_UP;
        if (flag == MK_RBUTTON) raw = down ? RI_MOUSE_RIGHT_BUTTON_DOWN : RI_MOUSE_RIGHT_BUTTON_UP;
        if (flag == MK_MBUTTON) raw = down ? RI_MOUSE_MIDDLE_BUTTON_DOWN : RI_MOUSE_MIDDLE_BUTTON_UP;
        QueueRawMouse(handle, MOUSE_MOVE_RELATIVE, raw, 0, 0, 0);  // a button carries no motion
    }
    int px = 0, py = 0;
    ClientPoint(w, e.x, e.y, &px, &py);
    if (!RelativeModeActive() && py < 0) {
        // Other buttons pressed over the strip queue no window message.
        if (e.button == SDL_BUTTON_LEFT)
            QueueMessage(handle, down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP, HTMENU, ScreenPointOfClient(w, px, py));
    } else if (flag) {
        UINT message = 0;
        if (flag == MK_LBUTTON) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (flag == MK_RBUTTON) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (flag == MK_MBUTTON) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        // TrackButton has already run, so wParam shows the state after the change: a left press
        // includes MK_LBUTTON, and releasing left while right is held gives 0x0002.
        QueueMessage(handle, message, g_buttonsDown, PackPoint(px, std::max(py, 0)));
    } else if (e.button == SDL_BUTTON_X1 || e.button == SDL_BUTTON_X2) {
        // The high word of wParam tells the two X buttons apart, since the held-button mask has no
        // bits for them.
        const WORD which = e.button == SDL_BUTTON_X1 ? 1 : 2;
        QueueMessage(handle, down ? WM_XBUTTONDOWN : WM_XBUTTONUP, MAKELONG(static_cast<WORD>(g_buttonsDown), which),
                     PackPoint(px, std::max(py, 0)));
    }
}

// Keeps the set of held buttons, whoever takes the click (game, menu or box).
void TrackButton(const SDL_MouseButtonEvent& e) {
    const WPARAM flag = ButtonFlag(e.button);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        g_buttonsDown |= flag;
    } else {
        g_buttonsDown &= ~flag;
    }
}

void TranslateWheel(WindowObject* w, const SDL_MouseWheelEvent& e) {
    HWND handle = w;
    // With flipped (natural) scrolling SDL reports negated amounts; multiplying by -1 restores the
    // usual sign.
    const int flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    int x = 0, y = 0;
    // Wheel messages carry a screen position, read when the event is translated.
    SDL_GetGlobalMouseState(&x, &y);
    const LPARAM where = PackPoint(x, y);
    if (e.y != 0) {
        // Two notches up give 240, two notches down -240, stored in the high word as 0xFF10.
        const SHORT delta = static_cast<SHORT>(e.y * flip * kWheelDelta);
        if (RawMouseRegistered(handle))
            QueueRawMouse(handle, MOUSE_MOVE_RELATIVE, RI_MOUSE_WHEEL, static_cast<USHORT>(delta), 0, 0);
        QueueMessage(handle, WM_MOUSEWHEEL, MAKELONG(static_cast<WORD>(g_buttonsDown), static_cast<WORD>(delta)), where);
    }
    // Horizontal scrolling has no raw packet, only the window message.
    if (e.x != 0) {
        const SHORT delta = static_cast<SHORT>(e.x * flip * kWheelDelta);
        QueueMessage(handle, WM_MOUSEHWHEEL, MAKELONG(static_cast<WORD>(g_buttonsDown), static_cast<WORD>(delta)),
                     where);
    }
}
void TranslateRoutedEvent(const SDL_Event& event, bool keyWasDown);
}  // namespace

void ResetKeyState() {
    g_keysDown.reset();
    g_buttonsDown = 0;
}

WPARAM HeldButtonFlags() { return g_buttonsDown; }

// Held keys and buttons are updated before routing, so the sets stay right even when a box or menu
// consumes the event, and the translators see the new button state. The key's earlier state is
// passed along because the set no longer holds it.
void TranslateSdlEvent(const SDL_Event& event) {
    const bool keyWasDown = (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && TrackKey(event.key);
    const bool buttonEvent = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    if (buttonEvent) TrackButton(event.button);
    TranslateRoutedEvent(event, keyWasDown);
    // Runs after routing, so the release is handled before a grab that ApplyRelativeMode had put
    // off is retried. It also runs when a box or menu took the release.
    if (event.type == SDL_MOUSEBUTTONUP && g_buttonsDown == 0) ApplyRelativeMode();  // a grab waits for the buttons
}

namespace {
void TranslateRoutedEvent(const SDL_Event& event, bool keyWasDown) {
    // An event the box accepts goes no further, window events and quit requests included.
    if (BoxHandleEvent(event)) return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            // No fallback to the first window here: a window event whose id is unknown is dropped.
            if (WindowObject* w = WindowOfSdlId(event.window.windowID)) TranslateWindowEvent(w, event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (WindowObject* w = TargetWindow(event.key.windowID)) {
                // A true result means the menu used the key; otherwise it is translated as usual
                // even while the menu is open.
                if (MenuIsOpen() && MenuHandleEvent(w, event)) break;
                TranslateKey(w, event.key, keyWasDown);
            }
            break;
        case SDL_MOUSEMOTION:
            if (WindowObject* w = TargetWindow(event.motion.windowID)) {
                if (MenuIsOpen() && MenuHandleEvent(w, event)) break;
                TranslateMotion(w, event.motion);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (WindowObject* w = TargetWindow(event.button.windowID)) {
                if (MenuIsOpen() && MenuHandleEvent(w, event)) break;
                TranslateButton(w, event.button);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (WindowObject* w = TargetWindow(event.wheel.windowID)) {
                if (MenuIsOpen() && MenuHandleEvent(w, event)) break;
                TranslateWheel(w, event.wheel);
            }
            break;
        // The close waits its turn behind messages already queued; with no window left, nothing is
        // queued.
        case SDL_QUIT:
            // The session asks the program to end (e.g. SIGTERM): close the window in order.
            if (WindowObject* w = FirstWindow()) QueueMessage(w, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}
}  // namespace
