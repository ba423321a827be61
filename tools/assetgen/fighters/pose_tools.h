// Helpers for authoring poses: aim an arm at a point, plant a foot, and edit a
// copy of a pose in one expression.
#pragma once

#include "rig/rig.h"

// Sets the near arm's joint angles so that the near hand holds its item at
// `grip` (elbow below a forward reach when bend > 0). `grip` is where the hand
// ends up, after the pose's whole-body turn.
void AimNearArm(int fighter, rig::Pose& pose, rig::Vec2 grip, float bend = 1);

// Sets the ankle goals so that, after the pose's whole-body turn, the ankles
// land on the given points.
void PlantAnkles(rig::Pose& pose, rig::Vec2 nearAnkle, rig::Vec2 farAnkle);
// Sets the far hand's goal to a point reached after the whole-body turn.
void PlaceFarHand(rig::Pose& pose, rig::Vec2 hand);

// Moves the whole pose rigidly (pelvis, ankle and far hand goals) so the
// pelvis lands on `pelvis`.
void MoveBody(rig::Pose& pose, rig::Vec2 pelvis);

// Keeps knees and feet off the floor: raises an ankle goal whose foot would
// dip below the sole line, and lifts the pelvis while a knee would.
void KeepAboveFloor(int fighter, rig::Pose& pose);

// The centre of the face and of the eye, in posed design pixels.
rig::Vec2 FaceOf(int fighter, const rig::Pose& pose);
rig::Vec2 EyeOf(int fighter, const rig::Pose& pose);
// Moves the pelvis (the feet stay planted: they are IK goals) so that the face
// lands on `target`.
void PlaceFace(int fighter, rig::Pose& pose, rig::Vec2 target);

// Ankle goal for a foot whose toe tip rests at `toeOnFloor` with the sole
// pitched by `pitch` degrees (heel raised).
rig::Vec2 AnkleForToe(int fighter, rig::Vec2 toeOnFloor, float pitch);

// A copy of `pose` changed by `change`.
template <class Change>
rig::Pose With(rig::Pose pose, Change&& change) {
    change(pose);
    return pose;
}
