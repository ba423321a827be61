// The cursor clip: it grabs the pointer in relative mode, but only once every
// button is up, lets go while the menu is open, and SetCursor(NULL) hides it.
#include "win_test_fixture.h"

namespace wintest {
namespace {

// Checks the pointer's clip, grab, visibility and capture by making Win32 calls or pushing SDL
// events, then reading the result back from the layer. PlatformGetCursorState returns a snapshot,
// so it is taken again after each change, and pushed events are pumped before their effect is
// checked. A granted clip (clipped) and an active grab (relativeMode) are separate flags: the
// first can hold while the second waits. Each test that gets a clip gives it back with
// ClipCursor(nullptr).
const RECT kClip = {100, 100, 740, 460};

TEST_F(WindowTest, ClipGrabsAndNullReleases) {
    ASSERT_TRUE(ClipCursor(&kClip));
    PlatformCursorState state = PlatformGetCursorState();
    EXPECT_TRUE(state.clipped);
    EXPECT_TRUE(state.relativeMode);
    EXPECT_EQ(state.clip.right, kClip.right);
    ASSERT_TRUE(ClipCursor(nullptr));
    state = PlatformGetCursorState();
    EXPECT_FALSE(state.clipped);
    EXPECT_FALSE(state.relativeMode);
}

TEST_F(WindowTest, EmptyClipRectangleFails) {
    // Left and right are both 100, so the rectangle is 200 high but has no width; one empty
    // dimension is enough for refusal.
    const RECT empty = {100, 100, 100, 300};
    EXPECT_FALSE(ClipCursor(&empty));
    EXPECT_FALSE(PlatformGetCursorState().clipped);
}

TEST_F(WindowTest, GrabWaitsUntilTheButtonsAreUp) {
    PushButton(SDL_BUTTON_LEFT, true, 200, 200);
    Pump();
    ASSERT_TRUE(ClipCursor(&kClip)) << "the clip itself is granted at once";
    EXPECT_TRUE(PlatformGetCursorState().clipped);
    EXPECT_FALSE(PlatformGetCursorState().relativeMode);
    PushButton(SDL_BUTTON_LEFT, false, 200, 200);
    Pump();
    // No second ClipCursor call is made: pumping the release alone has to start the grab that the
    // standing clip asked for.
    EXPECT_TRUE(PlatformGetCursorState().relativeMode);
    ClipCursor(nullptr);
}

TEST_F(WindowTest, ClickTakenByTheMenuDoesNotHoldBackTheGrab) {
    PushButton(SDL_BUTTON_LEFT, true, 20, 10);  // opens the drop-down; the menu takes the release
    PushButton(SDL_BUTTON_LEFT, false, 20, 10);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_ESCAPE, false);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_ESCAPE, false);
    Pump();
    ASSERT_FALSE(PlatformGetMenuState().open);
    ASSERT_TRUE(ClipCursor(&kClip));
    EXPECT_TRUE(PlatformGetCursorState().relativeMode) << "no button is held any more";
    ClipCursor(nullptr);
}

TEST_F(WindowTest, OpenMenuSuspendsTheGrab) {
    ASSERT_TRUE(ClipCursor(&kClip));
    PushKey(SDLK_F10, true);
    PushKey(SDLK_F10, false);
    Pump();
    ASSERT_TRUE(PlatformGetMenuState().open);
    EXPECT_FALSE(PlatformGetCursorState().relativeMode);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_ESCAPE, false);
    Pump();
    EXPECT_FALSE(PlatformGetMenuState().open);
    EXPECT_TRUE(PlatformGetCursorState().relativeMode) << "the grab returns while the clip stands";
    ClipCursor(nullptr);
}

TEST_F(WindowTest, SetCursorNullHidesAndTheDefaultProcedureShowsTheArrow) {
    SetCursor(nullptr);
    EXPECT_TRUE(PlatformGetCursorState().hidden);
    // The low word of lParam is the hit-test code and the high word the mouse message that caused
    // the request.
    DefWindowProcW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_FALSE(PlatformGetCursorState().hidden);
}

TEST_F(WindowTest, ReleasingCaptureTellsTheWindow) {
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(window);
    EXPECT_EQ(GetCapture(), window);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    // Exactly one message is expected, so SetCapture itself must add none to the list.
    EXPECT_EQ(ReceivedKinds(), (std::vector<UINT>{WM_CAPTURECHANGED}));
}

}  // namespace
}  // namespace wintest
