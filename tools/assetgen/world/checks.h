// The generator's own checks of what it painted: exact sizes, anchor points
// that must land on the figure, and animation loops that must close without a
// jump. Each prints what failed and returns false, which fails the build.
#pragma once

#include <cairo.h>

#include <string>

#include "world/layout.h"

struct CellGrid {
    int cellWidth, cellHeight, columns;
    Box Cell(int index) const {
        return {static_cast<double>((index % columns) * cellWidth), static_cast<double>((index / columns) * cellHeight),
                static_cast<double>(cellWidth), static_cast<double>(cellHeight)};
    }
};

bool CheckSize(cairo_surface_t* image, int width, int height, const std::string& what);

// An opaque pixel (alpha >= 50 %) lies within `radius` pixels of the point (image pixels).
bool OpaqueNear(cairo_surface_t* image, Point at, double radius);
bool CheckOpaqueNear(cairo_surface_t* image, Point at, double radius, const std::string& what);

// A figure stands on its feet point: its lowest opaque row lies within a few
// pixels above the point, and some of that bottom part lies near the point's x.
bool CheckFeet(cairo_surface_t* image, const Box& cell, Point feetInCell, const std::string& what);

// Mean colour-and-alpha difference between two cells, 0..255.
double CellDifference(cairo_surface_t* image, const Box& a, const Box& b);

// A loop of `frames` cells starting at `first` closes: the step from its last
// frame back to its first is no larger than the largest step inside the loop
// (with a little slack), so playing it round shows no jump.
bool CheckLoopSeam(cairo_surface_t* image, const CellGrid& grid, int first, int frames, const std::string& what);
