// The simulation step: one Duel step where everything happens at once (both
// fighters strike in their active frames, the CPU decides, the drop falls onto
// a fighter, a splat lies on the floor, a burst of motion is evaluated and a
// chord window runs out), and a plain duel step for comparison.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_state.h"
#include "sim/duel.h"
#include "sim/gestures.h"
#include "sim/move_table.h"
#include "sim/step.h"

namespace {

struct BusyStep {
    Fighter player, cpu;
    GestureState gestures;
};

// Sets up the busy moment once; each iteration restores it and steps.
BusyStep MakeBusyStep(GameState& g) {
    g.ambientRng.seed(7);
    g.cpuRng.seed(11);
    StartDuel(g, false);
    g.player.x = 400.0f;
    g.cpu.x = 486.0f;
    g.player.state = BodyStrike;
    g.player.stateDuration = MoveSpecFor(BodyStrike).duration;
    g.player.stateTime = 0.33f;  // in its striking frames
    g.cpu.state = Parry;         // free: its decision is due this step
    g.gestures.pendingButton = kButtonRight;
    g.gestures.pendingTime = 0.001f;
    g.gestures.heldButtons = kButtonRight;
    g.gestures.motionX = 12.0f;
    g.gestures.motionY = -9.0f;
    g.gestures.gestureWindow = 0.04f;
    g.gestures.sinceMotion = 0.01f;
    return {g.player, g.cpu, g.gestures};
}

void RestoreBusyStep(GameState& g, const BusyStep& busy) {
    g.phase = Duel;
    g.player = busy.player;
    g.cpu = busy.cpu;
    g.gestures = busy.gestures;
    g.cpuDecisionTimer = 0.0f;
    g.flyerTimer = 5.0f;
    g.dropTime = 9.5f;
    g.dropPhase = kDropFalling;  // falling onto the CPU's head
    g.dropX = 486.0f;
    g.dropY = 250.0f;
    g.dropVelX = 37.0f;
    g.dropVelY = 200.0f;
    g.duelCount = g.winCount = g.drawCount = 0;
}

void BM_StepBusyDuel(benchmark::State& state) {
    auto g = std::make_unique<GameState>();
    const BusyStep busy = MakeBusyStep(*g);
    for (auto _ : state) {
        RestoreBusyStep(*g, busy);
        StepSimulation(*g, kStepSeconds);
        benchmark::DoNotOptimize(g->cpu.health);
    }
}
BENCHMARK(BM_StepBusyDuel);

// The restore alone, to subtract from the figure above.
void BM_RestoreBusyDuelOnly(benchmark::State& state) {
    auto g = std::make_unique<GameState>();
    const BusyStep busy = MakeBusyStep(*g);
    for (auto _ : state) {
        RestoreBusyStep(*g, busy);
        benchmark::DoNotOptimize(g->cpu.health);
    }
}
BENCHMARK(BM_RestoreBusyDuelOnly);

// An ordinary duel: the CPU walks up, decides and fights an idle player; a new
// duel starts whenever one ends.
void BM_StepPlainDuel(benchmark::State& state) {
    auto g = std::make_unique<GameState>();
    g->ambientRng.seed(3);
    g->cpuRng.seed(5);
    StartDuel(*g, false);
    for (auto _ : state) {
        StepSimulation(*g, kStepSeconds);
        if (g->phase != Duel) StartDuel(*g, false);
    }
}
BENCHMARK(BM_StepPlainDuel);

}  // namespace
