#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "sim/cpu.h"
const CpuLevel CpuLevels[kCpuLevelCount] = {};
void DriveCpu(GameState& g, float dt) {}
