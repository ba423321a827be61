// Fonts and text: CreateFontW on the embedded UI font, the text alignment,
// colour and background mode, TextOutW and GetTextExtentPoint32W. Text is
// laid out in device pixels through the DC's mapping and drawn with grey-scale
// anti-aliasing; glyph advances are unhinted, so a measured width holds at any scale.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/text/ui_font.h"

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
constexpr wchar_t kReplacement = 0xFFFD;

std::string Utf8(LPCWSTR text, int length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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

    const std::string utf8 = Utf8(text, length);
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

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) try {
    if (!LiveDc(dc) || length < 0 || (length > 0 && !text)) return FALSE;
    Canvas* canvas = PrepareCanvas(dc, true);
    if (!canvas) return FALSE;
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

    cairo_surface_t* surface = CanvasSurface(*canvas);
    cairo_t* cr = cairo_create(surface);
    for (const cairo_rectangle_int_t& r : ClipRectangles(state, canvas->width, canvas->height))
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    auto setColour = [cr](COLORREF c) {
        cairo_set_source_rgb(cr, (c & 0xFF) / kMaxChannel, ((c >> 8) & 0xFF) / kMaxChannel,
                             ((c >> 16) & 0xFF) / kMaxChannel);
    };
    if (state.bkMode == OPAQUE) {
        setColour(state.bkColour);
        cairo_rectangle(cr, left, baseline - shaped.ascent, std::ceil(shaped.advance), shaped.ascent + shaped.descent);
        cairo_fill(cr);
    }
    setColour(state.textColour);
    cairo_set_scaled_font(cr, shaped.font);
    cairo_show_glyphs(cr, shaped.glyphs.data(), static_cast<int>(shaped.glyphs.size()));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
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
