// The women's poses, facing +x in a 256-pixel cell with the feet at (128, 254).
#pragma once

#include "rig/rig.h"

// Cheering pose 0..3: arms reaching toward the arena, fists clenched, arms
// raised, hands clasped overhead.
rig::Pose CheerPose(int column);
// The running cycle at phase 0..1 (one cycle: two strides, 177 pixels of ground).
rig::Pose RunPose(float phase);
// WomanWalkSheet frame 0..11: running to a stop (0..5), turning about (5..10)
// and setting off the other way (11).
rig::Pose StopAndTurnPose(int frame);
// The ground a running cycle covers, in cell pixels.
constexpr float kRunCyclePixels = 177;
