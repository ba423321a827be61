// Duel start, duel end, the tally and the closing plan.
#pragma once

#include "sim/duel_state.h"

constexpr float kFirstDecisionDelay = 0.5f;   // the CPU's first decision comes this far into a duel
// The result clock stops at max(40, closing length + 1) s.
constexpr float kResultClockFloorCap = 40.0f;
constexpr float kResultClockSlack = 1.0f;

// Resets the fighters and the duel and enters the Duel phase; with playSound the duel-start cue plays.
void StartDuel(DuelState& g, bool playSound);
// Last action of a Duel step: ends the duel when a fighter's health is 0.
void EndTest(DuelState& g);
// Result-phase part of a simulation step.
void StepResult(DuelState& g, float dt);
// Seconds of resultClock the closing sequence runs before the next duel may start.
float ClosingLength(const DuelState& g);
// resultClock time at which the raven scene over fighter `index`'s head begins.
float HeadSceneStart(const DuelState& g, int index);
// x of the cheering woman at the arena edge for a cheerTimer value t.
float WomanEdgeX(bool onRight, float t);
void EnqueueRemoval(DuelState& g, int who, float bodyX, float startTime);
// Closing times derived from the plan (seconds on resultClock).
float ClosingFallTime(const DuelState& g);
float ClosingTurnTime(const DuelState& g);
float ClosingApproach(const DuelState& g);
float ClosingEmbraceStart(const DuelState& g);
float ClosingEmbraceEnd(const DuelState& g);
float ChoreographyEnd(const DuelState& g);
