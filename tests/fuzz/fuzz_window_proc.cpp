// Random message sequences into MainWindowProc of the real game window (every
// image and sound loaded): any order of the messages it handles and of others,
// with any parameters (absurd sizes in WM_SIZE among them), raw packets of
// absurd deltas, wheel storms, clock jumps forward and back, real resizes from
// 1 by 1 up to 960 by 540, focus and minimise events through the platform, the
// menu and both message boxes, and the platform's own queue pumped in between.
// After every message the arena's invariants of the duel and the activity rules
// must hold.
//
// Input: a sequence of operations, each an opcode byte and its parameters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "stress/headless_game.h"

namespace {

using namespace kzgame;

constexpr int kClientWidth = 320;  // small: painting is most of the cost
constexpr int kClientHeight = 180;
constexpr int kMaxOperations = 600;
constexpr int kMaxRealWidth = 960;
constexpr int kMaxRealHeight = 540;
constexpr int kPaintEvery = 32;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t U8() { return at < size ? data[at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    uint32_t U32() { return static_cast<uint32_t>(U16()) | static_cast<uint32_t>(U16()) << 16; }
    uint64_t U64() { return static_cast<uint64_t>(U32()) | static_cast<uint64_t>(U32()) << 32; }
};

void Check(HWND w, const char* after) {
    std::vector<std::string> broken;
    CheckInvariants(g_game, broken);
    for (std::string& f : ActivityFindings(w)) broken.push_back(std::move(f));
    if (broken.empty()) return;
    for (const std::string& b : broken) std::fprintf(stderr, "broken after %s: %s\n", after, b.c_str());
    std::abort();
}

// A command; Help and About open a modal box, which a waiting Enter closes.
void Command(HWND w, WPARAM id) {
    const WORD command = LOWORD(id);
    const bool box = command == kCmdHelp || command == kCmdAbout;
    if (box) {
        PushKey(w, SDLK_RETURN, true);
        PushKey(w, SDLK_RETURN, false);
    }
    Send(w, WM_COMMAND, id, 0);
}

}  // namespace

// Window creation decodes every image of the game: done once, before the inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!OpenGameWindow(kClientWidth, kClientHeight)) std::abort();
    // Painting under the sanitizers' instrumentation took most of each input's
    // time (the back buffer's halftone stretch after every resize above all);
    // painting one request in 32 keeps its coverage and leaves the time to
    // the message handling.
    PlatformPaintEveryNth(kPaintEvery);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HWND w = OpenGameWindow(kClientWidth, kClientHeight);
    int width = 0, height = 0;
    ClientSize(w, &width, &height);
    if (width != kClientWidth || height != kClientHeight) ResizeClient(w, kClientWidth, kClientHeight);
    Reader in{data, size};
    ResetGame(w, in.U8());
    Check(w, "the reset");

    for (int n = 0; n < kMaxOperations && in.More(); ++n) {
        const uint8_t op = in.U8();
        const char* what = "?";
        switch (op % 16) {
            case 0: {  // time passes, a little or a lot, or runs backwards
                const int16_t ms = static_cast<int16_t>(in.U16());
                g_now += (op & 0x10) ? int64_t{ms} * 1000 * kMs : int64_t{ms} * kMs;
                what = "a clock jump";
                break;
            }
            case 1:
                g_now += 16 * kMs;
                Send(w, WM_TIMER, (op & 0x10) ? in.U64() : kFrameTimerId);
                what = "WM_TIMER";
                break;
            case 2:
                Pump(1 + op / 16);
                what = "the queue";
                break;
            case 3: {  // a raw mouse packet: relative or absolute, any counts, any buttons
                RAWINPUT p{};
                p.header.dwType = (op & 0x10) ? in.U32() : RIM_TYPEMOUSE;
                p.header.dwSize = sizeof p;
                p.mouse.usFlags = in.U8() & 3;
                p.mouse.usButtonFlags = in.U16();
                p.mouse.usButtonData = in.U16();
                p.mouse.lLastX = static_cast<LONG>(in.U32());
                p.mouse.lLastY = static_cast<LONG>(in.U32());
                const UINT length = (op & 0x20) ? in.U8() % (sizeof p + 1) : sizeof p;
                Send(w, WM_INPUT, 0, reinterpret_cast<LPARAM>(PlatformMakeRawInput(&p, length)));
                what = "a raw packet";
                break;
            }
            case 4:  // WM_INPUT with a handle nobody made
                Send(w, WM_INPUT, in.U8(), static_cast<LPARAM>(in.U64()));
                what = "a forged WM_INPUT";
                break;
            case 5:  // buttons down, up and double clicks, any parameters
                Send(w, WM_LBUTTONDOWN + in.U8() % 9, in.U16(), static_cast<LPARAM>(in.U32()));
                what = "a button";
                break;
            case 6: {  // a wheel storm
                const int notches = 1 + in.U8() % 64;
                for (int i = 0; i < notches; ++i)
                    Send(w, (op & 0x10) ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, static_cast<WPARAM>(in.U32()), 0);
                what = "a wheel storm";
                break;
            }
            case 7: {
                static const WPARAM keys[] = {VK_KEY_M, VK_KEY_B, VK_ESCAPE, VK_SPACE, VK_RETURN};
                const uint8_t k = in.U8();
                const WPARAM key = k < 200 ? keys[k % 5] : k;
                Send(w, WM_KEYDOWN, key, static_cast<LPARAM>(in.U32()));
                what = "WM_KEYDOWN";
                break;
            }
            case 8:
                Send(w, (op & 0x10) ? WM_KILLFOCUS : WM_SETFOCUS);
                what = "focus";
                break;
            case 9:
                Send(w, (op & 0x10) ? WM_EXITMENULOOP : WM_ENTERMENULOOP);
                what = "the menu loop";
                break;
            case 10: {
                static const WORD ids[] = {41001, 41002, 41003, 41004, 41005, kCmdHelp, kCmdAbout};
                const uint8_t k = in.U8();
                Command(w, k < 240 ? ids[k % 7] : in.U32());
                what = "WM_COMMAND";
                break;
            }
            case 11:
                Send(w, WM_SIZE, in.U8() % 5, static_cast<LPARAM>(in.U32()));
                what = "WM_SIZE";
                break;
            case 12: {  // a real resize, down to 1 by 1 (the 8K window is a stress case: painting it here
                        // under the fuzzer's instrumentation would take most of the time)
                const int cw = (op & 0x20) ? 1 : 1 + in.U16() % kMaxRealWidth;
                const int ch = (op & 0x20) ? 1 : 1 + in.U16() % kMaxRealHeight;
                ResizeClient(w, cw, ch);
                what = "a resize";
                break;
            }
            case 13: {  // the platform's own window events
                static const Uint8 events[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                               SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                                               SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED};
                PushWindowEvent(w, events[in.U8() % 6]);
                Pump();
                what = "a window event";
                break;
            }
            case 14: {  // the menu by keyboard and by the strip
                const uint8_t k = in.U8();
                if (k & 1) {
                    Send(w, WM_SYSKEYDOWN, (k & 2) ? VK_F10 : VK_MENU, 0);
                } else {
                    Send(w, WM_NCLBUTTONDOWN + (k & 2 ? 1 : 0), HTMENU, static_cast<LPARAM>(in.U32()));
                }
                PushKey(w, SDLK_ESCAPE, true);
                PushKey(w, SDLK_ESCAPE, false);
                Pump();
                what = "the menu";
                break;
            }
            default: {  // everything else the window may be sent
                static const UINT others[] = {WM_MOVE,      WM_SETCURSOR, WM_ERASEBKGND, WM_CAPTURECHANGED,
                                              WM_MOUSEMOVE, WM_PAINT,     WM_NULL,       WM_KEYUP,
                                              WM_CHAR,      WM_XBUTTONDOWN, WM_XBUTTONUP, WM_NCMOUSEMOVE};
                const uint8_t k = in.U8();
                const UINT message = k < 220 ? others[k % 12] : 0x0400 + k;
                Send(w, message, static_cast<WPARAM>(in.U32()), static_cast<LPARAM>(in.U32()));
                what = "another message";
                break;
            }
        }
        Check(w, what);
    }
    return 0;
}
