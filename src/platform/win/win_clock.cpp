// The one monotonic clock of the program: GetTickCount64 (milliseconds) and
// MonotonicNanoseconds read the same source, which tests may replace.
#include <atomic>
#include <chrono>

#include "platform/win/win_internal.h"

namespace {
constexpr int64_t kNanosecondsPerMillisecond = 1000000;

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::atomic<int64_t (*)()> g_clockSource{nullptr};

int64_t MonotonicNanoseconds() {
    const auto source = g_clockSource.load(std::memory_order_relaxed);
    return source ? source() : SteadyNanoseconds();
}

ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(MonotonicNanoseconds() / kNanosecondsPerMillisecond); }

bool ClockReplaced() { return g_clockSource.load(std::memory_order_relaxed) != nullptr; }
