// The duel state is a value: a copy taken in the middle of a duel, stepped with
// the same inputs as the original, stays equal to it bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <type_traits>

#include "sim/duel.h"
#include "sim/duel_state.h"
#include "sim/gestures.h"
#include "sim/step.h"

namespace {

static_assert(std::is_copy_constructible_v<DuelState>, "a duel state can be copied");
static_assert(std::is_trivially_copyable_v<DuelState>, "a duel state holds no handle and no owner");

// A state in raw storage that starts as zero bytes, so two states built the same
// way agree in their padding too and can be compared byte for byte.
struct ZeroedState {
    alignas(DuelState) unsigned char bytes[sizeof(DuelState)];
    DuelState* state;
    explicit ZeroedState(const DuelState& from) {
        std::memset(bytes, 0, sizeof bytes);
        state = new (bytes) DuelState(from);  // the copy under test
    }
};

// One step of a restless hand: motion, clicks and the wheel, drawn from `hand`.
void Fidget(DuelState& g, std::mt19937& hand, uint64_t nowMs) {
    const uint32_t r = hand();
    AccumulateMotion(g, static_cast<float>(static_cast<int>(r % 21) - 10), static_cast<float>(static_cast<int>(r / 21 % 15) - 7));
    switch (r / 315 % 40) {
        case 0: MouseButtonEvent(g, kButtonLeft, true, false, nowMs); break;
        case 1: MouseButtonEvent(g, kButtonLeft, false, false, nowMs); break;
        case 2: MouseButtonEvent(g, kButtonRight, true, false, nowMs); break;
        case 3: MouseButtonEvent(g, kButtonRight, false, false, nowMs); break;
        case 4:
            MouseButtonEvent(g, kButtonMiddle, true, true, nowMs);
            MouseButtonEvent(g, kButtonMiddle, true, false, nowMs);
            break;
        case 5:
            MouseButtonEvent(g, kButtonMiddle, false, false, nowMs);
            MouseButtonEvent(g, kButtonMiddle, false, true, nowMs);
            break;
        case 6: WheelParry(g); break;
        default: break;
    }
}

TEST(DuelState, ACopyMidDuelStepsExactlyLikeTheOriginal) {
    auto original = std::make_unique<DuelState>();
    original->ambientRng.seed(99);
    original->cpuRng.seed(7);
    original->cpuLevelIndex = 4;
    StartDuel(*original, true);
    std::mt19937 hand(3);
    uint64_t step = 0;
    for (; step < 900 && original->phase == Duel; ++step) {  // 7.5 s into the duel
        Fidget(*original, hand, step * 1000 / 120);
        StepSimulation(*original, kStepSeconds);
    }
    ASSERT_EQ(original->phase, Duel) << "the duel ended before the copy";

    auto a = std::make_unique<ZeroedState>(*original);
    auto b = std::make_unique<ZeroedState>(*original);
    ASSERT_EQ(std::memcmp(a->bytes, b->bytes, sizeof(DuelState)), 0);
    std::mt19937 handA = hand, handB = hand;
    bool ended = false;
    for (int i = 0; i < 120 * 60 && !ended; ++i, ++step) {  // on to the end of the duel and its closing
        Fidget(*a->state, handA, step * 1000 / 120);
        Fidget(*b->state, handB, step * 1000 / 120);
        StepSimulation(*a->state, kStepSeconds);
        StepSimulation(*b->state, kStepSeconds);
        ASSERT_EQ(std::memcmp(a->bytes, b->bytes, sizeof(DuelState)), 0) << "the copies part at step " << step;
        ended = a->state->phase == Result && a->state->resultClock >= ClosingLength(*a->state);
    }
    EXPECT_TRUE(a->state->ambientRng == b->state->ambientRng && a->state->cpuRng == b->state->cpuRng);
    EXPECT_GT(a->state->fightClock, original->fightClock) << "the copies went on from where the original stood";
    EXPECT_NE(std::memcmp(a->bytes, original.get(), sizeof(DuelState)), 0) << "the copies are not the original";
}

}  // namespace
