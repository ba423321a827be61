// The fighters' actions as keyframed poses, and which moment of an action each
// cell of a sheet shows.
#pragma once

#include <functional>
#include <vector>

#include "fighters/figure.h"
#include "rig/rig.h"

// An action over its progress 0..1 (a loop repeats with period 1).
struct Action {
    std::function<rig::Pose(float progress)> at;  // the pose at a moment of the action
    bool loops = false;
    float seconds = 1;               // how long the game plays it (blade streaks follow real speed)
    FigureOptions options;
    float floorShadow = 1;           // scales the shadow under the feet
    // Cells whose progress lies in [airFrom, airTo) are in the air: no floor shadow.
    float airFrom = 2, airTo = 2;
};

// An action played from keyframes whose times are progress 0..1.
Action KeyedAction(std::vector<rig::PoseKey> keys, bool loops, float seconds);

// The guard stance a fighter returns to between actions.
rig::Pose GuardPose(int fighter);

// Pose channels the fighter painter gives meaning to (rig::Pose::aux).
constexpr int kCapeFlutter = 0;   // CPU's cape hem blown back, 0..1
constexpr int kBladeShorten = 1;  // blade turned toward the viewer: 0 full length .. 1 none
constexpr int kClothSize = 2;     // a wiping cloth in the far hand: 0 none .. 1 unfolded

// The action shown by sheet `sheet` (0..13, not 10) of a fighter.
Action SheetAction(int fighter, int sheet);

// The closing actions (progress 0..1 over their cells).
Action SaluteAction(int fighter);          // sword pulled up and raised high
Action BladeWipeAction(int fighter);       // cloth taken up, wiped along the blade, put away
rig::Pose ProfileWalkPose(int fighter, float phase, bool handOut);  // the walk, sword lowered

// A walking pose of the legs and body at a phase 0..1 of the cycle, the
// upper body as in `base`.
rig::Pose WalkLegs(int fighter, rig::Pose base, float phase);

// The progress 0..1 of the action that cell `cell` of a sheet shows.
float CellProgress(int sheet, int cell);

// The height of a standing fighter's ankle joint, flat foot on the sole line.
float AnkleY();
