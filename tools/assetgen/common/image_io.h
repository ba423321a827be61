// Writing pictures: PNG with alpha from Cairo ARGB32 surfaces, 24-bit BMP, and
// plain placeholders of an exact size and grid.
#pragma once

#include <cairo.h>

#include <string>

// Writes a Cairo ARGB32 surface as an RGBA PNG tuned to decode fast (mostly
// transparent sheets compress well without expensive filters).
bool WritePng(cairo_surface_t* surface, const std::string& path);
// Writes an RGB24 or ARGB32 surface as a bottom-up 24-bit BMP (alpha dropped).
bool WriteBmp24(cairo_surface_t* surface, const std::string& path);
// A stand-in picture of the exact size: a faint outline and index per cell.
bool WritePlaceholderPng(const std::string& path, int width, int height, int columns, int rows);
