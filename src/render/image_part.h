// Drawing one rectangle of a sheet into the scene, the one image operation the
// scene renderers use: pixel source units, no image attributes.
#pragma once

#include "platform/gdiplus.h"
#include "render/draw_context.h"

// Draws the source rectangle (pixels) of `image` into the destination rectangle
// (world units) and records a failing status (a null image fails and draws nothing).
inline void DrawImagePart(DrawContext& ctx, GpImage* image, float dx, float dy, float dw, float dh, float sx,
                          float sy, float sw, float sh) {
    Check(ctx, GdipDrawImageRectRect(ctx.graphics, image, dx, dy, dw, dh, sx, sy, sw, sh, UnitPixel, nullptr,
                                     nullptr, nullptr));
}

// Saves the graphics state (transform, clip, smoothing) and records a failure.
inline GraphicsState SaveGraphics(DrawContext& ctx) {
    GraphicsState state = 0;
    Check(ctx, GdipSaveGraphics(ctx.graphics, &state));
    return state;
}

inline void RestoreGraphics(DrawContext& ctx, GraphicsState state) {
    Check(ctx, GdipRestoreGraphics(ctx.graphics, state));
}
