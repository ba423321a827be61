/*
 * Loads a font file through FreeType, wraps it as a Cairo font face and turns text into outlines
 * on a Cairo path. LoadFontFace starts the shared library on first use; the Cairo face then owns
 * the FreeType face and hands it back through ReleaseFace. AppendTextPath needs only a loaded face
 * and takes no lock itself.
 */
#include "world/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// One FreeType library for the process; FreeType wants face creation and
// disposal on one library serialised.
std::mutex g_freetypeLock;
FT_Library g_freetype = nullptr;

const cairo_user_data_key_t kFaceKey{};

void ReleaseFace(void* face) {
    std::lock_guard<std::mutex> lock(g_freetypeLock);
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

cairo_font_face_t* LoadFontFace(const FontFile& font) {
    FT_Face face = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_freetypeLock);
        if (!g_freetype && FT_Init_FreeType(&g_freetype) != 0) {
            std::fprintf(stderr, "assetgen: FreeType failed to start\n");
            return nullptr;
        }
        if (FT_New_Face(g_freetype, font.path, 0, &face) != 0) {
            std::fprintf(stderr, "assetgen: font %s is missing: install the Debian package %s\n", font.path, font.package);
            return nullptr;
        }
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // A face that Cairo could not create reports its error here too. The lock must already be
    // free, because ReleaseFace takes it and the mutex is not recursive.
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, ReleaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        ReleaseFace(face);
        return nullptr;
    }
    return cairoFace;
}

void AppendTextPath(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double size, double tracking,
                    double x, double y) {
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, x, y, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        // With a tracking of 2 the glyphs shift by 0, 2, 4 and so on.
        for (int i = 0; i < count; ++i) glyphs[i].x += tracking * i;
        cairo_glyph_path(cr, glyphs, count);
        cairo_glyph_free(glyphs);
    }
    // Cairo does not save the path with the state, so the outline survives this.
    cairo_restore(cr);
}
