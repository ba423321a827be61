// Inside the platform layer only: a run of images drawn through one clip that
// moves only sideways from frame to frame (a band of clouds drifting behind a
// ridge) is drawn once into a layer of its own. The frames after copy that
// layer through the clip, moved by the nearest whole number of pixels, instead
// of resampling and clipping the images again. Moving a picture by whole pixels
// gives exactly the picture drawn there, so a frame shows the run as drawn at
// most half a pixel from where it was asked; the drift shows in steps of one
// pixel.
#pragma once

#include <memory>
#include <vector>

#include "platform/draw/draw_ops.h"

// What a canvas keeps between frames: the run the layer was drawn from (the
// run last seen while there is none), the layer, and the run last seen; and a
// layer being prepared a few bands a frame, with the run it is drawn from.
struct DriftingLayer {
    std::vector<DrawOp> run;
    std::shared_ptr<const LayerPixels> layer;
    std::vector<DrawOp> last;
    std::shared_ptr<LayerPixels> next;
    std::vector<DrawOp> nextRun;
    int nextBands = 0;  // bands of `next` drawn so far
};

// Whether `now` is `before` moved sideways and nothing else: then *shift is
// the move in device pixels.
bool DriftedSideways(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, double* shift);

// Before a canvas (`width` by `height`) replays `ops`: the first run of images
// drawn through one clip is replaced by a Layer operation when it has only
// moved sideways since the frame before; a run seen for the first time, one
// that has not moved (its strips keep their pixels anyway) or one changed
// otherwise is drawn as recorded. A layer is drawn a few bands a frame (as
// many as there are drawing threads), the run drawn as recorded until it is
// ready, and a new one is started while the kept one still reaches well
// beyond the canvas, so a wide canvas never stalls a frame for it. Out of
// memory, the run is drawn as recorded.
void UseDriftingLayer(std::vector<DrawOp>& ops, int width, int height, std::unique_ptr<DriftingLayer>& kept);
