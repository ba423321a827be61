// Rendering one finished picture of a fighter: painted, rim-lit and outlined,
// with its shadow on the floor and the streak of a fast blade.
#pragma once

#include <cairo.h>

#include <vector>

#include "fighters/figure.h"
#include "rig/rig.h"

// Where the 320 by 320 design frame lies in the picture.
struct FrameLayout {
    int width = 320, height = 320;   // picture size in pixels
    rig::Vec2 designOrigin{0, 0};    // picture position of the design frame's top left
    float scale = 1;                 // picture pixels per design pixel
};

struct FrameExtras {
    float floorShadow = 1;           // opacity of the shadow the fighter casts on the floor
    // A swoosh behind a fast blade: the blade's tip and a point nearer the hilt
    // at a few recent moments, oldest first, in posed design coordinates.
    std::vector<rig::Vec2> trailTips, trailRoots;
    float trailStrength = 0;         // 0..1
};

// A new ARGB32 picture (owned by the caller).
cairo_surface_t* RenderFighter(int fighter, const rig::Pose& pose, const FigureOptions& options,
                               const FrameLayout& layout, const FrameExtras& extras);

// The same figure as a part census (see rig::OpenPartCensus): each part flat
// in its FighterCensusPart colour, nothing else.
cairo_surface_t* RenderFighterCensus(int fighter, const rig::Pose& pose, const FigureOptions& options,
                                     const FrameLayout& layout);

// Maps a posed design point to picture pixels for a figure painted with the
// given facing (see FacingOf).
rig::Vec2 PosedToPicture(int facing, rig::Vec2 posed, const FrameLayout& layout);
