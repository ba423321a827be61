// Contact sheets for review: each generated picture, scaled to a viewable size
// on a checkerboard (so transparency shows), with its cell grid, cell numbers
// and the anchor points the game relies on marked.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "world/layout.h"

struct ReviewMark {
    Point at;     // image pixels
    bool strong;  // a checked anchor (red) or a guide (cyan)
};

struct ReviewStyle {
    double maxWidth = 1600, maxHeight = 2400;
    bool dusk = false;  // a plain dusk background instead of the checkerboard (for faint smoke)
};

// Writes ReviewFolder()/world_<name>.png; does nothing when no review folder is set.
void WriteContactSheet(const std::string& name, cairo_surface_t* image, int columns, int rows,
                       const std::vector<ReviewMark>& marks = {}, const ReviewStyle& style = {});
