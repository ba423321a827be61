/*
 * The first request loads a medium and a bold face from the program's own resources, and later
 * ones only pick between them by weight; a face that failed to load stays null and is not tried
 * again.
 */
#include "platform/ui_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "platform/res.h"

namespace {
constexpr int kFontMediumId = 1;
constexpr int kFontBoldId = 2;

cairo_font_face_t* LoadFace(int resourceId) {
    // No lock guards this static: both loads run one after the other inside UiFontFace's
    // call_once.
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_FONT());
    const void* bytes = found ? LockResource(LoadResource(module, found)) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0) return nullptr;
    FT_Face face = nullptr;
    // FreeType reads these bytes in place, so they must outlive the face.
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(size), 0, &face) != 0)
        return nullptr;
    return cairo_ft_font_face_create_for_ft_face(face, 0);  // kept for the process's life, like the resource
}
}  // namespace

cairo_font_face_t* UiFontFace(int weight) {
    static std::once_flag once;
    static cairo_font_face_t* faces[2] = {nullptr, nullptr};
    std::call_once(once, [] {
        faces[0] = LoadFace(kFontMediumId);
        faces[1] = LoadFace(kFontBoldId);
    });
    return faces[weight >= 600 ? 1 : 0];
}
