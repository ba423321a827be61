// The modal message box: Enter, Space and Esc close it; while it is open its
// nested loop keeps dispatching to the window procedure, input meant for the
// owner is kept from it, and WM_QUIT ends the box and stays for the outer loop.
#include "win_test_fixture.h"

namespace wintest {
namespace {

constexpr UINT kPing = 0x8001;  // a message of the test's own

class MessageBoxTest : public WindowTest {};

TEST_F(MessageBoxTest, CloseKeysEndTheBoxWithOk) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_KP_ENTER}) {
        PushKey(key, true);  // already waiting when the box opens
        EXPECT_EQ(MessageBoxW(window, L"Text", L"Titel", MB_OK | MB_ICONINFORMATION), IDOK) << key;
        EXPECT_FALSE(PlatformMessageBoxOpen());
        PushKey(key, false);
        Pump();
    }
}

TEST_F(MessageBoxTest, NestedLoopDispatchesWhileOpenAndOwnerInputIsHeldBack) {
    bool sawBoxOpen = false;
    g_extra = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == kPing) {
            sawBoxOpen = PlatformMessageBoxOpen();
            PushButton(SDL_BUTTON_LEFT, true, 400, 400);  // at the game behind the box
            PushKey(SDLK_m, true);
            return true;
        }
        if (message == WM_PAINT) {
            PushKey(SDLK_RETURN, true);  // the game painted behind the box; now close it
            return true;
        }
        return false;
    };
    PostMessageW(window, kPing, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(MessageBoxW(window, L"Zeile 1\nZeile 2", L"Kesselzorn", MB_OK), IDOK);
    EXPECT_TRUE(sawBoxOpen);
    std::vector<UINT> kinds;
    for (const Received& r : g_received) kinds.push_back(r.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{kPing, WM_PAINT})) << "the owner got no click and no key";
    PushKey(SDLK_m, false);
    PushKey(SDLK_RETURN, false);
    Pump();
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndStaysQueued) {
    g_extra = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != kPing) return false;
        PostQuitMessage(3);
        return true;
    };
    PostMessageW(window, kPing, 0, 0);
    MessageBoxW(window, L"Text", L"Titel", MB_OK);
    EXPECT_FALSE(PlatformMessageBoxOpen());
    MSG msg;
    ASSERT_TRUE(PlatformPeekMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageBoxTest, OwnerDestroyedWhileOpenEndsTheBox) {
    g_extra = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != kPing) return false;
        DestroyWindow(w);
        return true;
    };
    PostMessageW(window, kPing, 0, 0);
    MessageBoxW(window, L"Text", L"Titel", MB_OK);
    EXPECT_FALSE(PlatformMessageBoxOpen());
}

}  // namespace
}  // namespace wintest
