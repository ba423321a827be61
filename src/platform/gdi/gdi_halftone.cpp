#include "platform/gdi/gdi_halftone.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/draw/strip_workers.h"

namespace {
constexpr int kWeightBits = 14;  // the weights of one destination pixel sum to 1 << 14
constexpr int kWeightOne = 1 << kWeightBits;
// Between the passes channels keep 8 fractional bits: 255 << 8 fits 16 bits.
constexpr int kMidShift = kWeightBits - 8;
constexpr int kFinalShift = kWeightBits + 8;
constexpr uint32_t kOpaque = 0xFF000000u;
// A stretch runs in bands of rows on the strip workers; a few bands each, as
// memory rather than arithmetic soon limits it.
constexpr int kMaxBands = 8;
constexpr int kMinBandRows = 64;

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

// Runs rows [0, count) in bands on the strip workers.
void InBands(int count, const std::function<void(int, int)>& rows) {
    const int bands = std::max(1, std::min(kMaxBands, count / kMinBandRows));
    const int per = (count + bands - 1) / bands;
    RunOnWorkers(bands, [&](int band) { rows(band * per, std::min(count, (band + 1) * per)); });
}
}  // namespace

void HalftoneStretch(const ConstPixelBlock& from, const PixelBlock& to) {
    const AxisTaps across = Taps(from.width, to.width);
    const AxisTaps down = Taps(from.height, to.height);
    // Pass 1: each source row resampled to the destination width (3 channels, 8.8 fixed point).
    std::vector<uint16_t> mid(static_cast<size_t>(from.height) * to.width * 3);
    InBands(from.height, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const uint32_t* src = Row(from, y);
            uint16_t* out = mid.data() + static_cast<size_t>(y) * to.width * 3;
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
    });
    // Pass 2: the columns resampled to the destination height.
    InBands(to.height, [&](int firstRow, int endRow) {
        std::vector<uint32_t> sums(static_cast<size_t>(to.width) * 3);
        for (int y = firstRow; y < endRow; ++y) {
            std::fill(sums.begin(), sums.end(), 0u);
            const int32_t* w = down.weights.data() + down.offset[y];
            for (int k = 0; k < down.count[y]; ++k) {
                const uint16_t* in = mid.data() + static_cast<size_t>(down.first[y] + k) * to.width * 3;
                const uint32_t weight = static_cast<uint32_t>(w[k]);
                for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * in[i];
            }
            uint32_t* out = Row(to, y);
            constexpr uint32_t half = 1u << (kFinalShift - 1);
            for (int x = 0; x < to.width; ++x) {
                const uint32_t r = (sums[3 * x] + half) >> kFinalShift;
                const uint32_t g = (sums[3 * x + 1] + half) >> kFinalShift;
                const uint32_t b = (sums[3 * x + 2] + half) >> kFinalShift;
                out[x] = kOpaque | (r << 16) | (g << 8) | b;
            }
        }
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
