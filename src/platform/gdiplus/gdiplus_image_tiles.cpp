#include "platform/gdiplus/gdiplus_image_tiles.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <new>
#include <thread>
#include <vector>

#include "platform/codec/gdiplus_png.h"
#include "platform/codec/gdiplus_png_rgba.h"
#include "platform/gdiplus/gdiplus_image_bands.h"
#include "platform/gdiplus/gdiplus_objects.h"
#include "platform/gdiplus/gdiplus_stream.h"

namespace {
// More threads would hold more inflate buffers at once and take more of the
// processors the title and the first duel are drawn on.
constexpr unsigned kMaxBackgroundThreads = 2;
// Background decoding yields to the game thread and the drawing threads.
constexpr int kBackgroundNice = 10;

struct Queue {
    std::mutex lock;
    std::condition_variable idle;  // `running` fell to 0
    std::deque<std::weak_ptr<TileSource>> waiting;
    unsigned running = 0;
    bool started = false;  // the first image was drawn from: background threads may run
    bool stopping = false;  // the process is ending
};

// Never destroyed: a background thread may still be finishing an image while
// static objects go away.
Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The images holding tiles, and what they hold. Lock order: this before a source's lock.
struct Kept {
    struct Entry {
        std::weak_ptr<TileSource> source;
        size_t bytes;
    };
    std::mutex lock;
    std::vector<Entry> entries;
    size_t bytes = 0;
    size_t budget = kDefaultTileBudget;
    int64_t idleMs = kDefaultTileIdle.count();
    TileStats stats;
    FILE* log = nullptr;  // KZ_TILE_STATS: every decode, and the totals at exit
};

void WriteTotals();

// Never destroyed, like the queue.
Kept& TheKept() {
    static Kept* kept = [] {
        auto* k = new Kept;
        if (const char* path = std::getenv("KZ_TILE_STATS")) {
            k->log = std::fopen(path, "w");
            if (k->log) std::atexit(WriteTotals);
        }
        return k;
    }();
    return *kept;
}

void WriteTotals() {
    const TileStats s = DecodedTileStats();
    Kept& k = TheKept();
    std::lock_guard<std::mutex> held(k.lock);
    std::fprintf(k.log, "total held_mib %.1f peak_mib %.1f decodes %llu redecodes %llu dropped %llu fg_max_ms %.1f\n",
                 s.bytes / 1048576.0, s.peakBytes / 1048576.0, static_cast<unsigned long long>(s.decodes),
                 static_cast<unsigned long long>(s.redecodes), static_cast<unsigned long long>(s.dropped),
                 s.longestForegroundMs);
    std::fclose(k.log);
    k.log = nullptr;
}

// Pictures whose whole inflated image would take more than this are decoded
// band by band (gdiplus_image_bands.h): slower, but holding little beside the
// tiles. They are the few big sheets (closings, the flyer): decoded ahead of
// need whatever the budget and then kept, as decoding one again when it is
// next drawn would stop the drawing for far longer than any other.
constexpr size_t kBandsFrom = size_t{16} << 20;

bool InBands(const TileSource& source) { return size_t(source.width) * source.height * 4 > kBandsFrom; }

// What decoding `source` takes at its height: the inflated image (about 4 bytes
// a pixel) or a band of it, and the tiles kept from it.
size_t DecodeFootprint(const TileSource& source) {
    const size_t rows = InBands(source) ? kTileSide : source.height;
    size_t tiles = source.tileBytes.load(std::memory_order_relaxed);
    if (tiles == 0) tiles = size_t(source.width) * source.height * 4 / 3;  // about a third of the game's pixels are kept
    return size_t(source.width) * rows * 4 + tiles;
}

// With `k` locked: forgets the images that are gone (and their tiles with them).
void ForgetGone(Kept& k) {
    for (size_t i = 0; i < k.entries.size(); ++i)
        if (k.entries[i].source.expired()) {
            k.bytes -= k.entries[i].bytes;
            k.entries[i--] = k.entries.back();
            k.entries.pop_back();
        }
}

// With `k` locked: drops the tiles of the least recently drawn images that were
// drawn before `drawnBefore` and not for a while (never `keep`) until `more`
// bytes fit the budget, or no such image is left. An image's tiles only ever
// make way for an image drawn more lately, so decoding ahead of need can never
// drop and decode the same images in turn. Their memory goes when the last
// drawing that holds it ends.
void MakeRoom(Kept& k, size_t more, const TileSource* keep, int64_t drawnBefore) {
    drawnBefore = std::min(drawnBefore, NowMs() - k.idleMs);
    ForgetGone(k);
    while (k.bytes + more > k.budget) {
        size_t oldest = k.entries.size();
        int64_t oldestDrawn = 0;
        for (size_t i = 0; i < k.entries.size(); ++i) {
            const std::shared_ptr<TileSource> s = k.entries[i].source.lock();
            if (!s || s.get() == keep || InBands(*s)) continue;
            const int64_t drawn = s->lastDrawn.load(std::memory_order_relaxed);
            if (drawn >= drawnBefore) continue;
            if (oldest == k.entries.size() || drawn < oldestDrawn) oldest = i, oldestDrawn = drawn;
        }
        if (oldest == k.entries.size()) return;
        if (const std::shared_ptr<TileSource> s = k.entries[oldest].source.lock()) {
            std::lock_guard<std::mutex> held(s->lock);
            if (s->state == TileSource::State::Ready) {
                s->tiles.reset();
                s->state = TileSource::State::Queued;
                ++k.stats.dropped;
            }
        }
        k.bytes -= k.entries[oldest].bytes;
        k.entries[oldest] = k.entries.back();
        k.entries.pop_back();
    }
}

// Room for decoding `source`, made by dropping idle images' tiles; false when
// there is none and `onlyIfRoom` (decoding ahead of need then waits).
bool RoomToDecode(const TileSource& source, bool onlyIfRoom) {
    Kept& k = TheKept();
    const size_t footprint = DecodeFootprint(source);
    std::lock_guard<std::mutex> held(k.lock);
    MakeRoom(k, footprint, &source, source.lastDrawn.load(std::memory_order_relaxed));
    if (onlyIfRoom && k.bytes + footprint > k.budget && !InBands(source)) return false;
    k.stats.peakBytes = std::max(k.stats.peakBytes, k.bytes + footprint);
    return true;
}

// Counts the tiles just published for `source`, then keeps within the budget.
void Keep(const std::shared_ptr<TileSource>& source, size_t bytes, bool redecode, bool foreground, double ms) {
    Kept& k = TheKept();
    std::lock_guard<std::mutex> held(k.lock);
    try {
        k.entries.push_back({source, bytes});
    } catch (const std::bad_alloc&) {
        return;  // not counted, so never dropped: only memory is lost
    }
    k.bytes += bytes;
    ++k.stats.decodes;
    if (redecode) ++k.stats.redecodes;
    if (foreground) k.stats.longestForegroundMs = std::max(k.stats.longestForegroundMs, ms);
    MakeRoom(k, 0, source.get(), source->lastDrawn.load(std::memory_order_relaxed));
    k.stats.peakBytes = std::max(k.stats.peakBytes, k.bytes);
    if (k.log)
        std::fprintf(k.log, "decode %dx%d tiles_mib %.2f ms %.1f %s%s held_mib %.1f at %lld\n", source->width,
                     source->height, bytes / 1048576.0, ms, foreground ? "foreground" : "background",
                     redecode ? " again" : "", k.bytes / 1048576.0, static_cast<long long>(NowMs()));
}

// Decodes the source's tiles on this thread (claimed as `as`) and publishes
// them unless another thread was quicker; the tiles the source holds
// afterwards, or null when memory ran out.
std::shared_ptr<const TiledPixels> Decode(const std::shared_ptr<TileSource>& source, TileSource::State as) {
    RoomToDecode(*source, false);
    const int64_t began = NowMs();
    std::shared_ptr<TiledPixels> tiles(new (std::nothrow) TiledPixels);
    GpStatus status = OutOfMemory;
    if (tiles) {
        const size_t expectedTiles = source->tileBytes.load(std::memory_order_relaxed) / (kTileSide * kTileSide * 4);
        const bool inBands = InBands(*source) &&
                             DecodePngInBands(source->stream->data, source->stream->size, expectedTiles, tiles.get());
        status = inBands ? Ok : DecodePng(source->stream->data, source->stream->size, tiles.get());
    }
    ReleaseStreamPages(source->stream);
    FreeDecodeScratch();  // decoding here is occasional: no buffer waits for the next time
    bool published = false, redecode = false;
    size_t bytes = 0;
    std::shared_ptr<const TiledPixels> result;
    {
        std::lock_guard<std::mutex> held(source->lock);
        if (source->state != TileSource::State::Ready) {
            if (status == Ok) {
                bytes = TiledBytes(*tiles);
                redecode = source->tileBytes.exchange(bytes) != 0;
                source->tiles = std::move(tiles);
                source->state = TileSource::State::Ready;
                published = true;
            } else if (source->state == as) {
                source->state = TileSource::State::Queued;  // checked already: only memory ran out; the next draw tries again
            }
        }
        source->settled.notify_all();
        result = source->tiles;
    }
    if (published)
        Keep(source, bytes, redecode, as == TileSource::State::Foreground, static_cast<double>(NowMs() - began));
    return result;
}

// Takes the source for a background thread when nobody has; false when it is taken or done.
bool Claim(TileSource& source) {
    std::lock_guard<std::mutex> held(source.lock);
    if (source.state != TileSource::State::Queued) return false;
    source.state = TileSource::State::Background;
    return true;
}

void Work() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);  // only advice
    Queue& q = TheQueue();
    std::unique_lock<std::mutex> held(q.lock);
    while (!q.stopping && !q.waiting.empty()) {
        std::shared_ptr<TileSource> source = q.waiting.front().lock();
        q.waiting.pop_front();
        if (!source) continue;  // the image is gone already
        held.unlock();
        // Ahead of need only what fits beside the tiles kept: the rest waits for its first draw.
        if (RoomToDecode(*source, true) && Claim(*source)) Decode(source, TileSource::State::Background);
        source.reset();
        held.lock();
    }
    const bool last = --q.running == 0;
    const bool allDone = last && q.waiting.empty() && !q.stopping;
    if (last) q.idle.notify_all();
    held.unlock();
    if (allDone) malloc_trim(0);  // every image decoded: what the decoding freed goes back to the system
}

// At exit no new image is begun. One being decoded is not waited for (at low
// priority on a busy machine that could take long): what a background thread
// touches is never destroyed, and the process ends it.
void StopBackground() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> held(q.lock);
    q.stopping = true;
}

// With the queue locked: threads for the queue, up to the limit.
void StartThreads(Queue& q) {
    if (!q.started || q.stopping) return;
    const unsigned wanted = std::min<size_t>(std::min(UsableCores(), kMaxBackgroundThreads), q.waiting.size());
    static const bool stopAtExit = std::atexit(StopBackground) == 0;
    if (!stopAtExit) return;  // without a way to stop them at exit, decode on demand only
    while (q.running < wanted) {
        try {
            std::thread(Work).detach();
        } catch (const std::exception&) {
            return;  // no thread to be had: images are decoded when first drawn
        }
        ++q.running;
    }
}

// The source's tiles, decoded on this thread unless they are ready or another
// drawing thread is decoding them (then it waits for that one).
std::shared_ptr<const TiledPixels> TilesNow(const std::shared_ptr<TileSource>& source) {
    {
        std::unique_lock<std::mutex> held(source->lock);
        source->settled.wait(held, [&] { return source->state != TileSource::State::Foreground; });
        if (source->state == TileSource::State::Ready) return source->tiles;
        // Not begun, or begun on a background thread, which may be slow to finish
        // at its low priority: this thread decodes it too, and the first to finish wins.
        source->state = TileSource::State::Foreground;
    }
    return Decode(source, TileSource::State::Foreground);
}
}  // namespace

TileSource::TileSource(IStream* from, int w, int h) : stream(from), width(w), height(h) { ++stream->references; }

TileSource::~TileSource() { IStreamRelease(stream); }

void DecodeInBackground(const std::shared_ptr<TileSource>& source) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> held(q.lock);
    if (!q.started) {  // nobody takes the queue yet: forget the images that are gone meanwhile
        q.waiting.erase(std::remove_if(q.waiting.begin(), q.waiting.end(),
                                       [](const std::weak_ptr<TileSource>& s) { return s.expired(); }),
                        q.waiting.end());
    }
    try {
        q.waiting.push_back(source);
    } catch (const std::bad_alloc&) {
        return;  // decoded when first drawn
    }
    StartThreads(q);
}

std::shared_ptr<const TiledPixels> ReadyTiles(const ImagePixels& image) {
    if (!image.source) return std::shared_ptr<const TiledPixels>(std::shared_ptr<void>(), &image);
    {
        Queue& q = TheQueue();
        std::lock_guard<std::mutex> held(q.lock);
        if (!q.started) {
            q.started = true;
            StartThreads(q);
        }
    }
    image.source->lastDrawn.store(NowMs(), std::memory_order_relaxed);
    return TilesNow(image.source);
}

GpStatus GdipImageForceValidation(GpImage* image) {
    if (!image || !image->pixels) return InvalidParameter;
    if (!image->pixels->source) return Ok;  // filled in place
    return TilesNow(image->pixels->source) ? Ok : OutOfMemory;
}

void FinishBackgroundDecoding() {
    Queue& q = TheQueue();
    std::unique_lock<std::mutex> held(q.lock);
    q.started = true;
    StartThreads(q);
    q.idle.wait(held, [&] { return q.running == 0; });
    while (!q.waiting.empty()) {  // no thread could be started: here then
        std::shared_ptr<TileSource> source = q.waiting.front().lock();
        q.waiting.pop_front();
        if (!source) continue;
        held.unlock();
        if (RoomToDecode(*source, true) && Claim(*source)) Decode(source, TileSource::State::Background);
        held.lock();
    }
}

void SetTileBudget(size_t bytes, std::chrono::milliseconds idle) {
    Kept& k = TheKept();
    std::lock_guard<std::mutex> held(k.lock);
    k.budget = bytes;
    k.idleMs = idle.count();
    MakeRoom(k, 0, nullptr, NowMs());
}

TileStats DecodedTileStats() {
    Kept& k = TheKept();
    std::lock_guard<std::mutex> held(k.lock);
    ForgetGone(k);
    TileStats stats = k.stats;
    stats.bytes = k.bytes;
    return stats;
}
