#include "platform/gdi/gdi_halftone.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/strip_workers.h"

namespace {
constexpr int kWeightBits = 14;  // the weights of one destination pixel sum to 1 << 14
constexpr int kWeightOne = 1 << kWeightBits;
// Between the passes channels keep 8 fractional bits: 255 << 8 fits 16 bits.
constexpr int kMidShift = kWeightBits - 8;
constexpr int kFinalShift = kWeightBits + 8;
constexpr uint32_t kOpaque = 0xFF000000u;
// A stretch runs in bands of destination rows on the strip workers; a few
// bands each, as memory rather than arithmetic soon limits it.
constexpr int kMaxBands = 8;
constexpr int kMinBandRows = 64;
// Destination rows resampled together: their source rows are kept between the
// passes (a small buffer per band; rows shared by two chunks are resampled twice).
constexpr int kChunkRows = 32;

// For each destination index along one axis: which source pixels, how much each.
struct AxisTaps {
    std::vector<int> first, count, offset;
    std::vector<int32_t> weights;
};

void AddTap(AxisTaps& t, int firstSource, const std::vector<double>& w) {
    t.first.push_back(firstSource);
    t.count.push_back(static_cast<int>(w.size()));
    t.offset.push_back(static_cast<int>(t.weights.size()));
    double total = 0;
    for (double v : w) total += v;
    int sum = 0, largest = 0;
    const size_t start = t.weights.size();
    for (size_t i = 0; i < w.size(); ++i) {
        const int q = static_cast<int>(std::lround(w[i] / total * kWeightOne));
        t.weights.push_back(q);
        sum += q;
        if (q > t.weights[start + static_cast<size_t>(largest)]) largest = static_cast<int>(i);
    }
    t.weights[start + static_cast<size_t>(largest)] += kWeightOne - sum;  // exact unity: flat areas stay flat
}

AxisTaps Taps(int source, int target) {
    assert(source > 0 && target > 0 && "stretch sizes are positive");
    AxisTaps t;
    const double ratio = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        if (target < source) {  // shrinking: the area under the destination pixel
            const double from = i * ratio, to = (i + 1) * ratio;
            const int a = static_cast<int>(std::floor(from));
            const int b = std::min(source, static_cast<int>(std::ceil(to)));
            std::vector<double> w;
            for (int j = a; j < b; ++j) w.push_back(std::min(to, j + 1.0) - std::max(from, static_cast<double>(j)));
            AddTap(t, a, w);
        } else {  // growing: bilinear between the two nearest pixel centres
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, source - 1.0);
            const int a = static_cast<int>(std::floor(centre));
            const double f = centre - a;
            if (a + 1 < source && f > 0)
                AddTap(t, a, {1 - f, f});
            else
                AddTap(t, a, {1});
        }
    }
    return t;
}

const uint32_t* Row(const ConstPixelBlock& b, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(b.pixels) +
                                             static_cast<size_t>(y) * b.stride);
}
uint32_t* Row(const PixelBlock& b, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(b.pixels) + static_cast<size_t>(y) * b.stride);
}

// The source rows [*first, *end) that destination rows [y0, y1) read.
void SourceRows(const AxisTaps& down, int y0, int y1, int* first, int* end) {
    *first = down.first[y0];  // taps move monotonically down the source
    *end = *first;
    for (int y = y0; y < y1; ++y) *end = std::max(*end, down.first[y] + down.count[y]);
}
}  // namespace

void HalftoneStretch(const ConstPixelBlock& from, const PixelBlock& to) {
    const AxisTaps across = Taps(from.width, to.width);
    const AxisTaps down = Taps(from.height, to.height);
    // Destination rows in bands on the strip workers; each band resamples the
    // source rows its rows read a chunk at a time, so no frame-sized buffer is
    // needed between the passes.
    const int bands = std::max(1, std::min(kMaxBands, to.height / kMinBandRows));
    const int perBand = (to.height + bands - 1) / bands;
    auto forEachChunk = [&](int band, const std::function<void(int, int)>& chunk) {
        const int end = std::min(to.height, (band + 1) * perBand);
        for (int y = band * perBand; y < end; y += kChunkRows) chunk(y, std::min(end, y + kChunkRows));
    };
    int mostRows = 0;
    for (int band = 0; band < bands; ++band)
        forEachChunk(band, [&](int y0, int y1) {
            int first = 0, end = 0;
            SourceRows(down, y0, y1, &first, &end);
            mostRows = std::max(mostRows, end - first);
        });
    // Every buffer is taken before any pixel is written: without the memory
    // the stretch fails and the destination keeps what it had.
    const size_t midRow = static_cast<size_t>(to.width) * 3;
    std::vector<std::unique_ptr<uint16_t[]>> mids;
    std::vector<std::unique_ptr<uint32_t[]>> sums;
    for (int band = 0; band < bands; ++band) {
        mids.emplace_back(new uint16_t[static_cast<size_t>(mostRows) * midRow]);
        sums.emplace_back(new uint32_t[midRow]);
    }
    RunOnWorkers(bands, [&](int band) {
        uint16_t* mid = mids[static_cast<size_t>(band)].get();
        uint32_t* sum = sums[static_cast<size_t>(band)].get();
        forEachChunk(band, [&](int y0, int y1) {
            int sourceFirst = 0, sourceEnd = 0;
            SourceRows(down, y0, y1, &sourceFirst, &sourceEnd);
            // Pass 1: the source rows resampled to the destination width (3 channels, 8.8 fixed point).
            for (int sy = sourceFirst; sy < sourceEnd; ++sy) {
                const uint32_t* src = Row(from, sy);
                uint16_t* out = mid + static_cast<size_t>(sy - sourceFirst) * midRow;
                for (int x = 0; x < to.width; ++x) {
                    uint32_t r = 0, g = 0, b = 0;
                    const int32_t* w = across.weights.data() + across.offset[x];
                    const uint32_t* p = src + across.first[x];
                    for (int k = 0; k < across.count[x]; ++k) {
                        r += w[k] * ((p[k] >> 16) & 0xFF);
                        g += w[k] * ((p[k] >> 8) & 0xFF);
                        b += w[k] * (p[k] & 0xFF);
                    }
                    constexpr uint32_t half = 1u << (kMidShift - 1);
                    out[3 * x] = static_cast<uint16_t>((r + half) >> kMidShift);
                    out[3 * x + 1] = static_cast<uint16_t>((g + half) >> kMidShift);
                    out[3 * x + 2] = static_cast<uint16_t>((b + half) >> kMidShift);
                }
            }
            // Pass 2: the columns resampled to the destination height.
            for (int y = y0; y < y1; ++y) {
                std::fill(sum, sum + midRow, 0u);
                const int32_t* w = down.weights.data() + down.offset[y];
                for (int k = 0; k < down.count[y]; ++k) {
                    const uint16_t* in = mid + static_cast<size_t>(down.first[y] + k - sourceFirst) * midRow;
                    const uint32_t weight = static_cast<uint32_t>(w[k]);
                    for (size_t i = 0; i < midRow; ++i) sum[i] += weight * in[i];
                }
                uint32_t* out = Row(to, y);
                constexpr uint32_t half = 1u << (kFinalShift - 1);
                for (int x = 0; x < to.width; ++x) {
                    const uint32_t r = (sum[3 * x] + half) >> kFinalShift;
                    const uint32_t g = (sum[3 * x + 1] + half) >> kFinalShift;
                    const uint32_t b = (sum[3 * x + 2] + half) >> kFinalShift;
                    out[x] = kOpaque | (r << 16) | (g << 8) | b;
                }
            }
        });
    });
}

void NearestStretch(const ConstPixelBlock& from, const PixelBlock& to) {
    std::vector<int> column(static_cast<size_t>(to.width));
    for (int x = 0; x < to.width; ++x)
        column[x] = std::min(from.width - 1, static_cast<int>((x + 0.5) * from.width / to.width));
    for (int y = 0; y < to.height; ++y) {
        const uint32_t* src =
            Row(from, std::min(from.height - 1, static_cast<int>((y + 0.5) * from.height / to.height)));
        uint32_t* out = Row(to, y);
        for (int x = 0; x < to.width; ++x) out[x] = kOpaque | src[column[x]];
    }
}
