/*
 * Moves the game on by one step as far as its phase allows: Pause changes nothing, Title moves
 * only the ambient clock, and Result adds the scenery and its own closing step. A duel step counts
 * its timers first, then runs gestures, both fighters' states, movement, the CPU and the drop.
 * Hits are resolved after all of these, and the invariants are checked last.
 */
#include "sim/step.h"

#include <cmath>

#include "sim/cpu.h"
#include "sim/duel.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/hits.h"
#include "sim/invariants.h"
#include "sim/movement.h"
#include "sim/scenery.h"

namespace {

constexpr float kSplatteredJumpPace = 0.32f;  // a splattered jump runs in slow motion

// Each fighter's state clock, its jump, roll or shove, and the end of a timed action.
void AdvanceFighter(DuelState& g, Fighter& f, float dt) {
    // At this pace one second of a splattered jump's state time takes 1 / 0.32, about 3.1 s.
    f.stateTime += (IsSplattered(f) && f.state == Jump) ? kSplatteredJumpPace * dt : dt;
    if (f.state == Jump || f.state == Roll) AdvanceJumpOrRoll(g, f);
    if (f.state == Shoved)
        AdvanceShove(g, f);
    else if (!IsFree(f) && f.stateTime >= f.stateDuration)
        EnterState(f, Idle);
}

void StepDuel(DuelState& g, float dt) {
    g.fightClock += static_cast<double>(dt);
    g.captionTimer -= dt;
    g.cpuDecisionTimer -= dt;
    StepCheeringWoman(g, dt);

    const float oldPlayerX = g.player.x;
    const float oldCpuX = g.cpu.x;
    g.player.splatTimer = std::fmax(g.player.splatTimer - dt, 0.0f);
    g.cpu.splatTimer = std::fmax(g.cpu.splatTimer - dt, 0.0f);

    GestureStep(g, dt);
    AdvanceFighter(g, g.player, dt);
    AdvanceFighter(g, g.cpu, dt);
    if (IsFree(g.player)) MovePlayer(g, dt);
    DriveCpu(g, dt);
    StepFlyer(g, dt, oldPlayerX, oldCpuX);
    ResolveHits(g);
    EndTest(g);
    AssertStepInvariants(g);
}

}  // namespace

void StepSimulation(DuelState& g, float dt) {
    if (g.phase == Pause) return;
    g.ambientClock = std::fmod(g.ambientClock + dt, kAmbientWrap);
    if (g.phase == Title) return;
    StepScenery(g, dt);
    if (g.phase == Result) {
        StepResult(g, dt);
        return;
    }
    StepDuel(g, dt);
}
