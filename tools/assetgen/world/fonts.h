// Fonts for the lettering, loaded by file path from the Debian font packages
// installed on the build machine (no font file is kept in the sources).
#pragma once

#include <cairo.h>

#include <string>

struct FontFile {
    const char* path;     // where the Debian package installs it
    const char* package;  // the package to install when it is missing
};

constexpr FontFile kDisplayFont{"/usr/share/fonts/truetype/gamaliel/Gamaliel.ttf", "fonts-gamaliel"};

// A Cairo font face for the file, or null (with a message naming the package).
// The caller releases it with cairo_font_face_destroy. Safe to call from any thread.
cairo_font_face_t* LoadFontFace(const FontFile& font);

// Appends the outline of `text` to the current path of `cr`, with its baseline
// origin at (x, y), at `size` pixels per em, and `tracking` extra pixels after
// every character but the last.
void AppendTextPath(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double size, double tracking,
                    double x, double y);
