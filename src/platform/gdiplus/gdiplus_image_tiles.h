// Inside the platform layer only: an image's tiles decoded after the image was
// made. Making an image checks its PNG in full (cheap: no pixels are kept); the
// tiles are decoded later, either on a background thread or by the first
// thread that needs them (ReadyTiles in gdiplus_objects.h), whichever comes first.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus.h"

struct TileSource {
    // Being decoded by a background thread, or by a thread that draws (others wait for that one).
    enum class State { Queued, Background, Foreground, Ready };
    explicit TileSource(IStream* stream);  // takes a reference to the stream
    ~TileSource();                         // and gives it back
    TileSource(const TileSource&) = delete;
    TileSource& operator=(const TileSource&) = delete;

    IStream* const stream;  // the checked PNG
    std::mutex lock;
    std::condition_variable settled;  // the state left Foreground
    State state = State::Queued;
    std::shared_ptr<const TiledPixels> tiles;  // once Ready
};

// Queues the source's decoding behind the ones queued before it. Background
// threads (a few, at a lower priority than the game's own) take the queue in
// order once the first image has been drawn from: until then the start-up's
// checking has the processors to itself. A thread decoding a source holds it
// (and so its stream) until it is done, even when the image has gone meanwhile.
void DecodeInBackground(const std::shared_ptr<TileSource>& source);

// Decodes everything queued and returns once no background thread is busy (for
// measuring the heap after start-up without the decoding still growing it).
void FinishBackgroundDecoding();
