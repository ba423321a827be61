// Inside the windowing layer only: how the menu bar and the message boxes draw,
// with Cairo and the embedded UI font, straight into SDL surfaces. One palette
// for both, so they look like one tidy desktop UI.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <string>

namespace ui {
// Colours as 0xRRGGBB.
constexpr unsigned kBarBackground = 0xF3F3F3;
constexpr unsigned kBarSeparator = 0xDADADA;
constexpr unsigned kText = 0x1B1B1B;
constexpr unsigned kHotFill = 0xE5F3FF;       // hover
constexpr unsigned kHotBorder = 0xCCE8FF;
constexpr unsigned kOpenFill = 0xCCE8FF;      // open or pressed
constexpr unsigned kOpenBorder = 0x99D1FF;
constexpr unsigned kPopupBackground = 0xF9F9F9;
constexpr unsigned kPopupBorder = 0xBDBDBD;
constexpr unsigned kShadow = 0x000000;
constexpr double kShadowAlpha = 0.12;
constexpr unsigned kBoxBackground = 0xFFFFFF;
constexpr unsigned kBoxFooter = 0xF0F0F0;
constexpr unsigned kButtonFill = 0xE1E1E1;
constexpr unsigned kButtonBorder = 0xADADAD;
constexpr unsigned kButtonHotFill = 0xE5F1FB;
constexpr unsigned kButtonPressedFill = 0xCCE4F7;
constexpr unsigned kAccent = 0x0078D7;         // default button, information icon
constexpr int kMediumWeight = 500;

// A Cairo context over an XRGB8888 SDL surface; the caller destroys it (and its
// target) with FinishCairo.
cairo_t* CairoOnSurface(SDL_Surface* surface);
void FinishCairo(cairo_t* cr);
// A context for measuring text only.
cairo_t* MeasuringContext();

void SetColour(cairo_t* cr, unsigned rgb, double alpha = 1.0);
// Selects the embedded UI font (medium cut) at `pixels` em size.
void SetUiFont(cairo_t* cr, double pixels);
double TextWidth(cairo_t* cr, const std::string& utf8);
// Draws text with its baseline at y, in the current colour.
void DrawText(cairo_t* cr, double x, double baseline, const std::string& utf8);
// Underlines the character at byte `index` of text drawn at (x, baseline).
void UnderlineCharacter(cairo_t* cr, double x, double baseline, const std::string& utf8, int index);
// A rectangle filled and outlined on whole pixels.
void FillFramedRect(cairo_t* cr, double x, double y, double w, double h, unsigned fill, unsigned border);
}  // namespace ui
