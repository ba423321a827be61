// The main window: its client area below the menu strip, what the first show
// and later window events report, and a refused creation.
#include "platform/draw/window_surface.h"
#include "win_test_fixture.h"

namespace wintest {
namespace {

// Checks the main window's geometry, its creation and its reaction to SDL window events. The
// WindowTest cases start with a window already shown and an empty record. The WindowCreation cases
// do without the fixture, because its SetUp would discard the very messages they look at or create
// a window they do not want; they select the headless platform themselves. Painting is checked by
// writing through LockClientPixels, presenting, and reading back the last frame.
TEST_F(WindowTest, ClientAreaIsExactlyWhatAdjustWindowRectWasGiven) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
    ClientPixels pixels;
    ASSERT_TRUE(LockClientPixels(window, &pixels));
    EXPECT_EQ(pixels.width, kClientWidth);
    EXPECT_EQ(pixels.height, kClientHeight);
}

TEST_F(WindowTest, ClientToScreenPutsTheClientBelowTheMenuStrip) {
    POINT origin = {0, 0};
    ASSERT_TRUE(ClientToScreen(window, &origin));
    // Only the difference of the two converted points is checked, so the window's place on the
    // screen does not matter.
    POINT corner = {kClientWidth, kClientHeight};
    ASSERT_TRUE(ClientToScreen(window, &corner));
    EXPECT_EQ(corner.x - origin.x, kClientWidth);
    EXPECT_EQ(corner.y - origin.y, kClientHeight);
    RECT outer = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_LT(outer.top, 0) << "the menu strip takes room above the client area";
}

TEST(WindowCreation, FirstShowReportsSizeThenPosition) {
    PlatformUseHeadless();
    RegisterTestClass();
    // The record may still hold messages from elsewhere, and the checks below go by index from the
    // very first one.
    g_received.clear();
    HWND window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    // Guards the indexing below; further messages after the first three are allowed.
    ASSERT_GE(g_received.size(), 3u);
    EXPECT_EQ(g_received[0].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(g_received[1].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(g_received[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(g_received[1].lParam), kClientWidth);
    EXPECT_EQ(HIWORD(g_received[1].lParam), kClientHeight);
    EXPECT_EQ(g_received[2].message, static_cast<UINT>(WM_MOVE));
    DestroyWindow(window);
    MSG msg;
    // Takes out the WM_QUIT that WM_DESTROY posted, which would otherwise end the next test's
    // first Pump early.
    while (PlatformPeekMessage(&msg)) {
    }
}

TEST(WindowCreation, RefusedCreateGivesNoWindowAndAReason) {
    PlatformUseHeadless();
    RegisterTestClass();
    g_refuseCreate = true;
    HWND window = CreateTestWindow();
    // Put back at once, since the flag is global and would make later creations fail too.
    g_refuseCreate = false;
    EXPECT_EQ(window, nullptr);
    EXPECT_STRNE(PlatformStartupError(), "");
    EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));
}

TEST(WindowCreation, UnknownClassOrBadClassRecordFails) {
    PlatformUseHeadless();
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    WNDCLASSEXW wc = {};
    // One byte short of the real size. The procedure and the class name are filled in, so the size
    // is what the registration has to object to.
    wc.cbSize = sizeof wc - 1;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"Broken";
    EXPECT_EQ(RegisterClassExW(&wc), 0);
}

TEST_F(WindowTest, MinimiseAndRestoreReportSizesAndIconicState) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Pump();
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received.back().message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(g_received.back().wParam, SIZE_MINIMIZED);
    EXPECT_TRUE(IsIconic(window));
    ClientPixels pixels;
    EXPECT_FALSE(LockClientPixels(window, &pixels)) << "nothing to paint while minimised";
    // The request is accepted while minimised, but no WM_PAINT may come out of the queue.
    InvalidateRect(window, nullptr, FALSE);
    for (const MSG& m : Pump()) EXPECT_NE(m.message, static_cast<UINT>(WM_PAINT));

    // Clears the minimise messages so that index 0 below is the first message of the restore.
    g_received.clear();
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Pump();
    EXPECT_FALSE(IsIconic(window));
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(g_received[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(g_received[0].lParam), kClientWidth);
}

TEST_F(WindowTest, FocusEventsBecomeFocusMessages) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Both events wait in the queue before a single Pump, so this also shows that their order is
    // kept.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_EQ(ReceivedKinds(), (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
}

TEST_F(WindowTest, PresentedFrameIsTheClientAreaAsPainted) {
    ClientPixels pixels;
    ASSERT_TRUE(LockClientPixels(window, &pixels));
    for (int y = 0; y < pixels.height; ++y) {
        // The stride counts bytes, so the row address is worked out on a byte pointer and only
        // then turned into 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels.pixels) + y * pixels.stride);
        for (int x = 0; x < pixels.width; ++x) row[x] = 0x123456;
    }
    PresentWindow(window);
    const PresentedFrame frame = PlatformLastPresentedFrame();
    ASSERT_EQ(frame.width, kClientWidth);
    ASSERT_EQ(frame.height, kClientHeight);
    // The pixels were written as 0x123456 with a zero top byte; the presented frame has it set to
    // 0xFF. The first and last pixels together show that the frame starts and ends with the client
    // area.
    EXPECT_EQ(frame.pixels[0], 0xFF123456u) << "the menu strip is not part of the client area";
    EXPECT_EQ(frame.pixels.back(), 0xFF123456u);
}

}  // namespace
}  // namespace wintest
