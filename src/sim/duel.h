// Duel start, duel end, the tally and the closing plan.
#pragma once

#include "sim/duel_state.h"

constexpr float kFirstDecisionDelay = 0.5f;   // the CPU's first decision comes this far into a duel
// The result clock stops at max(40, closing length + 1) s.
constexpr float kResultClockFloorCap = 40.0f;
constexpr float kResultClockSlack = 1.0f;

// The closing choreography (s on the result clock). The renderers draw it from
// these times and from the functions below, never from copies.
constexpr float kFallTime = 0.9f;              // the loser's fall
constexpr float kFallTimeBeheading = 2.75f;    // longer after a beheading (the winner's salute)
constexpr float kWomanTurnTime = 0.3f;         // the woman turning about at the meeting point
constexpr float kEmbraceSeconds = 3.5f;
constexpr float kWalkBackExtra = 0.3f;         // her turn after the embrace, before she walks back
constexpr float kHeadSceneSeconds = 5.75f;     // the raven's scene over a severed head
// The cheering woman at the terrace edge: x at the edge, and how far she steps in.
constexpr float kWomanLeftEdgeX = 69.0f;
constexpr float kWomanRightEdgeX = 891.0f;
// The attendant who drags a cleft body away.
constexpr float kAttendantDragSpeed = 82.0f;   // units/s, the pull's top speed
constexpr float kAttendantGrabSeconds = 1.65f; // arriveTime to grabEndTime: sweeping and taking hold
constexpr float kAttendantSetSeconds = 1.05f;  // pullReadyTime to dragStartTime: bending to the rope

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
float ClosingTurnTime(const ClosingPlan& plan);  // 0.3 when she turns at the meeting point, else 0
float ClosingTurnTime(const DuelState& g);
float ClosingApproach(const DuelState& g);
float ClosingEmbraceStart(const DuelState& g);
float ClosingEmbraceEnd(const DuelState& g);
float ClosingWalkBackEnd(const DuelState& g);  // the woman is back at her place
float ChoreographyEnd(const DuelState& g);
