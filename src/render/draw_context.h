// What every layer of a frame is drawn through: the frame's graphics object and
// the last failing status of the frame (a diagnostic only; drawing goes on).
#pragma once

#include <cstdint>

#include "platform/gdiplus.h"

struct DrawContext {
    GpGraphics* graphics = nullptr;
    int32_t status = Ok;  // most recent non-Ok status of a drawing, transform or state call
};

// Records a failing status in the context and passes the status on.
inline GpStatus Check(DrawContext& ctx, GpStatus status) {
    if (status != Ok) ctx.status = status;
    return status;
}
