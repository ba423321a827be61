// Fonts and text: CreateFontW on the embedded UI font, the text alignment,
// colour and background mode, TextOutW and GetTextExtentPoint32W. Text is
// laid out in device pixels through the DC's mapping and drawn with grey-scale
// anti-aliasing; glyph advances are unhinted, so a measured width holds at any scale.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/text/ui_font.h"
#include "platform/text/utf8.h"

namespace {
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT kHorizontalBits = TA_CENTER;  // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
constexpr UINT kVerticalBits = TA_BASELINE;  // TA_TOP 0, TA_BOTTOM 8, TA_BASELINE 24
constexpr int kDefaultCharacterHeight = 16;  // CreateFontW with height 0
constexpr int kDefaultWeight = 400;          // FW_DONTCARE
constexpr double kMaxChannel = 255.0;
constexpr int kInkMargin = 2;                // anti-aliased glyph edges, in pixels
constexpr double kCoordinateLimit = 1 << 28;  // text far off the canvas is kept well inside int

// The character height (em) of a font in logical units: a negative height is
// the character height itself, a positive one the whole cell.
double EmHeight(const GdiObject& font) {
    if (font.fontHeight < 0) return -font.fontHeight;
    if (font.fontHeight == 0) return kDefaultCharacterHeight;
    const UiFontCell cell = UiFontCellMetrics(font.fontWeight);
    const double cellPerEm = cell.ascent + cell.descent;
    return cellPerEm > 0 ? font.fontHeight / cellPerEm : font.fontHeight;
}

// A line of text shaped in device pixels, origin at its left end on the baseline.
struct ShapedText {
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
    double advance = 0;  // device pixels
    int ascent = 0, descent = 0;  // the cell, whole device pixels

    ~ShapedText() {
        if (font) cairo_scaled_font_destroy(font);
    }
};

bool Shape(const DcState& state, LPCWSTR text, int length, ShapedText* out) {
    const GdiObject* font = state.font;
    if (!font) return false;
    cairo_font_face_t* face = UiFontFace(font->fontWeight);
    if (!face) return false;
    const Mapping m = DcMapping(state);
    const double em = EmHeight(*font);
    const UiFontCell cell = UiFontCellMetrics(font->fontWeight);
    const double emX = em * std::fabs(m.scaleX), emY = em * std::fabs(m.scaleY);
    out->ascent = static_cast<int>(std::lround(cell.ascent * emY));
    out->descent = static_cast<int>(std::lround(cell.descent * emY));

    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, emX, emY);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    out->font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(out->font) != CAIRO_STATUS_SUCCESS) return false;

    const std::string utf8 = WideToUtf8(text, static_cast<size_t>(length));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(out->font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return false;
    out->glyphs.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(out->font, out->glyphs.data(), count, &extents);
    out->advance = extents.x_advance;
    return true;
}
}  // namespace

HFONT CreateFontW(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight, DWORD /*italic*/,
                  DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/, DWORD /*outPrecision*/,
                  DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/, LPCWSTR /*faceName*/) {
    auto* font = new GdiObject;
    font->kind = GdiObject::Font;
    font->fontHeight = height;
    font->fontWeight = weight > 0 ? weight : kDefaultWeight;
    RegisterGdiObject(font);
    return font;
}

UINT SetTextAlign(HDC dc, UINT align) {
    if (!LiveDc(dc)) return GDI_ERROR;
    const UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (!LiveDc(dc)) return CLR_INVALID;
    const COLORREF previous = dc->state.textColour;
    dc->state.textColour = colour;
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    if (!LiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

// Text is recorded with the frame's other drawing and drawn strip by strip.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) try {
    if (!LiveDc(dc) || length < 0 || (length > 0 && !text)) return FALSE;
    const std::shared_ptr<Canvas> canvas = DcCanvas(dc);
    if (!canvas) return FALSE;
    canvas->touched = true;
    const DcState& state = dc->state;
    ShapedText shaped;
    if (!Shape(state, text, length, &shaped)) return FALSE;
    if (!canvas->pixels || length == 0) return TRUE;

    // The reference point, as whole device pixels, then the cell around it.
    const POINT at = ToDevice(DcMapping(state), x, y);
    const UINT horizontal = state.textAlign & kHorizontalBits, vertical = state.textAlign & kVerticalBits;
    const double left = horizontal == TA_CENTER  ? std::round(at.x - shaped.advance / 2)
                        : horizontal == TA_RIGHT ? std::round(at.x - shaped.advance)
                                                 : at.x;
    const double baseline = vertical == TA_BASELINE ? at.y
                            : vertical == TA_BOTTOM ? at.y - shaped.descent
                                                    : at.y + shaped.ascent;
    for (cairo_glyph_t& g : shaped.glyphs) {
        g.x += left;
        g.y += baseline;
    }

    auto step = std::make_shared<GdiStep>();
    auto channels = [](COLORREF c, double* r, double* g, double* b) {
        *r = (c & 0xFF) / kMaxChannel;
        *g = ((c >> 8) & 0xFF) / kMaxChannel;
        *b = ((c >> 16) & 0xFF) / kMaxChannel;
    };
    channels(state.textColour, &step->red, &step->green, &step->blue);
    step->background = state.bkMode == OPAQUE;
    channels(state.bkColour, &step->backgroundRed, &step->backgroundGreen, &step->backgroundBlue);
    step->boxX = left;
    step->boxY = baseline - shaped.ascent;
    step->boxWidth = std::ceil(shaped.advance);
    step->boxHeight = shaped.ascent + shaped.descent;

    // Every pixel the glyphs' ink (and the background box) may touch; Cairo
    // measures the ink from the first glyph's origin.
    cairo_text_extents_t ink;
    cairo_scaled_font_glyph_extents(shaped.font, shaped.glyphs.data(), static_cast<int>(shaped.glyphs.size()), &ink);
    const double originX = shaped.glyphs.empty() ? left : shaped.glyphs[0].x;
    const double originY = shaped.glyphs.empty() ? baseline : shaped.glyphs[0].y;
    double x0 = originX + ink.x_bearing, y0 = originY + ink.y_bearing;
    double x1 = x0 + ink.width, y1 = y0 + ink.height;
    if (step->background) {
        x0 = std::min(x0, step->boxX);
        y0 = std::min(y0, step->boxY);
        x1 = std::max(x1, step->boxX + step->boxWidth);
        y1 = std::max(y1, step->boxY + step->boxHeight);
    }
    auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); };
    const int bx0 = pixel(std::floor(x0)) - kInkMargin, by0 = pixel(std::floor(y0)) - kInkMargin;
    const int bx1 = pixel(std::ceil(x1)) + kInkMargin, by1 = pixel(std::ceil(y1)) + kInkMargin;
    step->clip = ClipRectanglesWithin(state, *canvas, {bx0, by0, bx1 - bx0, by1 - by0});
    if (step->clip.empty()) return TRUE;
    step->glyphs = std::move(shaped.glyphs);
    step->font = shaped.font;
    shaped.font = nullptr;
    DrawOp op;
    op.kind = DrawOp::Text;
    op.box = BoundingBox(step->clip);
    op.gdi = std::move(step);
    RecordGdiStep(canvas, std::move(op));
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) try {
    if (!LiveDc(dc) || !size || length < 0 || (length > 0 && !text)) return FALSE;
    ShapedText shaped;
    if (!Shape(dc->state, text, length, &shaped)) return FALSE;
    const Mapping m = DcMapping(dc->state);
    size->cx = static_cast<LONG>(std::lround(shaped.advance / std::fabs(m.scaleX)));
    size->cy = static_cast<LONG>(std::lround((shaped.ascent + shaped.descent) / std::fabs(m.scaleY)));
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}
