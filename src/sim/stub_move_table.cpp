#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "sim/move_table.h"
MoveSpec MoveSpecFor(int32_t state) { return {};}
int32_t ActionFrame(const Fighter& f) { return {};}
const int32_t SpinThresholds[kActionFrames] = {};
