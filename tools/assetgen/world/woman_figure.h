// The two women of the terrace as jointed figures: the rig's skeleton scaled to
// a woman who stands 244 pixels tall in a 256-pixel cell, and a painter that
// dresses her (a belted tunic with fur trim, bare arms with leather bracers,
// fur-cuffed boots) and gives each woman her own hair and colours.
#pragma once

#include <cairo.h>

#include "rig/rig.h"

constexpr int kLeftWoman = 0, kRightWoman = 1;

// Pose channels the woman painter gives meaning to (rig::Pose::aux).
constexpr int kFists = 0;       // 0 open hands .. 1 clenched fists
constexpr int kHairSway = 1;    // -1 hair blown forward .. +1 streaming back
constexpr int kSkirtSway = 2;   // -1 .. +1 the hem swings back (running) or forward

// Her cell: feet at (128, 254); the sole of a flat foot rests on that row.
constexpr float kWomanCell = 256;
constexpr float kWomanFeetX = 128, kWomanFeetY = 254;

const rig::Proportions& WomanBody();
// The ankle's height for a flat foot whose sole rests on kWomanFeetY.
float WomanAnkleY();

// A standing pose, facing +x, feet together at kWomanFeetX.
rig::Pose WomanStanding();

// Paints the woman in `pose` (posed facing +x; pose.yaw turns her about her
// pelvis, past 90 degrees she faces -x). The transform of cr maps cell pixels.
void PaintWoman(cairo_t* cr, int woman, const rig::Pose& pose);
