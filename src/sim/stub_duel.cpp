/*
 * Gives the duel's functions bodies that do no work: the void ones leave the game state untouched
 * and the float ones return 0. While these are linked, StartDuel places no fighters, EndTest ends
 * no duel and ClosingLength is zero.
 */
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "sim/duel.h"
void StartDuel(GameState& g, bool playSound) {}
void EndTest(GameState& g) {}
void StepResult(GameState& g, float dt) {}
float ClosingLength(const GameState& g) { return {};}
float HeadSceneStart(const GameState& g, int index) { return {};}
float WomanEdgeX(bool onRight, float t) { return {};}
void EnqueueRemoval(GameState& g, int who, float bodyX, float startTime) {}
float ClosingFallTime(const GameState& g) { return {};}
float ClosingTurnTime(const GameState& g) { return {};}
float ClosingApproach(const GameState& g) { return {};}
float ClosingEmbraceStart(const GameState& g) { return {};}
float ClosingEmbraceEnd(const GameState& g) { return {};}
float ChoreographyEnd(const GameState& g) { return {};}
