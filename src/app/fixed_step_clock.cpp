#include "app/fixed_step_clock.h"

#include <algorithm>

#include "audio/sound.h"
#include "platform/win.h"
#include "sim/step.h"

namespace {
constexpr double kStepSecondsExact = 1.0 / 120.0;  // compared and subtracted in double precision
constexpr double kNanosecondsPerSecond = 1e9;
}  // namespace

void AdvanceClock(GameState& g) {
    FixedStepClock& clock = g.clock;
    if (!clock.running) return;
    const int64_t now = MonotonicNanoseconds();
    // A clock that steps backwards (it should not, but a suspended machine or a
    // replaced clock can) gives no time rather than negative time.
    const double elapsed = std::max(0.0, static_cast<double>(now - clock.lastTick) / kNanosecondsPerSecond);
    clock.lastTick = now;
    clock.accumulator += std::min(elapsed, kMaxAdvanceSeconds);
    while (clock.accumulator >= kStepSecondsExact) {
        StepSimulation(g, kStepSeconds);
        PlayRequestedSounds(g, g.sounds);  // what this step asked for, before the next step
        clock.accumulator -= kStepSecondsExact;
    }
}

void ResetClock(GameState& g, bool running) {
    g.clock.accumulator = 0;
    g.clock.running = running;
    g.clock.lastTick = MonotonicNanoseconds();
}
