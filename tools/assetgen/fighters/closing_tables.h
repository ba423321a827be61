// Fixed points of the closing pictures that the game's drawing relies on: the
// rope ends on the fallen halves, the rope anchors of the dragged halves and
// the drag that moves them. The pictures are made to fit these numbers.
#pragma once

#include "shared/art_contracts.h"

using ClosingPoint = ArtPoint;

// kFallenRopeEnds and kDraggedAnchors: shared/art_contracts.h.
constexpr int kDragFrames = kDragFramesPerHalf;

// As a half starts to slide its rope end rises by this much (arena units, by
// half) over the first 55 units of the drag. Frames 0..7 step every 7 units
// after the first, frames 8..11 loop every 10.
constexpr float kRopeLift[2] = {5.0f, 2.0f};
constexpr float kRopeLiftDistance = 55.0f;
constexpr float kStraightenStep = 7.0f;
constexpr int kLastStraightenFrame = 7;

// The fallen picture and the dragged halves are drawn at 0.75 arena units per
// pixel; the fallen picture's bottom edge is the floor.
constexpr float kClosingArenaPerPixel = 0.75f;
constexpr float kFallenFloorY = 320;
