// The old attendant as a jointed figure: a small, bent woman in a long skirt,
// apron, shawl and headscarf, with an optional broom in her hands. Posed facing
// +x like every rig figure; her sheets mirror her to face left.
#pragma once

#include <cairo.h>

#include "rig/rig.h"

// Her cell is 256 pixels; the sheets face her left with her feet at (152, 249),
// so while she is posed facing +x her feet stand at x = 256 - 152.
constexpr float kAttendantCell = 256;
constexpr float kAttendantFeetX = kAttendantCell - 152, kAttendantFeetY = 249;

constexpr int kSkirtSwing = 0;  // pose channel: the skirt's hem swinging, -1 .. 1

const rig::Proportions& AttendantBody();
float AttendantAnkleY();
rig::Pose AttendantStanding();

// Paints her in `pose`; with `broom` the near hand holds a broom along
// pose.held, its twigs at the far end (behind her when pose.heldBehind >= 0.5). The transform of cr maps cell pixels.
void PaintAttendant(cairo_t* cr, const rig::Pose& pose, bool broom);

// Length of the broom from the near hand's grip to the tips of its twigs.
constexpr float kBroomReach = 118;
