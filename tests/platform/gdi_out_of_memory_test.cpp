// Drawing when the system says no: a stretch whose memory cannot be had fails
// and leaves its destination as it was, and strip workers that cannot be
// started leave the calling thread to draw alone. Each case runs in a child
// process whose address space is capped a few MiB above what it already uses.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "gdi_test_support.h"
#include "platform/draw/strip_workers.h"
#include "platform/gdi.h"

#if defined(__SANITIZE_ADDRESS__)
#define KZ_ADDRESS_SPACE_LIMITS_WORK 0  // the sanitizer's shadow memory needs the address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZ_ADDRESS_SPACE_LIMITS_WORK 0
#endif
#endif
#ifndef KZ_ADDRESS_SPACE_LIMITS_WORK
#define KZ_ADDRESS_SPACE_LIMITS_WORK 1
#endif

namespace {
constexpr rlim_t kMiB = 1024 * 1024;

rlim_t AddressSpaceInUse() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmSize: %lu kB", &kib) == 1) break;
    std::fclose(status);
    return static_cast<rlim_t>(kib) * 1024;
}

// Caps the soft limit `headroom` above the present size; false when it cannot.
bool CapAddressSpace(rlim_t headroom) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = AddressSpaceInUse() + headroom;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

bool LiftAddressSpaceCap() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

class GdiOutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!KZ_ADDRESS_SPACE_LIMITS_WORK) GTEST_SKIP() << "address-space limits do not mix with the sanitizer";
        // A fresh process for each case: no worker threads inherited half-alive from a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// Exit codes of the child: which check failed.
enum Outcome { Passed = 0, NoCap = 2, StretchSucceeded = 3, DestinationChanged = 4, NoRecovery = 5, WrongJobs = 6 };

// A 1000x8000 source stretched onto 6000x100 keeps about 2560 source rows of
// 6000 pixels between its passes (88 MiB: more than a malloc arena reserves
// ahead, so it needs new address space); with 4 MiB to spare the blit must
// fail cleanly, and succeed once memory is back.
int StretchUnderPressure() {
    MemorySurface source(1000, 8000), target(6000, 100);
    const RECT all = {0, 0, 1000, 8000};
    SetDCBrushColor(source.dc, RGB(255, 255, 255));
    FillRect(source.dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetStretchBltMode(target.dc, HALFTONE);
    SetWorkerThreads(4);
    RunOnWorkers(8, [](int) {});  // the workers are up before memory runs short
    if (!CapAddressSpace(4 * kMiB)) return NoCap;
    const BOOL stretched = StretchBlt(target.dc, 0, 0, 6000, 100, source.dc, 0, 0, 1000, 8000, SRCCOPY);
    if (!LiftAddressSpaceCap()) return NoCap;
    if (stretched) return StretchSucceeded;
    if (target.At(3000, 50) != 0xFF000000u) return DestinationChanged;
    if (!StretchBlt(target.dc, 0, 0, 6000, 100, source.dc, 0, 0, 1000, 8000, SRCCOPY) ||
        target.At(3000, 50) != 0xFFFFFFFFu)
        return NoRecovery;
    return Passed;
}

// Thread stacks are 8 MiB: with 4 MiB to spare none of the workers can start.
int WorkersUnderPressure() {
    if (!CapAddressSpace(4 * kMiB)) return NoCap;
    SetWorkerThreads(4);
    std::atomic<int> sum{0};
    RunOnWorkers(16, [&](int i) { sum += i + 1; });
    if (sum != 16 * 17 / 2 || WorkerThreads() != 1) return WrongJobs;
    return Passed;
}

TEST_F(GdiOutOfMemoryTest, AStretchWithoutMemoryFailsAndKeepsTheDestination) {
    EXPECT_EXIT(std::exit(StretchUnderPressure()), ::testing::ExitedWithCode(Passed), "");
}

TEST_F(GdiOutOfMemoryTest, WorkersThatCannotStartLeaveTheCallerToRunEveryJob) {
    EXPECT_EXIT(std::exit(WorkersUnderPressure()), ::testing::ExitedWithCode(Passed), "");
}

}  // namespace
