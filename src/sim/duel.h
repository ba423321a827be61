// Duel start, duel end, the tally and the closing plan.
#pragma once

#include "app/game_state.h"

// Resets the fighters and the duel and enters the Duel phase; with playSound the duel-start cue plays.
void StartDuel(GameState& g, bool playSound);
// Last action of a Duel step: ends the duel when a fighter's health is 0.
void EndTest(GameState& g);
// Result-phase part of a simulation step.
void StepResult(GameState& g, float dt);
// Seconds of resultClock the closing sequence runs before the next duel may start.
float ClosingLength(const GameState& g);
// resultClock time at which the raven scene over fighter `index`'s head begins.
float HeadSceneStart(const GameState& g, int index);
// x of the cheering woman at the arena edge for a cheerTimer value t.
float WomanEdgeX(bool onRight, float t);
void EnqueueRemoval(GameState& g, int who, float bodyX, float startTime);
// Closing times derived from the plan (seconds on resultClock).
float ClosingFallTime(const GameState& g);
float ClosingTurnTime(const GameState& g);
float ClosingApproach(const GameState& g);
float ClosingEmbraceStart(const GameState& g);
float ClosingEmbraceEnd(const GameState& g);
float ChoreographyEnd(const GameState& g);
