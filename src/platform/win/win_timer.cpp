// Window timers. A timer is a period and a due time on the monotonic clock;
// GetMessageW produces its WM_TIMER when the queue is otherwise empty. Like a
// desktop timer it never piles up: however late the loop comes, one WM_TIMER is
// produced and the next falls due on the timer's own cadence.
#include <algorithm>
#include <vector>

#include "platform/win/win_internal.h"

namespace {
constexpr int64_t kNanosecondsPerMillisecond = 1000000;
constexpr UINT kMinimumPeriodMs = 1;

struct Timer {
    HWND window;
    UINT_PTR id;
    int64_t periodNs;
    int64_t dueNs;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}
}  // namespace

int g_failNextSetTimer = 0;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, void*) {
    if (g_failNextSetTimer > 0) {
        --g_failNextSetTimer;
        return 0;
    }
    if (!LiveWindow(window) || id == 0) return 0;
    const int64_t period = static_cast<int64_t>(std::max(periodMs, kMinimumPeriodMs)) * kNanosecondsPerMillisecond;
    const int64_t due = MonotonicNanoseconds() + period;
    for (Timer& t : Timers()) {
        if (t.window == window && t.id == id) {  // setting it again restarts it
            t.periodNs = period;
            t.dueNs = due;
            return id;
        }
    }
    Timers().push_back({window, id, period, due});
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = Timers();
    const auto end = std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.window == window && t.id == id; });
    const bool found = end != timers.end();
    timers.erase(end, timers.end());
    return found ? TRUE : FALSE;
}

void KillTimersOf(HWND window) {
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

int64_t NextTimerDue() {
    int64_t due = INT64_MAX;
    for (const Timer& t : Timers()) due = std::min(due, t.dueNs);
    return due;
}

bool TakeDueTimer(int64_t now, MSG* msg) {
    // A clock that stepped back (a replaced one can) must not hold a timer for
    // the length of the step: no timer is ever due more than a period ahead.
    for (Timer& t : Timers())
        if (t.dueNs - now > t.periodNs) t.dueNs = now + t.periodNs;
    Timer* earliest = nullptr;
    for (Timer& t : Timers())
        if (t.dueNs <= now && (!earliest || t.dueNs < earliest->dueNs)) earliest = &t;
    if (!earliest) return false;
    *msg = {};
    msg->hwnd = earliest->window;
    msg->message = WM_TIMER;
    msg->wParam = earliest->id;
    msg->time = static_cast<DWORD>(now / kNanosecondsPerMillisecond);
    // Next due on the cadence, skipping the periods the loop missed.
    const int64_t missed = (now - earliest->dueNs) / earliest->periodNs;
    earliest->dueNs += (missed + 1) * earliest->periodNs;
    return true;
}
