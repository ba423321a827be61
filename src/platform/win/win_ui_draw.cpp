// Drawing helpers shared by the menu bar and the message boxes.
#include "platform/win/win_ui_draw.h"

#include <SDL.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text/ui_font.h"
#include "platform/win/win_internal.h"

namespace ui {
namespace {
// Wraps SDL pixel memory in Cairo contexts, and sets colours and fonts, measures and draws text,
// underlines and framed boxes through them. Colour, font and line width are state of the context,
// so a caller sets the font before measuring or drawing. A separate switch, read once from the
// environment, gates trace lines to stderr.
constexpr double kUnderlineOffset = 2.0;  // pixels below the baseline
}

cairo_t* CairoOnSurface(SDL_Surface* surface) {
    SDL_assert(surface->format->BytesPerPixel == 4 && "UI drawing needs a 32-bit surface");
    // Cairo draws straight into the SDL pixels without a copy, so the surface must outlive the
    // context and keep its pixel buffer in place.
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_RGB24, surface->w, surface->h,
                                                                  surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_surface_destroy(target);  // the context keeps its reference
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return cr;
}

void FinishCairo(cairo_t* cr) {
    // Pending drawing must reach the pixel memory before SDL reads it.
    cairo_surface_flush(cairo_get_target(cr));
    cairo_destroy(cr);
}

// The 1x1 target is created once and shared, but each call returns a new context that the caller
// must destroy.
cairo_t* MeasuringContext() {
    static cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    return cairo_create(target);
}

void SetColour(cairo_t* cr, unsigned rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void SetUiFont(cairo_t* cr, double pixels) {
    if (cairo_font_face_t* face = UiFontFace(kMediumWeight)) {
        cairo_set_font_face(cr, face);
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, pixels);
}

double TextWidth(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    // The advance, unlike the ink width, counts trailing spaces, so the width of a prefix gives
    // the start of the next character.
    return extents.x_advance;
}

void DrawText(cairo_t* cr, double x, double baseline, const std::string& utf8) {
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8.c_str());
}

void UnderlineCharacter(cairo_t* cr, double x, double baseline, const std::string& utf8, int index) {
    // A negative index, or one past the end, draws nothing.
    if (index < 0 || static_cast<size_t>(index) >= utf8.size()) return;
    // With a two-byte character at index 0, end moves from 1 to 2, so measuring never splits it.
    size_t end = static_cast<size_t>(index) + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;  // whole UTF-8 character
    const double start = x + TextWidth(cr, utf8.substr(0, static_cast<size_t>(index)));
    const double width = TextWidth(cr, utf8.substr(static_cast<size_t>(index), end - static_cast<size_t>(index)));
    cairo_rectangle(cr, std::floor(start), std::floor(baseline + kUnderlineOffset), std::ceil(width), 1);
    cairo_fill(cr);
}

void FillFramedRect(cairo_t* cr, double x, double y, double w, double h, unsigned fill, unsigned border) {
    SetColour(cr, fill);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetColour(cr, border);
    cairo_set_line_width(cr, 1.0);
    // A one-pixel line is centred on its path: x = 10 and w = 20 run from 10.5 to 29.5, filling
    // exactly pixel columns 10 and 29.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}
}  // namespace ui

bool DialogTraceOn() {
    // Evaluated on the first call only; later changes to the variable have no effect.
    static const bool on = [] {
        const char* value = std::getenv("KZ_TRACE_DIALOGS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return on;
}

void DialogTrace(const char* format, ...) {
    if (!DialogTraceOn()) return;
    std::va_list args;
    va_start(args, format);
    std::fputs("kesselzorn trace: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    va_end(args);
}
