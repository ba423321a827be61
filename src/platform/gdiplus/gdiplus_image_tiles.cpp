#include "platform/gdiplus/gdiplus_image_tiles.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <new>
#include <thread>

#include "platform/codec/gdiplus_png.h"
#include "platform/codec/gdiplus_png_rgba.h"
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

// Decodes the source's tiles on this thread (claimed as `as`) and publishes
// them unless another thread was quicker; the tiles the source holds
// afterwards, or null when memory ran out.
std::shared_ptr<const TiledPixels> Decode(TileSource& source, TileSource::State as) {
    std::shared_ptr<TiledPixels> tiles(new (std::nothrow) TiledPixels);
    GpStatus status = OutOfMemory;
    if (tiles) status = DecodePng(source.stream->data, source.stream->size, tiles.get());
    ReleaseStreamPages(source.stream);
    FreeDecodeScratch();  // decoding here is occasional: no buffer waits for the next time
    std::lock_guard<std::mutex> held(source.lock);
    if (source.state != TileSource::State::Ready) {
        if (status == Ok) {
            source.tiles = std::move(tiles);
            source.state = TileSource::State::Ready;
        } else if (source.state == as) {
            source.state = TileSource::State::Queued;  // checked already: only memory ran out; the next draw tries again
        }
    }
    source.settled.notify_all();
    return source.tiles;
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
        if (Claim(*source)) Decode(*source, TileSource::State::Background);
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
std::shared_ptr<const TiledPixels> TilesNow(TileSource& source) {
    {
        std::unique_lock<std::mutex> held(source.lock);
        source.settled.wait(held, [&] { return source.state != TileSource::State::Foreground; });
        if (source.state == TileSource::State::Ready) return source.tiles;
        // Not begun, or begun on a background thread, which may be slow to finish
        // at its low priority: this thread decodes it too, and the first to finish wins.
        source.state = TileSource::State::Foreground;
    }
    return Decode(source, TileSource::State::Foreground);
}
}  // namespace

TileSource::TileSource(IStream* from) : stream(from) { ++stream->references; }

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
    return TilesNow(*image.source);
}

GpStatus GdipImageForceValidation(GpImage* image) {
    if (!image || !image->pixels) return InvalidParameter;
    if (!image->pixels->source) return Ok;  // filled in place
    return TilesNow(*image->pixels->source) ? Ok : OutOfMemory;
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
        if (Claim(*source)) Decode(*source, TileSource::State::Background);
        held.lock();
    }
}
