// What the renderers draw from besides the duel: the decoded images (loaded by
// the app at window creation, released at exit) and the back buffer's surfaces
// (built and resized by the app).
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "shared/image_tables.h"

// A PNG resource: the memory stream it was decoded from (kept alive as long as
// the image) and the decoded image.
struct SpriteSheet {
    IStream* stream = nullptr;
    GpBitmap* image = nullptr;
};

struct ImageSet {
    SpriteSheet fighterSheets[kFighterCount][kFighterSheetCount];
    SpriteSheet images[ImageSlotCount];
    SpriteSheet fallenSheets[kFighterCount];
};

struct BackBuffer {
    HBITMAP backdropBitmap = nullptr;  // BITMAP 101, 1672 by 941, loaded at window creation
    HDC sourceDc = nullptr;            // holds backdropBitmap only while it is being scaled
    HDC drawDc = nullptr;              // the frame being composed
    HBITMAP drawBitmap = nullptr;
    HDC backdropDc = nullptr;          // the backdrop stretched to width by height
    HBITMAP backdropScaled = nullptr;
    int32_t width = 0;                 // pixels of drawBitmap and backdropScaled; 0 until built
    int32_t height = 0;
};
