#include "app/asset_loading.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/res.h"
#include "platform/win.h"
#include "shared/image_tables.h"

namespace {

// One image to load: where it goes, which resource, what size it must have.
struct ImageLoad {
    SpriteSheet* slot;
    int resourceId;
    int width, height;
    IStream* stream = nullptr;  // made from the resource bytes
    GpBitmap* image = nullptr;  // checked on a worker thread
    GpStatus status = GenericError;
};

// A memory stream over the resource's bytes; null when the resource is missing or empty.
IStream* StreamForResource(HINSTANCE instance, int resourceId) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), RT_RCDATA());
    if (!found) return nullptr;
    const void* bytes = LockResource(LoadResource(instance, found));
    const DWORD size = SizeofResource(instance, found);
    if (!bytes || size == 0) return nullptr;
    return SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
}

// The decoded image (and its stream) replace the slot's; true when it decoded and has the expected size.
bool PlaceImage(SpriteSheet& slot, IStream* stream, GpBitmap* image, GpStatus status, int width, int height) {
    if (slot.image) GdipDisposeImage(slot.image);
    if (slot.stream) IStreamRelease(slot.stream);
    slot.stream = stream;
    slot.image = image;
    if (!image || status != Ok) return false;
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    return static_cast<int>(w) == width && static_cast<int>(h) == height;
}

std::vector<ImageLoad> LoadOrder(GameState& g) {
    std::vector<ImageLoad> order;
    for (int f = 0; f < kFighterCount; ++f)
        for (int j = 0; j < kFighterSheetCount; ++j)
            order.push_back({&g.fighterSheets[f][j], FighterSheetResourceId(f, j), FighterSheetWidth(f, j),
                             FighterSheetHeight(f, j)});
    for (const SingleImage& s : SingleImageTable) {
        SpriteSheet* slot = s.slot == kFallenSlot0   ? &g.fallenSheets[0]
                            : s.slot == kFallenSlot1 ? &g.fallenSheets[1]
                                                     : &g.images[s.slot];
        order.push_back({slot, s.resourceId, s.width, s.height});
    }
    return order;
}

void Discard(ImageLoad& load) {
    if (load.image) GdipDisposeImage(load.image);
    if (load.stream) IStreamRelease(load.stream);
    load.image = nullptr;
    load.stream = nullptr;
}

}  // namespace

bool LoadSpriteSheet(GameState& g, SpriteSheet& slot, int resourceId, int expectedWidth, int expectedHeight) {
    IStream* stream = StreamForResource(g.instance, resourceId);
    if (!stream) return false;
    GpBitmap* image = nullptr;
    const GpStatus status = GdipCreateBitmapFromStream(stream, &image);
    return PlaceImage(slot, stream, image, status, expectedWidth, expectedHeight);
}

namespace {

std::atomic<int> g_decodeThreads{0};  // 0: one a usable core, up to kMaxDecodeThreads

// More threads gain little at start-up and each holds an inflate buffer of its own.
constexpr unsigned kMaxDecodeThreads = 4;

// The cores this process may run on (fewer than the machine's under taskset or a container's limit).
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// What a player reads when the game cannot start because of one of its images.
void ReportFailure(const ImageLoad& load) {
    char what[128];
    if (!load.stream) {
        std::snprintf(what, sizeof what, "is missing or empty");
    } else if (load.status == UnknownImageFormat) {
        std::snprintf(what, sizeof what, "is not a PNG image");
    } else if (load.status == InvalidParameter) {
        std::snprintf(what, sizeof what,
                      "is damaged (a checksum, the compressed data or the header is wrong, or it is cut short)");
    } else if (load.status == OutOfMemory) {
        std::snprintf(what, sizeof what, "could not be decoded: out of memory");
    } else if (load.status != Ok || !load.image) {
        std::snprintf(what, sizeof what, "could not be decoded (status %d)", static_cast<int>(load.status));
    } else {
        UINT w = 0, h = 0;
        GdipGetImageWidth(load.image, &w);
        GdipGetImageHeight(load.image, &h);
        std::snprintf(what, sizeof what, "is %ux%u pixels where %dx%d are expected", w, h, load.width, load.height);
    }
    std::fprintf(stderr, "kesselzorn: image resource %d %s\n", load.resourceId, what);
}

// The images the title's first frame draws: decoded as soon as they are checked,
// on the checking threads, so the first frame does not wait for their decoding.
// (Any other image is decoded behind the title; one missing here is only slower.)
bool DrawnOnTitle(const ImageLoad& load) {
    static const int kTitleResources[] = {FighterSheetResourceId(0, 0), FighterSheetResourceId(1, 0), kResCheer,
                                          kResSmoke, kResClouds, kResFlames, kResTitleLogo};
    for (const int id : kTitleResources)
        if (load.resourceId == id) return true;
    return false;
}

bool Fits(const ImageLoad& load) {
    if (!load.image || load.status != Ok) return false;
    UINT w = 0, h = 0;
    GdipGetImageWidth(load.image, &w);
    GdipGetImageHeight(load.image, &h);
    return static_cast<int>(w) == load.width && static_cast<int>(h) == load.height;
}

// The images checked on worker threads in their fixed order. Resources are
// looked up one after another as threads become free, never more than one a
// thread ahead of the oldest image still being checked; once an image fails,
// or the session asks the program to end, nothing after it is looked up (only
// images already being checked finish).
struct ImageCheck {
    GameState* game = nullptr;
    std::vector<ImageLoad> order;
    std::vector<char> done;  // per image, set once its check has ended
    std::mutex lock;
    std::condition_variable finished;
    size_t next = 0, oldest = 0;  // the next to look up, the first not yet checked
    bool stop = false;
    unsigned threads = 1;
    std::vector<std::thread> workers;

    void Work();
};

void ImageCheck::Work() {
    for (;;) {
        size_t i;
        {
            std::unique_lock<std::mutex> held(lock);
            finished.wait(held, [&] { return stop || next < oldest + threads; });
            if (stop || next == order.size() || QuitRequestPending()) return;
            i = next++;
            order[i].stream = StreamForResource(game->instance, order[i].resourceId);
            if (!order[i].stream) {
                stop = true;
                finished.notify_all();
                return;
            }
        }
        ImageLoad& load = order[i];
        load.status = GdipCreateBitmapFromStream(load.stream, &load.image);
        const bool fits = Fits(load);
        if (fits && DrawnOnTitle(load)) GdipImageForceValidation(load.image);  // out of memory: decoded when drawn
        std::lock_guard<std::mutex> held(lock);
        if (!fits) stop = true;
        done[i] = 1;
        while (oldest < order.size() && done[oldest]) ++oldest;
        finished.notify_all();
    }
}

// The check begun ahead of LoadAllImages (one at a time), or null.
std::unique_ptr<ImageCheck> g_check;

// Begins checking g's images on worker threads; false only when out of memory.
// Without a thread to be had the check is left to FinishCheck's caller.
bool BeginCheck(GameState& g) {
    if (g_check && g_check->game == &g) return true;
    try {
        auto check = std::make_unique<ImageCheck>();
        check->game = &g;
        check->order = LoadOrder(g);
        check->done.assign(check->order.size(), 0);
        const int asked = g_decodeThreads.load();
        check->threads = asked > 0 ? static_cast<unsigned>(asked) : std::min(UsableCores(), kMaxDecodeThreads);
        g_check = std::move(check);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ImageCheck& check = *g_check;
    try {
        check.workers.reserve(check.threads);
        for (unsigned t = 0; t < check.threads; ++t) check.workers.emplace_back([&check] { check.Work(); });
    } catch (const std::exception&) {
        // No thread (or no more) to be had: the caller of FinishCheck takes its share.
    }
    return true;
}

// Waits for the check to end (checking on this thread when no worker could be started).
std::unique_ptr<ImageCheck> FinishCheck() {
    std::unique_ptr<ImageCheck> check = std::move(g_check);
    if (check->workers.empty()) check->Work();
    for (std::thread& worker : check->workers) worker.join();
    check->workers.clear();
    return check;
}

}  // namespace

void SetImageDecodeThreads(int threads) { g_decodeThreads = std::max(0, threads); }

void StartLoadingImages(GameState& g) { BeginCheck(g); }

// Behaves as loading the images one by one in their fixed order and stopping at
// the first failure, but checks them on several cores: the game carries about
// 120 megapixels of PNG and the title should show at once. The title's own
// images are decoded right after their check; the others' pixels later, in this
// order, behind the title (GdipCreateBitmapFromStream).
bool LoadAllImages(GameState& g) {
    if (g_check && g_check->game != &g) AbandonImageLoading();
    if (!BeginCheck(g)) {
        std::fprintf(stderr, "kesselzorn: out of memory while loading the images\n");
        return false;
    }
    const std::unique_ptr<ImageCheck> check = FinishCheck();
    std::vector<ImageLoad>& order = check->order;
    const size_t lookedUp = check->next;
    for (size_t i = 0; i < lookedUp; ++i) {
        ImageLoad& load = order[i];
        const bool fits = Fits(load);
        if (!fits) ReportFailure(load);
        if (!PlaceImage(*load.slot, load.stream, load.image, load.status, load.width, load.height)) {
            for (size_t later = i + 1; later < lookedUp; ++later) Discard(order[later]);  // never loaded
            return false;
        }
    }
    return lookedUp == order.size();
}

void AbandonImageLoading() {
    if (!g_check) return;
    const std::unique_ptr<ImageCheck> check = std::move(g_check);
    {
        std::lock_guard<std::mutex> held(check->lock);
        check->stop = true;
        check->finished.notify_all();
    }
    for (std::thread& worker : check->workers) worker.join();
    for (ImageLoad& load : check->order) Discard(load);
}

void ReleaseImages(GameState& g) {
    if (g_check && g_check->game == &g) AbandonImageLoading();
    auto release = [](SpriteSheet& sheet) {
        if (sheet.image) GdipDisposeImage(sheet.image);
        sheet.image = nullptr;
        if (sheet.stream) IStreamRelease(sheet.stream);
        sheet.stream = nullptr;
    };
    for (auto& fighter : g.fighterSheets)
        for (SpriteSheet& sheet : fighter) release(sheet);
    for (SpriteSheet& sheet : g.images) release(sheet);
    for (SpriteSheet& sheet : g.fallenSheets) release(sheet);
}
