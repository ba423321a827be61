// Fixed points of the closing pictures that the game's drawing relies on: the
// rope ends on the fallen halves, the rope anchors of the dragged halves and
// the drag that moves them. The pictures are made to fit these numbers.
#pragma once

struct ClosingPoint {
    float x, y;
};

// Rope end points in the 640 by 320 fallen picture, by fighter and half.
constexpr ClosingPoint kFallenRopeEnds[2][2] = {
    {{261, 289}, {441, 293}},
    {{202, 293}, {426, 295}},
};

// DraggedBodySheet: cell m = 12 (2 fighter + half) + drag frame; the rope anchor
// of every cell in its pixels.
constexpr int kDragFrames = 12;
constexpr ClosingPoint kDraggedAnchors[4 * kDragFrames] = {
    {187, 298}, {207, 295}, {221, 295}, {230, 295}, {233, 291}, {237, 277},
    {236, 265}, {240, 266}, {240, 267}, {240, 267}, {240, 267}, {240, 267},
    {130, 299}, {153, 296}, {220, 285}, {235, 280}, {236, 270}, {236, 262},
    {236, 250}, {237, 249}, {238, 250}, {239, 253}, {240, 275}, {241, 280},
    {192, 297}, {202, 296}, {217, 296}, {236, 295}, {240, 294}, {242, 289},
    {241, 278}, {241, 277}, {241, 275}, {241, 277}, {242, 277}, {241, 277},
    {134, 298}, {160, 298}, {211, 296}, {245, 295}, {245, 292}, {248, 291},
    {244, 280}, {241, 279}, {240, 278}, {241, 279}, {241, 280}, {241, 280},
};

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
