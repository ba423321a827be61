#include "platform/text/ui_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <mutex>

#include "platform/res.h"
#include "shared/resource_ids.h"

namespace {
constexpr int kBoldFrom = 600;

struct LoadedFont {
    cairo_font_face_t* face = nullptr;
    UiFontCell cell;
};

// The cell the desktop's text functions use: the OS/2 table's Windows ascent
// and descent, which leave room for accents above capitals; the horizontal
// header's values if the font has no such table.
UiFontCell CellOf(FT_Face face) {
    const double em = face->units_per_EM;
    if (em <= 0) return {};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent / em, os2->usWinDescent / em};
    return {face->ascender / em, -face->descender / em};
}

LoadedFont LoadFont(int resourceId) {
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) return {};
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_FONT());
    const void* bytes = found ? LockResource(LoadResource(module, found)) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0) return {};
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(size), 0, &face) != 0)
        return {};
    // Kept for the process's life, like the resource bytes it reads.
    return {cairo_ft_font_face_create_for_ft_face(face, 0), CellOf(face)};
}

const LoadedFont& Font(int weight) {
    static std::once_flag once;
    static LoadedFont fonts[2];
    std::call_once(once, [] {
        fonts[0] = LoadFont(kResUiMedium);
        fonts[1] = LoadFont(kResUiBold);
    });
    return fonts[weight >= kBoldFrom ? 1 : 0];
}
}  // namespace

cairo_font_face_t* UiFontFace(int weight) { return Font(weight).face; }

UiFontCell UiFontCellMetrics(int weight) { return Font(weight).cell; }
