#include "platform/draw/gdiplus_cells.h"

#include <algorithm>
#include <climits>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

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

struct CellEntry {
    std::vector<std::shared_ptr<const CellLevel>> levels;
    std::vector<LevelPlace> places;                          // one per level
    std::vector<std::shared_ptr<const CellLevel>> mirrored;  // as levels, flipped; null until asked for
    size_t bytes = 0;
    std::list<CellKey>::iterator recent;
};

struct Cache {
    std::mutex lock;
    std::map<CellKey, CellEntry> cells;
    std::list<CellKey> recent;  // most recently used first
    size_t bytes = 0;
    size_t budget = kDefaultBudget;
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
    while (c.bytes > c.budget && c.recent.size() > 1) {
        const auto found = c.cells.find(c.recent.back());
        c.bytes -= found->second.bytes;
        c.cells.erase(found);
        c.recent.pop_back();
    }
}
}  // namespace

std::shared_ptr<const CellLevel> CellLevelFor(const ImagePixels& image, int x, int y, int width, int height,
                                              double scale, bool allowSmaller, bool mirrored) try {
    const CellKey key{image.id, x, y, width, height};
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    auto found = c.cells.find(key);
    if (found == c.cells.end()) {
        LevelPlace place;
        std::shared_ptr<const CellLevel> full = FullSize(image, key, &place);
        if (!full) return nullptr;
        CellEntry entry;
        // Room for every level up front: adding one later cannot fail half-way.
        entry.levels.reserve(kMaxLevels);
        entry.places.reserve(kMaxLevels);
        entry.mirrored.reserve(kMaxLevels);
        entry.bytes = LevelBytes(*full);
        entry.levels.push_back(std::move(full));
        entry.places.push_back(place);
        found = c.cells.emplace(key, std::move(entry)).first;
        try {
            c.recent.push_front(key);
        } catch (const std::bad_alloc&) {
            c.cells.erase(found);
            return nullptr;
        }
        found->second.recent = c.recent.begin();
        c.bytes += found->second.bytes;
    } else {
        c.recent.splice(c.recent.begin(), c.recent, found->second.recent);
    }
    CellEntry& entry = found->second;
    size_t want = 0;
    for (double s = scale; allowSmaller && s < kShrinkLimit && want + 1 < kMaxLevels; s *= 2) {
        if (want + 1 == entry.levels.size()) {
            const LevelPlace& smallest = entry.places.back();
            if (smallest.cellWidth <= 1 || smallest.cellHeight <= 1) break;
            LevelPlace place;
            std::shared_ptr<const CellLevel> next = Halved(*entry.levels.back(), smallest, key, &place);
            if (!next) break;  // out of memory: the bigger level still draws
            entry.bytes += LevelBytes(*next);
            c.bytes += LevelBytes(*next);
            entry.levels.push_back(std::move(next));
            entry.places.push_back(place);
        }
        ++want;
    }
    std::shared_ptr<const CellLevel> level = entry.levels[want];
    if (mirrored) {
        entry.mirrored.resize(entry.levels.size());
        if (!entry.mirrored[want]) {
            entry.mirrored[want] = Mirrored(*level);
            if (!entry.mirrored[want]) return nullptr;
            entry.bytes += LevelBytes(*level);
            c.bytes += LevelBytes(*level);
        }
        level = entry.mirrored[want];
    }
    Evict(c);
    return level;
} catch (const std::bad_alloc&) {
    return nullptr;  // the cache is as it was, or holds a level more
}

void ForgetImageCells(uint64_t imageId) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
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
