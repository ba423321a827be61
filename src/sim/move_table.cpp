#include "sim/move_table.h"

#include <algorithm>
#include <iterator>

namespace {

enum AttackRow : int { HeadRow, BodyRow, LegRow, SpinRow, AttackRowCount };

constexpr MoveSpec kMoveTable[] = {
    // duration  swing  first  last  minReach  maxReach
    {0.7f, 9, 13, 14, 0.0f, 88.0f},     // HeadStrike
    {0.6f, 8, 13, 15, 0.0f, 104.0f},    // BodyStrike
    {0.58f, 10, 14, 16, 0.0f, 104.0f},  // LegStrike
    {0.785f, 9, 18, 19, 85.0f, 102.0f}, // SpinStrike
};
static_assert(std::size(kMoveTable) == AttackRowCount, "one move-table row per attack");

// Guards the frame division of states that have no duration.
constexpr float kMinFrameDuration = 0.01f;
constexpr float kMsPerSecond = 1000.0f;

}  // namespace

const int32_t SpinThresholds[kActionFrames] = {47,  91,  133, 173, 210, 245, 276, 305, 332, 357, 381, 404,
                                               427, 449, 471, 493, 515, 537, 567, 599, 635, 677, 728, 785};

MoveSpec MoveSpecFor(int32_t state) {
    switch (state) {
        case HeadStrike: return kMoveTable[HeadRow];
        case BodyStrike: return kMoveTable[BodyRow];
        case LegStrike: return kMoveTable[LegRow];
        default: return kMoveTable[SpinRow];
    }
}

int32_t ActionFrame(const Fighter& f) {
    constexpr int32_t kLastFrame = kActionFrames - 1;
    if (f.state == SpinStrike) {
        // Whole milliseconds (truncated), then the count of thresholds already
        // passed. Clamping the float first keeps the conversion defined; it
        // changes no frame because every threshold lies far inside the range.
        const float scaled = f.stateTime * kMsPerSecond;
        const float ms = scaled > 0.0f ? std::min(scaled, 1.0e6f) : 0.0f;
        const int32_t t = static_cast<int32_t>(ms);
        const auto passed = std::upper_bound(std::begin(SpinThresholds), std::end(SpinThresholds), t) -
                            std::begin(SpinThresholds);
        return std::min(static_cast<int32_t>(passed), kLastFrame);
    }
    const float frame = f.stateTime * static_cast<float>(kActionFrames) / std::max(f.stateDuration, kMinFrameDuration);
    if (!(frame > 0.0f)) return 0;  // also a NaN from a broken record
    // Clamping before truncating gives the same frame as truncating first.
    return static_cast<int32_t>(std::clamp(frame, 0.0f, static_cast<float>(kLastFrame)));
}
