#include "platform/draw/gdiplus_cells.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

#include "platform/draw/cell_preparation.h"
#include "platform/draw/tiled_pixels.h"

namespace {
// Two pixels of gutter: one is all bilinear sampling needs, the second absorbs
// rounding where a pixel centre falls exactly on the cell's edge.
constexpr int kGutter = 2;
constexpr double kShrinkLimit = 0.75;  // below this, take the next smaller level
constexpr int kMaxLevels = 8;
// Enough for every cell of several busy frames at 4K (cells keep only their
// visible box); a cell that falls out is rebuilt in well under a millisecond.
constexpr size_t kDefaultBudget = size_t{64} << 20;
// When a cell is first drawn, this many cells after it in its sheet (reading
// order, cells of its size) are prepared ahead: animations step through them.
constexpr int kCellsAhead = 8;
// Ahead-of-use requests beyond this many waiting are not taken (asked ones always are).
constexpr size_t kMaxWaiting = 256;

struct CellKey {
    uint64_t image;
    int x, y, width, height;
    bool operator<(const CellKey& o) const {
        return std::tie(image, x, y, width, height) < std::tie(o.image, o.x, o.y, o.width, o.height);
    }
};

// Where a level's pixels sit in the whole cell at that level's size: each level
// keeps only the box around the cell's visible pixels (plus one transparent
// pixel all round, so that the gutter copies transparent edges and every sample
// comes out as it would from the whole cell).
struct LevelPlace {
    int cellWidth = 0, cellHeight = 0;  // the whole cell at this level
    int left = 0, top = 0;              // the kept box inside it
};

// What a cell should have: its levels down to `level`, and that level's mirrored copy.
struct Wish {
    CellKey cell;
    int level;
    bool mirrored;
    bool operator<(const Wish& o) const {
        return std::tie(cell, level, mirrored) < std::tie(o.cell, o.level, o.mirrored);
    }
};

struct CellEntry {
    // Built in order (each level halves the one before), so `levels` has no gaps;
    // room for kMaxLevels is reserved up front, so adding one cannot throw.
    std::vector<std::shared_ptr<const CellLevel>> levels;
    std::vector<LevelPlace> places;                          // one per level
    std::vector<std::shared_ptr<const CellLevel>> mirrored;  // as levels, flipped; null until prepared
    size_t bytes = 0;
    bool drawn = false;  // asked for by a draw (not only prepared ahead)
    std::list<CellKey>::iterator recent;
};

struct Cache {
    std::mutex lock;
    std::map<CellKey, CellEntry> cells;
    std::list<CellKey> recent;  // most recently used first
    size_t bytes = 0;
    size_t budget = kDefaultBudget;
    // Wishes queued for the preparation threads, with the image each reads.
    struct Waiting {
        const ImagePixels* image;
        bool urgent;  // queued ahead of the wishes for later
    };
    std::map<Wish, Waiting> waiting;
    // Images a preparation thread may be reading now (a disposed image waits for them).
    std::map<uint64_t, int> reading;
    std::condition_variable readingDone;
    bool inlineOnly = false;  // asked for, or no preparation thread could start
    CellPreparationStats stats;
};

// Never destroyed: an image released during static destruction still finds it.
Cache& TheCache() {
    static Cache* cache = new Cache;
    return *cache;
}

size_t LevelBytes(const CellLevel& level) { return static_cast<size_t>(level.width) * level.height * sizeof(uint32_t); }

// An empty level of `inner` pixels plus the gutter; null when out of memory.
std::shared_ptr<CellLevel> NewLevel(int innerWidth, int innerHeight) {
    std::shared_ptr<CellLevel> level;
    try {
        level = std::make_shared<CellLevel>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    level->width = innerWidth + 2 * kGutter;
    level->height = innerHeight + 2 * kGutter;
    level->gutter = kGutter;
    level->pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(level->width) * level->height]);
    return level->pixels ? level : nullptr;
}

// Fills the gutter with copies of the nearest edge pixels of the inside.
void FillGutter(CellLevel& level) {
    const int w = level.width, g = level.gutter;
    uint32_t* p = level.pixels.get();
    for (int y = g; y < level.height - g; ++y) {
        uint32_t* row = p + static_cast<size_t>(y) * w;
        std::fill(row, row + g, row[g]);
        std::fill(row + w - g, row + w, row[w - g - 1]);
    }
    for (int y = 0; y < g; ++y) {
        std::copy_n(p + static_cast<size_t>(g) * w, w, p + static_cast<size_t>(y) * w);
        std::copy_n(p + static_cast<size_t>(level.height - g - 1) * w, w,
                    p + static_cast<size_t>(level.height - 1 - y) * w);
    }
}

// Level pixel of source position: level = (source - origin) * scale + gutter.
void SetOrigin(CellLevel& level, const CellKey& k, const LevelPlace& place) {
    level.originX = k.x + place.left / level.scaleX;
    level.originY = k.y + place.top / level.scaleY;
}

// The cell at full size, cut down to its visible pixels and one transparent pixel around them.
std::shared_ptr<const CellLevel> FullSize(const ImagePixels& image, const CellKey& k, LevelPlace* place) {
    const PixelBox cell{k.x, k.y, k.x + k.width, k.y + k.height};
    const std::shared_ptr<const TiledPixels> tiles = ReadyTiles(image);
    if (!tiles) return nullptr;
    PixelBox kept = VisibleBounds(*tiles, cell);
    if (kept.Empty()) {
        kept = {k.x, k.y, k.x + 1, k.y + 1};  // one transparent pixel draws the same nothing
    } else {
        kept = {std::max(cell.x0, kept.x0 - 1), std::max(cell.y0, kept.y0 - 1), std::min(cell.x1, kept.x1 + 1),
                std::min(cell.y1, kept.y1 + 1)};
    }
    std::shared_ptr<CellLevel> level = NewLevel(kept.x1 - kept.x0, kept.y1 - kept.y0);
    if (!level) return nullptr;
    CopyPixels(*tiles, kept, level->pixels.get() + static_cast<size_t>(kGutter) * level->width + kGutter,
               static_cast<size_t>(level->width));
    FillGutter(*level);
    *place = {k.width, k.height, kept.x0 - k.x, kept.y0 - k.y};
    SetOrigin(*level, k, *place);
    return level;
}

// The next smaller level: the whole cell halved (rounded up), each pixel the
// mean of the 2 by 2 premultiplied pixels under it (the last row or column
// repeated at an odd edge), computed only over the kept box.
std::shared_ptr<const CellLevel> Halved(const CellLevel& from, const LevelPlace& fromPlace, const CellKey& k,
                                        LevelPlace* place) {
    const int g = from.gutter;
    const int fromWidth = from.width - 2 * g, fromHeight = from.height - 2 * g;
    LevelPlace half;
    half.cellWidth = (fromPlace.cellWidth + 1) / 2;
    half.cellHeight = (fromPlace.cellHeight + 1) / 2;
    // One pixel more on each side than the halved box: the transparent border
    // must stay transparent, and the pixels at the halved box's edges mix the
    // bigger level's border with what it surrounds.
    half.left = std::max(0, fromPlace.left / 2 - 1);
    half.top = std::max(0, fromPlace.top / 2 - 1);
    const int w = std::min(half.cellWidth, (fromPlace.left + fromWidth + 1) / 2 + 1) - half.left;
    const int h = std::min(half.cellHeight, (fromPlace.top + fromHeight + 1) / 2 + 1) - half.top;
    std::shared_ptr<CellLevel> level = NewLevel(w, h);
    if (!level) return nullptr;
    // A pixel of the bigger level in whole-cell coordinates: transparent outside the kept box.
    auto at = [&](int cx, int cy) -> uint32_t {
        cx = std::min(cx, fromPlace.cellWidth - 1) - fromPlace.left;
        cy = std::min(cy, fromPlace.cellHeight - 1) - fromPlace.top;
        if (cx < 0 || cy < 0 || cx >= fromWidth || cy >= fromHeight) return 0;
        return from.pixels[static_cast<size_t>(cy + g) * from.width + cx + g];
    };
    for (int y = 0; y < h; ++y) {
        const int cy = 2 * (half.top + y);
        uint32_t* out = level->pixels.get() + static_cast<size_t>(y + kGutter) * level->width + kGutter;
        for (int x = 0; x < w; ++x) {
            const int cx = 2 * (half.left + x);
            const uint32_t q[4] = {at(cx, cy), at(cx + 1, cy), at(cx, cy + 1), at(cx + 1, cy + 1)};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;  // rounds the mean of four
                for (uint32_t p : q) sum += (p >> shift) & 0xFF;
                result |= (sum >> 2) << shift;
            }
            out[x] = result;
        }
    }
    FillGutter(*level);
    level->scaleX = from.scaleX * half.cellWidth / fromPlace.cellWidth;
    level->scaleY = from.scaleY * half.cellHeight / fromPlace.cellHeight;
    SetOrigin(*level, k, half);
    *place = half;
    return level;
}

// The same level flipped left to right (its gutter is symmetric, so it stays put).
std::shared_ptr<const CellLevel> Mirrored(const CellLevel& from) {
    std::shared_ptr<CellLevel> level;
    try {
        level = std::make_shared<CellLevel>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    level->width = from.width;
    level->height = from.height;
    level->originX = from.originX;
    level->originY = from.originY;
    level->scaleX = from.scaleX;
    level->scaleY = from.scaleY;
    level->gutter = from.gutter;
    level->pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(from.width) * from.height]);
    if (!level->pixels) return nullptr;
    for (int y = 0; y < from.height; ++y) {
        const uint32_t* in = from.pixels.get() + static_cast<size_t>(y) * from.width;
        std::reverse_copy(in, in + from.width, level->pixels.get() + static_cast<size_t>(y) * from.width);
    }
    return level;
}

// The most recently used cell (at the front) always stays: it is about to be drawn.
void Evict(Cache& c) {
    c.stats.peakBytes = std::max(c.stats.peakBytes, c.bytes);
    while (c.bytes > c.budget && c.recent.size() > 1) {
        const auto found = c.cells.find(c.recent.back());
        c.bytes -= found->second.bytes;
        c.cells.erase(found);
        c.recent.pop_back();
    }
}

CellEntry* Find(Cache& c, const CellKey& key) {
    const auto found = c.cells.find(key);
    return found == c.cells.end() ? nullptr : &found->second;
}

void Touch(Cache& c, CellEntry& entry) { c.recent.splice(c.recent.begin(), c.recent, entry.recent); }

// The following build outside the lock (held on entry and on return) and
// store what they built unless the cell went meanwhile; false when the cell
// is not there (out of memory, or dropped).

bool EnsureFullSize(Cache& c, std::unique_lock<std::mutex>& held, const ImagePixels& image, const CellKey& key) {
    if (Find(c, key)) return true;
    held.unlock();
    LevelPlace place;
    std::shared_ptr<const CellLevel> full = FullSize(image, key, &place);
    held.lock();
    if (Find(c, key)) return true;  // prepared meanwhile on another thread
    if (!full) return false;
    CellEntry entry;
    entry.levels.reserve(kMaxLevels);
    entry.places.reserve(kMaxLevels);
    entry.mirrored.reserve(kMaxLevels);
    entry.bytes = LevelBytes(*full);
    entry.levels.push_back(std::move(full));
    entry.places.push_back(place);
    const auto added = c.cells.emplace(key, std::move(entry)).first;
    try {
        c.recent.push_front(key);
    } catch (const std::bad_alloc&) {
        c.cells.erase(added);
        return false;
    }
    added->second.recent = c.recent.begin();
    c.bytes += added->second.bytes;
    Evict(c);
    return Find(c, key) != nullptr;
}

// Halves the smallest level until `want` exists or the cell is a pixel wide.
bool EnsureLevel(Cache& c, std::unique_lock<std::mutex>& held, const CellKey& key, int want) {
    for (;;) {
        CellEntry* entry = Find(c, key);
        if (!entry) return false;
        const size_t have = entry->levels.size();
        const LevelPlace smallest = entry->places.back();
        if (static_cast<int>(have) > want || smallest.cellWidth <= 1 || smallest.cellHeight <= 1) return true;
        const std::shared_ptr<const CellLevel> from = entry->levels.back();
        held.unlock();
        LevelPlace place;
        std::shared_ptr<const CellLevel> next = Halved(*from, smallest, key, &place);
        held.lock();
        entry = Find(c, key);
        if (!entry) return false;
        if (!next) return true;  // out of memory: the bigger level still draws
        if (entry->levels.size() != have) continue;  // another thread added it
        entry->bytes += LevelBytes(*next);
        c.bytes += LevelBytes(*next);
        entry->levels.push_back(std::move(next));
        entry->places.push_back(place);
        ++c.stats.prepared;
        Evict(c);
    }
}

bool EnsureMirrored(Cache& c, std::unique_lock<std::mutex>& held, const CellKey& key, int level) {
    CellEntry* entry = Find(c, key);
    if (!entry) return false;
    level = std::min(level, static_cast<int>(entry->levels.size()) - 1);
    if (entry->mirrored.size() > static_cast<size_t>(level) && entry->mirrored[level]) return true;
    const std::shared_ptr<const CellLevel> from = entry->levels[level];
    held.unlock();
    std::shared_ptr<const CellLevel> flipped = Mirrored(*from);
    held.lock();
    entry = Find(c, key);
    if (!entry) return false;
    if (!flipped) return true;
    entry->mirrored.resize(entry->levels.size());
    if (entry->mirrored[level]) return true;
    entry->bytes += LevelBytes(*flipped);
    c.bytes += LevelBytes(*flipped);
    entry->mirrored[level] = std::move(flipped);
    ++c.stats.prepared;
    Evict(c);
    return true;
}

void Fulfil(Cache& c, std::unique_lock<std::mutex>& held, const ImagePixels& image, const Wish& wish) {
    if (!EnsureFullSize(c, held, image, wish.cell)) return;
    if (!EnsureLevel(c, held, wish.cell, wish.level)) return;
    if (wish.mirrored) EnsureMirrored(c, held, wish.cell, wish.level);
}

// The level a cell drawn at `scale` is drawn from: halved while the scale is
// below the limit, down to a cell a pixel wide.
int WantedLevel(const CellKey& key, double scale, bool allowSmaller) {
    int want = 0, w = key.width, h = key.height;
    for (double s = scale; allowSmaller && s < kShrinkLimit && want + 1 < kMaxLevels && w > 1 && h > 1; s *= 2) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        ++want;
    }
    return want;
}

// Runs on a preparation thread.
void PrepareWish(const Wish& wish) {
    Cache& c = TheCache();
    std::unique_lock<std::mutex> held(c.lock);
    const auto found = c.waiting.find(wish);
    if (found == c.waiting.end()) return;  // its image was disposed
    const ImagePixels* image = found->second.image;
    c.waiting.erase(found);
    const uint64_t id = wish.cell.image;
    ++c.reading[id];
    try {
        Fulfil(c, held, *image, wish);
    } catch (const std::bad_alloc&) {
        // Whatever was stored stays; the draw keeps the level it has.
    }
    if (--c.reading[id] == 0) {
        c.reading.erase(id);
        c.readingDone.notify_all();
    }
}

// Under the lock. Ahead-of-use wishes wait behind asked ones and are dropped
// when too many wait; one asked for while waiting for later is queued again in
// front (whichever runs first fulfils it, the other finds nothing to do).
void Ask(Cache& c, const ImagePixels& image, const Wish& wish, bool urgent) {
    const auto found = c.waiting.find(wish);
    if (found != c.waiting.end() && (found->second.urgent || !urgent)) return;
    if (found == c.waiting.end() && !urgent && c.waiting.size() >= kMaxWaiting) return;
    c.waiting[wish] = {&image, urgent};
    bool queued = false, noThread = false;
    try {
        queued = QueuePreparation([wish] { PrepareWish(wish); }, urgent);
        noThread = !queued;
    } catch (const std::bad_alloc&) {
    }
    if (!queued) c.waiting.erase(wish);
    if (noThread) c.inlineOnly = true;  // from now on prepared when asked for, on the asking thread
}

// The cells after `key` in reading order on the grid of cells its size that it sits on.
void AskAhead(Cache& c, const ImagePixels& image, const CellKey& key, int level, bool mirrored) {
    const int left = key.x % key.width, top = key.y % key.height;
    const int columns = (image.width - left) / key.width, rows = (image.height - top) / key.height;
    if (columns <= 0 || rows <= 0) return;
    const int index = (key.y - top) / key.height * columns + (key.x - left) / key.width;
    for (int next = index + 1; next <= index + kCellsAhead && next < columns * rows; ++next) {
        const CellKey cell{key.image, left + next % columns * key.width, top + next / columns * key.height,
                           key.width, key.height};
        const CellEntry* entry = Find(c, cell);
        if (entry && static_cast<int>(entry->levels.size()) > level &&
            (!mirrored || (entry->mirrored.size() > static_cast<size_t>(level) && entry->mirrored[level])))
            continue;
        Ask(c, image, {cell, level, mirrored}, false);
    }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// KZ_CELL_STATS=<file>: how the preparation kept up, written when the program ends.
void WriteStatsAtExit() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (std::getenv("KZ_CELL_STATS")) std::atexit([] {
            const CellPreparationStats s = CellStats();
            if (FILE* f = std::fopen(std::getenv("KZ_CELL_STATS"), "w")) {
                std::fprintf(f,
                             "first_sight %llu max_ms %.3f total_ms %.3f substitutes %llu prepared %llu "
                             "cache_mib %.1f peak_mib %.1f\n",
                             static_cast<unsigned long long>(s.firstSight), s.firstSightMaxMs, s.firstSightTotalMs,
                             static_cast<unsigned long long>(s.substitutes),
                             static_cast<unsigned long long>(s.prepared), CellCacheBytes() / 1048576.0,
                             s.peakBytes / 1048576.0);
                std::fclose(f);
            }
        });
    });
}
}  // namespace

CellChoice CellLevelFor(const ImagePixels& image, int x, int y, int width, int height, double scale,
                        bool allowSmaller, bool mirrored) try {
    WriteStatsAtExit();
    const CellKey key{image.id, x, y, width, height};
    const Wish wish{key, WantedLevel(key, scale, allowSmaller), mirrored};
    Cache& c = TheCache();
    std::unique_lock<std::mutex> held(c.lock);
    if (c.inlineOnly) {
        Fulfil(c, held, image, wish);
    } else if (!Find(c, key)) {
        const auto start = std::chrono::steady_clock::now();
        if (!EnsureFullSize(c, held, image, key)) return {};
        const double ms = MillisecondsSince(start);
        ++c.stats.firstSight;
        c.stats.firstSightMaxMs = std::max(c.stats.firstSightMaxMs, ms);
        c.stats.firstSightTotalMs += ms;
    }
    CellEntry* entry = Find(c, key);
    if (!entry) return {};
    Touch(c, *entry);
    const int last = static_cast<int>(entry->levels.size()) - 1;
    const int have = std::min(wish.level, last);
    CellChoice choice{entry->levels[have], false};
    if (mirrored && entry->mirrored.size() > static_cast<size_t>(have) && entry->mirrored[have])
        choice = {entry->mirrored[have], true};
    // A level as small as the cell goes counts as the one wished for.
    const bool levelReady = have == wish.level || entry->places[last].cellWidth <= 1 || entry->places[last].cellHeight <= 1;
    if (!levelReady || mirrored != choice.mirrored) {
        ++c.stats.substitutes;
        Ask(c, image, wish, true);
    }
    if (!entry->drawn) {
        entry->drawn = true;
        if (!c.inlineOnly) AskAhead(c, image, key, wish.level, mirrored);
    }
    return choice;
} catch (const std::bad_alloc&) {
    return {};  // the cache is as it was, or holds a level more
}

void SetCellPreparationInline(bool inlineOnly) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    c.inlineOnly = inlineOnly;
}

void WaitForCellPreparation() { WaitForPreparationIdle(); }

CellPreparationStats CellStats() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    return c.stats;
}

void ForgetImageCells(uint64_t imageId) {
    Cache& c = TheCache();
    std::unique_lock<std::mutex> held(c.lock);
    for (auto it = c.waiting.begin(); it != c.waiting.end();)
        it = it->first.cell.image == imageId ? c.waiting.erase(it) : std::next(it);
    c.readingDone.wait(held, [&] { return c.reading.count(imageId) == 0; });
    auto it = c.cells.lower_bound({imageId, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    while (it != c.cells.end() && it->first.image == imageId) {
        c.bytes -= it->second.bytes;
        c.recent.erase(it->second.recent);
        it = c.cells.erase(it);
    }
}

void SetCellCacheBudget(size_t bytes) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    c.budget = bytes;
    Evict(c);
}

size_t CellCacheBytes() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    return c.bytes;
}
