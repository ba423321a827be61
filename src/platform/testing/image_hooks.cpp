// The image layer's hook: waiting for the decoding behind the title.
#include "platform/gdiplus/gdiplus_image_tiles.h"
#include "platform/testing/headless.h"

void PlatformFinishImageDecoding() { FinishBackgroundDecoding(); }
