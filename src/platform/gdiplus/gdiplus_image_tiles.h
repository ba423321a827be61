// Inside the platform layer only: an image's tiles decoded after the image was
// made. Making an image checks its PNG in full (cheap: no pixels are kept); the
// tiles are decoded later, either on a background thread or by the first
// thread that needs them (ReadyTiles in gdiplus_objects.h), whichever comes first.
//
// Decoded tiles are kept within a memory budget: before a decode, and after it,
// the tiles of images not drawn from for a while are dropped, least recently
// drawn first, and decoded again from their (checked) PNG when next drawn. The
// budget counts a decode's scratch too. Images drawn from lately are never
// dropped, so a scene that needs more than the budget still has all it draws.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus.h"

struct TileSource {
    // Being decoded by a background thread, or by a thread that draws (others wait for that one).
    enum class State { Queued, Background, Foreground, Ready };
    TileSource(IStream* stream, int width, int height);  // takes a reference to the stream
    ~TileSource();                         // and gives it back
    TileSource(const TileSource&) = delete;
    TileSource& operator=(const TileSource&) = delete;

    IStream* const stream;  // the checked PNG
    const int width, height;
    std::mutex lock;
    std::condition_variable settled;  // the state left Foreground
    State state = State::Queued;  // Queued also when its tiles were dropped
    std::shared_ptr<const TiledPixels> tiles;  // once Ready
    std::atomic<int64_t> lastDrawn{0};  // milliseconds on the steady clock; 0: never
    std::atomic<size_t> tileBytes{0};   // of its last decode; 0: never decoded
};

// Queues the source's decoding behind the ones queued before it. Background
// threads (a few, at a lower priority than the game's own) take the queue in
// order once the first image has been drawn from: until then the start-up's
// checking has the processors to itself. A thread decoding a source holds it
// (and so its stream) until it is done, even when the image has gone meanwhile.
void DecodeInBackground(const std::shared_ptr<TileSource>& source);

// Decodes what is queued (what fits the budget; the rest waits for its first
// draw) and returns once no background thread is busy (for measuring the heap
// after start-up without the decoding still growing it).
void FinishBackgroundDecoding();

// The budget for decoded tiles and decode scratch, and how long an image must
// have gone undrawn before its tiles may be dropped. The program's default:
// kDefaultTileBudget, kDefaultTileIdle. The default sits above the 141 MiB all
// of the game's pictures take decoded, so a run never drops any: decoding an
// image again when it is next drawn stopped the drawing for 100-260 ms.
constexpr size_t kDefaultTileBudget = size_t{192} << 20;
constexpr std::chrono::milliseconds kDefaultTileIdle{4000};
void SetTileBudget(size_t bytes, std::chrono::milliseconds idle);

// What the decoding has cost since the start.
struct TileStats {
    size_t bytes = 0;       // tiles held now
    size_t peakBytes = 0;   // the most held at once, with the scratch of a decode under way
    uint64_t decodes = 0;   // decodes published
    uint64_t redecodes = 0; // of images whose tiles had been dropped before
    uint64_t dropped = 0;   // images whose tiles were dropped
    double longestForegroundMs = 0;  // the longest decode a drawing thread waited for
};
TileStats DecodedTileStats();
