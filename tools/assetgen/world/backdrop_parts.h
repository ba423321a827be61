// The backdrop is painted in layers from the back to the front, each in its own
// file; these are the layers, in painting order, and the lines they share.
#pragma once

#include <cairo.h>

#include "world/layout.h"

// The y (bitmap pixels) of the ridge under x: where the sky polygon's lower edge runs.
double RidgeYOnBitmap(double x);

// Lines of the terrace and the hall, in bitmap pixels.
constexpr double kBalustradeTopY = 603;
constexpr double kBalustradeFootY = CanvasToBitmap({0, kTerraceBackCanvasY}).y;
constexpr double kHallLeftX = 936, kHallRightX = 1566;
constexpr double kHallEavesY = 468;

void PaintSkyAndRidge(cairo_surface_t* bitmap);   // sky, clouds, stars, mountains, castle ruin
void PaintForgeHall(cairo_surface_t* bitmap);     // the lit foundry hall with its chimney
void PaintTerrace(cairo_surface_t* bitmap);       // balustrade, paved floor, pillars and fire bowls
void PaintColourGrade(cairo_surface_t* bitmap);   // evening grade and vignette
