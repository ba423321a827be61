// The message queue and timers of the windowing layer: the order in which
// messages are taken, when WM_TIMER falls due, that timers never pile up, and
// that closing the window ends the loop with WM_QUIT.
#include "win_test_fixture.h"

namespace wintest {
namespace {

// Checks the order and timing of the message queue on a clock that moves only when a test adds to
// g_now. Most cases set up timers, posted messages or invalidations, advance the clock, and
// compare what Pump took; CountTimers picks one timer's messages out of that list. Where the exact
// step matters, PlatformPeekMessage or GetMessageW is called directly, since Pump would run on to
// the end of the queue.
int CountTimers(const std::vector<MSG>& taken, UINT_PTR id) {
    int n = 0;
    for (const MSG& m : taken) n += m.message == WM_TIMER && m.wParam == id;
    return n;
}

TEST_F(WindowTest, TimerFallsDueAfterItsPeriodAndNotBefore) {
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    g_now += 15 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 0);
    // Now exactly 16 ms have passed, and reaching the boundary is enough to be due.
    g_now += 1 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 1);
    EXPECT_EQ(CountTimers(Pump(), 1), 0) << "one WM_TIMER per period";
    g_now += 16 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 1);
}

TEST_F(WindowTest, LateLoopGetsOneTimerAndKeepsTheCadence) {
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    // 63 * 16 + 5 = 1013 ms: 63 periods have ended, yet one message is expected.
    g_now += 63 * 16 * kMs + 5 * kMs;  // a stall of about a second, 5 ms past a period boundary
    EXPECT_EQ(CountTimers(Pump(), 1), 1) << "missed periods do not pile up";
    // At 1023 ms nothing is due, since the next boundary is 64 * 16 = 1024. Had the period
    // restarted at the late message, it would end only at 1029.
    g_now += 10 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 0);
    g_now += 1 * kMs;  // the next boundary of the original cadence
    EXPECT_EQ(CountTimers(Pump(), 1), 1);
}

TEST_F(WindowTest, KillTimerStopsItAndDropsTheDueOne) {
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    // The timer is overdue but has not been pumped, so KillTimer must also cancel the message that
    // is already due.
    g_now += 40 * kMs;
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_EQ(CountTimers(Pump(), 1), 0);
    g_now += 100 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 0);
    EXPECT_FALSE(KillTimer(window, 1)) << "no such timer any more";
}

TEST_F(WindowTest, SettingATimerAgainRestartsItsPeriod) {
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    g_now += 10 * kMs;
    // The same id replaces the running timer. The new period runs from 10 ms to 26 ms, so the
    // check at 20 ms finds nothing although the first period would have ended at 16.
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    g_now += 10 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 0);
    g_now += 6 * kMs;
    EXPECT_EQ(CountTimers(Pump(), 1), 1);
}

TEST_F(WindowTest, SetTimerFailsWhenToldAndForDeadWindows) {
    PlatformFailSetTimer(1);
    EXPECT_EQ(SetTimer(window, 1, 16, nullptr), 0u);
    EXPECT_EQ(SetTimer(window, 1, 16, nullptr), 1u) << "only the next call fails";
    EXPECT_EQ(SetTimer(nullptr, 1, 16, nullptr), 0u);
}

TEST_F(WindowTest, PostedMessagesComeBeforePaintAndPaintBeforeTimer) {
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    // The timer falls due first, the paint request comes next and the posts last, so the expected
    // order can come only from priority, not from arrival.
    g_now += 16 * kMs;
    InvalidateRect(window, nullptr, FALSE);
    PostMessageW(window, WM_COMMAND, 41003, 0);
    PostMessageW(window, WM_COMMAND, 41004, 0);
    std::vector<UINT> order;
    for (const MSG& m : Pump()) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_COMMAND, WM_COMMAND, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowTest, PaintIsTakenOncePerInvalidation) {
    InvalidateRect(window, nullptr, FALSE);
    InvalidateRect(window, nullptr, FALSE);
    std::vector<MSG> taken = Pump();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_PAINT);
    // RecordingProc answers WM_PAINT without validating the window, so taking the message must
    // itself use up the invalidation.
    EXPECT_TRUE(Pump().empty());
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndCarriesTheExitCode) {
    PostMessageW(window, WM_COMMAND, 41010, 0);
    PostQuitMessage(7);
    // A pending paint must not overtake the quit: the second message taken below is WM_QUIT.
    InvalidateRect(window, nullptr, FALSE);
    MSG msg;
    ASSERT_TRUE(PlatformPeekMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    ASSERT_TRUE(PlatformPeekMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(WindowTest, GetMessageReturnsZeroOnQuitAndRefusesFilters) {
    PostQuitMessage(0);
    MSG msg;
    // The refused call must leave WM_QUIT in the queue, because the next call still has to find
    // it.
    EXPECT_EQ(GetMessageW(&msg, window, 0, 0), -1) << "filtering by window is not offered";
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(WindowTest, CloseBoxDestroysTheWindowThroughTheDefaultProcedure) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<MSG> taken = Pump();
    // RecordingProc passes WM_CLOSE to DefWindowProcW, which destroys the window; its WM_DESTROY
    // branch then posts the quit that Pump ends on.
    EXPECT_EQ(ReceivedKinds(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(GetMenu(window), nullptr) << "the window is gone";
    EXPECT_FALSE(PostMessageW(window, WM_COMMAND, 41010, 0)) << "nothing can be posted to a destroyed window";
}

TEST_F(WindowTest, MessagesOfADestroyedWindowAreDropped) {
    PostMessageW(window, WM_COMMAND, 41010, 0);
    ASSERT_EQ(SetTimer(window, 1, 16, nullptr), 1u);
    DestroyWindow(window);
    // Removes the WM_DESTROY recorded during the call above. The posted command and the overdue
    // timer must then vanish with the window, leaving only the quit.
    g_received.clear();
    g_now += 100 * kMs;
    std::vector<MSG> taken = Pump();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_QUIT));
    EXPECT_TRUE(g_received.empty());
}

}  // namespace
}  // namespace wintest
