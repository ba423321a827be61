// What every layer of a frame is drawn through: the frame's graphics object, the
// images it draws from and the last failing status of the frame (a diagnostic
// only; drawing goes on).
#pragma once

#include <cstdint>

#include "platform/gdiplus.h"
#include "render/images.h"

struct DrawContext {
    GpGraphics* graphics = nullptr;
    const ImageSet* images = nullptr;
    int32_t status = Ok;  // most recent non-Ok status of a drawing, transform or state call
};

// Records a failing status in the context and passes the status on.
inline GpStatus Check(DrawContext& ctx, GpStatus status) {
    if (status != Ok) ctx.status = status;
    return status;
}
