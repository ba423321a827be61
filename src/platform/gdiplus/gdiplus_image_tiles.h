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
    enum class State { Queued, Decoding, Ready, Retired };
    explicit TileSource(IStream* stream);  // takes a reference to the stream
    ~TileSource();                         // and gives it back unless retired
    TileSource(const TileSource&) = delete;
    TileSource& operator=(const TileSource&) = delete;

    IStream* stream;  // the checked PNG; read without the lock only while Decoding
    std::mutex lock;
    std::condition_variable settled;  // the state left Decoding
    State state = State::Queued;
    std::shared_ptr<const TiledPixels> tiles;  // once Ready
};

// Queues the source's decoding behind the ones queued before it. Background
// threads (a few, at a lower priority than the game's own) take the queue in
// order once the first image has been drawn from: until then the start-up's
// checking has the processors to itself.
void DecodeInBackground(const std::shared_ptr<TileSource>& source);

// The image is gone: waits for a decoding under way to end, then gives the
// stream back at once (a background thread may hold the source a moment longer).
void RetireTileSource(TileSource& source);
