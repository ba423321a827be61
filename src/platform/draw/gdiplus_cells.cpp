#include "platform/draw/gdiplus_cells.h"

#include <algorithm>
#include <climits>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

namespace {
// Two pixels of gutter: one is all bilinear sampling needs, the second absorbs
// rounding where a pixel centre falls exactly on the cell's edge.
constexpr int kGutter = 2;
constexpr double kShrinkLimit = 0.75;  // below this, take the next smaller level
constexpr int kMaxLevels = 8;
// Enough for every cell of several busy frames at 4K; a cell that falls out is
// rebuilt in well under a millisecond.
constexpr size_t kDefaultBudget = size_t{160} << 20;

struct CellKey {
    uint64_t image;
    int x, y, width, height;
    bool operator<(const CellKey& o) const {
        return std::tie(image, x, y, width, height) < std::tie(o.image, o.x, o.y, o.width, o.height);
    }
};

struct CellEntry {
    std::vector<std::shared_ptr<const CellLevel>> levels;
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
    auto level = std::make_shared<CellLevel>();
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

std::shared_ptr<const CellLevel> FullSize(const ImagePixels& image, const CellKey& k) {
    std::shared_ptr<CellLevel> level = NewLevel(k.width, k.height);
    if (!level) return nullptr;
    for (int y = 0; y < k.height; ++y)
        std::copy_n(image.pixels.get() + static_cast<size_t>(k.y + y) * image.width + k.x, k.width,
                    level->pixels.get() + static_cast<size_t>(y + kGutter) * level->width + kGutter);
    FillGutter(*level);
    level->originX = k.x;
    level->originY = k.y;
    return level;
}

// Half the size of `from` (rounded up), each pixel the mean of the 2 by 2
// premultiplied pixels under it (fewer at an odd edge).
std::shared_ptr<const CellLevel> Halved(const CellLevel& from) {
    const int g = from.gutter, fw = from.width - 2 * g, fh = from.height - 2 * g;
    const int w = (fw + 1) / 2, h = (fh + 1) / 2;
    std::shared_ptr<CellLevel> level = NewLevel(w, h);
    if (!level) return nullptr;
    for (int y = 0; y < h; ++y) {
        const uint32_t* r0 = from.pixels.get() + static_cast<size_t>(g + 2 * y) * from.width + g;
        const uint32_t* r1 = 2 * y + 1 < fh ? r0 + from.width : r0;
        uint32_t* out = level->pixels.get() + static_cast<size_t>(y + kGutter) * level->width + kGutter;
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, fw - 1);
            const uint32_t q[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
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
    level->originX = from.originX;
    level->originY = from.originY;
    level->scaleX = from.scaleX * w / fw;
    level->scaleY = from.scaleY * h / fh;
    return level;
}

// The same level flipped left to right (its gutter is symmetric, so it stays put).
std::shared_ptr<const CellLevel> Mirrored(const CellLevel& from) {
    auto level = std::make_shared<CellLevel>();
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
                                              double scale, bool allowSmaller, bool mirrored) {
    const CellKey key{image.id, x, y, width, height};
    Cache& c = TheCache();
    std::lock_guard<std::mutex> held(c.lock);
    auto found = c.cells.find(key);
    if (found == c.cells.end()) {
        std::shared_ptr<const CellLevel> full = FullSize(image, key);
        if (!full) return nullptr;
        CellEntry entry;
        entry.bytes = LevelBytes(*full);
        entry.levels.push_back(std::move(full));
        c.recent.push_front(key);
        entry.recent = c.recent.begin();
        c.bytes += entry.bytes;
        found = c.cells.emplace(key, std::move(entry)).first;
    } else {
        c.recent.splice(c.recent.begin(), c.recent, found->second.recent);
    }
    CellEntry& entry = found->second;
    size_t want = 0;
    for (double s = scale; allowSmaller && s < kShrinkLimit && want + 1 < kMaxLevels; s *= 2) {
        if (want + 1 == entry.levels.size()) {
            const CellLevel& smallest = *entry.levels.back();
            if (smallest.width - 2 * kGutter <= 1 || smallest.height - 2 * kGutter <= 1) break;
            std::shared_ptr<const CellLevel> next = Halved(smallest);
            if (!next) break;  // out of memory: the bigger level still draws
            entry.bytes += LevelBytes(*next);
            c.bytes += LevelBytes(*next);
            entry.levels.push_back(std::move(next));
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
