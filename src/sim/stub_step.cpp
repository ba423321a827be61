#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "sim/step.h"
void StepSimulation(GameState& g, float dt) {}
float HeadMarkY(const Fighter& f) { return {};}
void StepFlyer(GameState& g, float dt, float oldPlayerX, float oldCpuX) {}
