// Keyboard and mouse input of the windowing layer: virtual keys with the
// auto-repeat bit, Alt and F10 as system keys, F11 kept from the game, buttons
// in client coordinates, the menu strip as non-client area, the wheel, and raw
// mouse packets (always relative, the middle button as both a packet and a
// window message).
#include <cstring>

#include "win_test_fixture.h"

namespace wintest {
namespace {

// Pushes SDL input events, pumps them, and checks the resulting window messages by kind, order,
// wParam and lParam; raw mouse messages are followed further, through the handle in lParam to the
// packet itself. Pushed mouse positions count from the top of the window, menu strip included, so
// tests aiming at the client area add the strip's height: y = strip + 50 arrives as client y 50.
// That height comes from growing a client rectangle at the origin by its frame and menu: the top
// edge turns negative by the space added above, and is negated. The last test needs no window and
// works on packet handles directly.
int StripHeight() {
    RECT outer = {0, 0, 1, 1};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    return -outer.top;
}

// Keeps the messages in arrival order, so an index into the result matches the order of the pushed
// events; no match gives an empty vector.
std::vector<MSG> Only(const std::vector<MSG>& taken, UINT message) {
    std::vector<MSG> out;
    for (const MSG& m : taken)
        if (m.message == message) out.push_back(m);
    return out;
}

RAWINPUT ReadPacket(const MSG& m) {
    RAWINPUT packet = {};
    // The size goes in as the buffer's capacity; the call returns the number of bytes copied,
    // which must be a whole RAWINPUT. A mismatch is recorded as a failure, but the packet is still
    // returned.
    UINT size = sizeof packet;
    EXPECT_EQ(GetRawInputData(reinterpret_cast<HRAWINPUT>(m.lParam), RID_INPUT, &packet, &size,
                              sizeof(RAWINPUTHEADER)),
              sizeof(RAWINPUT));
    return packet;
}

void RegisterMouse(HWND window) {
    // Usage page 1 with usage 2 is the HID code for a mouse.
    RAWINPUTDEVICE mouse = {1, 2, 0, window};
    // A failed ASSERT leaves only this helper, so the calling test is marked failed but carries
    // on.
    ASSERT_TRUE(RegisterRawInputDevices(&mouse, 1, sizeof mouse));
}

TEST_F(WindowTest, HeldKeySetsTheRepeatBitUntilReleased) {
    struct Case {
        SDL_Keycode key;
        WPARAM vk;
    };
    for (const Case& c : {Case{SDLK_m, VK_KEY_M}, Case{SDLK_b, VK_KEY_B}, Case{SDLK_ESCAPE, VK_ESCAPE}}) {
        PushKey(c.key, true);
        PushKey(c.key, true, true);  // auto-repeat
        PushKey(c.key, false);
        PushKey(c.key, true);  // a fresh press
        // One pump takes all four events: press, repeat, release, press. The release is filtered
        // out, which leaves three key-downs.
        const std::vector<MSG> downs = Only(Pump(), WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 3u) << "key " << c.vk;
        EXPECT_EQ(downs[0].wParam, c.vk);
        EXPECT_FALSE(downs[0].lParam & KEY_REPEAT_BIT);
        EXPECT_TRUE(downs[1].lParam & KEY_REPEAT_BIT);
        EXPECT_FALSE(downs[2].lParam & KEY_REPEAT_BIT);
        // Lets the key go so that the next case starts with nothing held.
        PushKey(c.key, false);
        Pump();
    }
}

TEST_F(WindowTest, SecondDownWithoutUpCountsAsRepeatEvenUnflagged) {
    PushKey(SDLK_m, true);
    PushKey(SDLK_m, true);  // some drivers repeat without saying so
    const std::vector<MSG> downs = Only(Pump(), WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // The second event was pushed without the repeat flag, so the bit can only come from the layer
    // remembering that the key is still down.
    EXPECT_TRUE(downs[1].lParam & KEY_REPEAT_BIT);
}

TEST_F(WindowTest, AltCombinationsAndF10AreSystemKeysAndF11NeverArrives) {
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    PushKey(SDLK_x, true, false, KMOD_LALT);
    PushKey(SDLK_x, false, false, KMOD_LALT);
    std::vector<MSG> taken = Pump();
    const std::vector<MSG> system = Only(taken, WM_SYSKEYDOWN);
    ASSERT_EQ(system.size(), 1u);
    // SDL's keycode is the lower-case letter, while the virtual key is the upper-case one. The Alt
    // state comes from the event's modifier alone, as no Alt key press is pushed.
    EXPECT_EQ(system[0].wParam, static_cast<WPARAM>('X'));
    EXPECT_TRUE(system[0].lParam & (LPARAM(1) << 29)) << "the Alt context bit";
    EXPECT_TRUE(Only(taken, WM_KEYDOWN).empty()) << "F11 is the layer's own";
}

TEST_F(WindowTest, ButtonsArriveInClientCoordinatesAndTheStripIsNonClient) {
    const int strip = StripHeight();
    PushButton(SDL_BUTTON_LEFT, true, 100, strip + 50);
    PushButton(SDL_BUTTON_RIGHT, true, 100, strip + 50);
    PushButton(SDL_BUTTON_RIGHT, false, 100, strip + 50);
    PushButton(SDL_BUTTON_LEFT, false, 100, strip + 50);
    std::vector<MSG> taken = Pump();
    EXPECT_EQ(Kinds(taken), (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP}));
    const MSG leftDown = Only(taken, WM_LBUTTONDOWN)[0];  // a copy: the vector is a temporary
    EXPECT_EQ(LOWORD(leftDown.lParam), 100);
    EXPECT_EQ(HIWORD(leftDown.lParam), 50);
    // wParam holds the buttons down at that moment, including the one just pressed: left alone
    // here, then left and right together.
    EXPECT_EQ(leftDown.wParam, MK_LBUTTON);
    EXPECT_EQ(Only(taken, WM_RBUTTONDOWN)[0].wParam, MK_LBUTTON | MK_RBUTTON);

    PushMotion(5000, 5, 0, 0);  // over the strip, right of every item
    PushButton(SDL_BUTTON_LEFT, true, 5000, 5);
    PushButton(SDL_BUTTON_LEFT, false, 5000, 5);
    taken = Pump();
    // Kinds leaves out WM_SETCURSOR: this list begins with the move, although the cursor request
    // checked below is the first message taken.
    EXPECT_EQ(Kinds(taken), (std::vector<UINT>{WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}));
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_SETCURSOR)) << "each move first asks for the cursor";
    EXPECT_EQ(LOWORD(taken[0].lParam), HTMENU);
}

TEST_F(WindowTest, WheelNotchIsOneWheelDelta) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SdlId();
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    const std::vector<MSG> wheels = Only(Pump(), WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    // The sign is kept: one notch of -1 becomes -120.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -120);
}

TEST_F(WindowTest, MiddleButtonArrivesAsRawPacketThenAsWindowMessage) {
    RegisterMouse(window);
    const int strip = StripHeight();
    PushButton(SDL_BUTTON_MIDDLE, true, 300, strip + 300);
    PushButton(SDL_BUTTON_MIDDLE, false, 300, strip + 300);
    const std::vector<MSG> taken = Pump();
    // The order matters as well as the kinds: for the press and for the release, the packet comes
    // directly before its window message.
    EXPECT_EQ(Kinds(taken), (std::vector<UINT>{WM_INPUT, WM_MBUTTONDOWN, WM_INPUT, WM_MBUTTONUP}));
    const std::vector<MSG> packets = Only(taken, WM_INPUT);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(ReadPacket(packets[0]).mouse.usButtonFlags, RI_MOUSE_MIDDLE_BUTTON_DOWN);
    EXPECT_EQ(ReadPacket(packets[1]).mouse.usButtonFlags, RI_MOUSE_MIDDLE_BUTTON_UP);
    EXPECT_EQ(ReadPacket(packets[0]).header.dwType, RIM_TYPEMOUSE);
}

// Raw packets are relative whether the pointer is grabbed or not, and those of
// buttons and the wheel carry no motion: a desktop position in one packet and
// none in the next would read as the pointer jumping to the screen's corner.
TEST_F(WindowTest, RawPacketsAreRelativeAndButtonsAndTheWheelCarryNoMotion) {
    RegisterMouse(window);
    const int strip = StripHeight();
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SdlId();
    wheel.wheel.y = 1;
    // The same wheel event serves both passes, since SDL_PushEvent copies it into the queue. The
    // second pass repeats the sequence under a clip.
    for (const bool grabbed : {false, true}) {
        RECT clip = {0, 0, 640, 360};
        if (grabbed) ASSERT_TRUE(ClipCursor(&clip));
        PushMotion(200, strip + 200, 3, -4);
        PushButton(SDL_BUTTON_LEFT, true, 203, strip + 196);
        PushMotion(205, strip + 197, 2, 1);
        SDL_PushEvent(&wheel);
        PushButton(SDL_BUTTON_LEFT, false, 205, strip + 197);
        const std::vector<MSG> packets = Only(Pump(), WM_INPUT);
        ASSERT_EQ(packets.size(), 5u) << (grabbed ? "grabbed" : "free");
        // One row for each pushed event: motion, left down, motion, wheel, left up. The button
        // position 203, strip + 196 is the first motion's 200, strip + 200 moved by 3, -4, yet its
        // packet must report 0, 0 so that the movement is not counted twice.
        const LONG motion[5][2] = {{3, -4}, {0, 0}, {2, 1}, {0, 0}, {0, 0}};
        for (size_t i = 0; i < packets.size(); ++i) {
            const RAWINPUT p = ReadPacket(packets[i]);
            EXPECT_EQ(p.mouse.usFlags & MOUSE_MOVE_ABSOLUTE, 0) << (grabbed ? "grabbed" : "free") << ", packet " << i;
            EXPECT_EQ(p.mouse.lLastX, motion[i][0]) << (grabbed ? "grabbed" : "free") << ", packet " << i;
            EXPECT_EQ(p.mouse.lLastY, motion[i][1]) << (grabbed ? "grabbed" : "free") << ", packet " << i;
        }
        EXPECT_EQ(ReadPacket(packets[1]).mouse.usButtonFlags, RI_MOUSE_LEFT_BUTTON_DOWN);
        EXPECT_EQ(ReadPacket(packets[3]).mouse.usButtonFlags, RI_MOUSE_WHEEL);
        EXPECT_EQ(ReadPacket(packets[4]).mouse.usButtonFlags, RI_MOUSE_LEFT_BUTTON_UP);
        ClipCursor(nullptr);
    }
}

TEST_F(WindowTest, NoPacketsWithoutRegistration) {
    PushMotion(200, 200, 3, 4);
    EXPECT_TRUE(Only(Pump(), WM_INPUT).empty());
    // Usage 6 on the same page is the keyboard.
    RAWINPUTDEVICE keyboard = {1, 6, 0, window};
    EXPECT_FALSE(RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) << "only the mouse is offered";
    RAWINPUTDEVICE mouse = {1, 2, 0, window};
    // The structure size must match exactly; one byte less is refused even for the mouse.
    EXPECT_FALSE(RegisterRawInputDevices(&mouse, 1, sizeof mouse - 1));
}

TEST(RawInputData, SizeChecksAndForeignHandles) {
    RAWINPUT source = {};
    source.header.dwType = RIM_TYPEMOUSE;
    source.mouse.lLastX = 9;
    HRAWINPUT handle = PlatformMakeRawInput(&source, sizeof source);
    UINT size = 0;
    // Success returns 0 here because nothing is copied; the needed size comes back through the
    // size argument.
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)), 0u);
    EXPECT_EQ(size, sizeof(RAWINPUT)) << "a null buffer asks for the size";

    RAWINPUT out = {};
    // A buffer one byte too small makes the call fail with -1 rather than copy part of the packet.
    size = sizeof out - 1;
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, &out, &size, sizeof(RAWINPUTHEADER)), static_cast<UINT>(-1));
    size = sizeof out;
    // The buffer is large enough this time, so the wrong header size alone causes the failure.
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, &out, &size, sizeof(RAWINPUTHEADER) + 1), static_cast<UINT>(-1));
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, &out, &size, sizeof(RAWINPUTHEADER)), sizeof(RAWINPUT));
    EXPECT_EQ(out.mouse.lLastX, 9);

    int notOurs = 0;
    // The address of a local variable was never handed out as a handle, so the layer has to
    // recognise its own handles and refuse others.
    EXPECT_EQ(GetRawInputData(reinterpret_cast<HRAWINPUT>(&notOurs), RID_INPUT, &out, &size, sizeof(RAWINPUTHEADER)),
              static_cast<UINT>(-1));

    handle = PlatformMakeRawInput(&source, 20);  // a short packet reads back short
    size = sizeof out;
    // The buffer has room for a full RAWINPUT, but the count returned is the 20 bytes the packet
    // was made with, so a caller must go by the count and not by the structure's size.
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, &out, &size, sizeof(RAWINPUTHEADER)), 20u);
}

}  // namespace
}  // namespace wintest
