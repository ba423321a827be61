// Keyframed poses: a smooth cubic (Hermite) through the keys, field by field.
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "rig/rig.h"

namespace rig {

// A pose is a flat run of floats; blending works on that run.
constexpr size_t kPoseFloats = sizeof(Pose) / sizeof(float);
static_assert(sizeof(Pose) == kPoseFloats * sizeof(float), "Pose holds floats only");
static_assert(std::is_trivially_copyable<Pose>::value, "Pose is copied as floats");
using PoseFloats = std::array<float, kPoseFloats>;

static PoseFloats ToFloats(const Pose& pose) {
    PoseFloats f;
    std::memcpy(f.data(), &pose, sizeof(Pose));
    return f;
}
static Pose FromFloats(const PoseFloats& f) {
    Pose pose;
    std::memcpy(static_cast<void*>(&pose), f.data(), sizeof(Pose));
    return pose;
}

Pose MixPoses(const Pose& a, const Pose& b, float t) {
    const PoseFloats fa = ToFloats(a), fb = ToFloats(b);
    PoseFloats out;
    for (size_t i = 0; i < kPoseFloats; ++i) out[i] = Lerp(fa[i], fb[i], t);
    return FromFloats(out);
}

Pose SamplePoses(const std::vector<PoseKey>& keys, float time, float loopLength) {
    if (keys.empty()) return Pose{};
    if (keys.size() == 1) return keys[0].pose;
    const bool loop = loopLength > 0;
    const int n = static_cast<int>(keys.size());
    if (loop) {
        time = std::fmod(time - keys[0].time, loopLength);
        if (time < 0) time += loopLength;
        time += keys[0].time;
    } else {
        if (time <= keys.front().time) return keys.front().pose;
        if (time >= keys.back().time) return keys.back().pose;
    }
    // Key i and its time on an unrolled timeline (loops continue past the end).
    auto keyTime = [&](int i) {
        const int wraps = static_cast<int>(std::floor(static_cast<float>(i) / n));
        const int k = i - wraps * n;
        return keys[k].time + wraps * loopLength;
    };
    auto keyAt = [&](int i) -> const PoseKey& { return keys[((i % n) + n) % n]; };

    int seg = 0;
    while (seg + 1 < (loop ? n + 1 : n) && keyTime(seg + 1) <= time) ++seg;
    const float t1 = keyTime(seg), t2 = keyTime(seg + 1);
    const float h = t2 - t1;
    const float u = h > 0 ? (time - t1) / h : 0;

    const PoseFloats p1 = ToFloats(keyAt(seg).pose), p2 = ToFloats(keyAt(seg + 1).pose);
    // Tangents (per unit time): finite differences of the neighbours, zero at
    // Stop keys and at the open ends of a track.
    auto tangent = [&](int i, PoseFloats& m) {
        const bool atEnd = !loop && (i <= 0 || i >= n - 1);
        if (atEnd || keyAt(i).motion == KeyMotion::Stop) {
            m.fill(0);
            return;
        }
        const PoseFloats a = ToFloats(keyAt(i - 1).pose), b = ToFloats(keyAt(i + 1).pose);
        const float span = keyTime(i + 1) - keyTime(i - 1);
        for (size_t k = 0; k < kPoseFloats; ++k) m[k] = span > 0 ? (b[k] - a[k]) / span : 0;
    };
    PoseFloats m1, m2;
    tangent(seg, m1);
    tangent(seg + 1, m2);

    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    PoseFloats out;
    for (size_t k = 0; k < kPoseFloats; ++k) out[k] = h00 * p1[k] + h10 * h * m1[k] + h01 * p2[k] + h11 * h * m2[k];
    return FromFloats(out);
}

}  // namespace rig
