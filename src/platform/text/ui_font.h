// Inside the platform layer only: the embedded UI font (a humanist sans that
// stands in for "Segoe UI"), medium cut for weights below 600, bold above.
// Used by the GDI text functions, the drawn menu bar and the message boxes.
#pragma once

#include <cairo.h>

// A Cairo font face over the embedded font resource; null if it cannot be loaded.
// Created on first use and kept for the life of the process.
cairo_font_face_t* UiFontFace(int weight);

// The text cell around the baseline per unit of character height (em): what a
// TA_TOP reference point sits above the baseline (ascent, internal leading
// included) and what the cell reaches below it. Zero if the font cannot be loaded.
struct UiFontCell {
    double ascent = 0;
    double descent = 0;
};
UiFontCell UiFontCellMetrics(int weight);
