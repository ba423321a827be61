// The raven of the beheading scene: it glides in from the far side of the
// arena, lands beside the severed head, leans in twice, pecks out an eye at
// 3.12 s, and climbs away with it, flapping, off the other side.
#include <algorithm>
#include <cmath>

#include "render/closing.h"
#include "shared/canvas.h"
#include "shared/to_int.h"

const PointF RavenAnchorTable[kRavenCellCount] = {
    {28, 155}, {24, 147}, {34, 82}, {28, 74}, {46, 157}, {14, 134},
    {29, 85},  {12, 130}, {64, 213}, {41, 63}, {30, 110}, {29, 140},
};

namespace {

constexpr float kArenaPerRavenPixel = 0.255f;
// Both ends of its flight lie off screen.
constexpr float kRightOffX = 1015.0f;
constexpr float kLeftOffX = -55.0f;
constexpr float kEntryY = 140.0f;
constexpr float kExitY = 125.0f;
constexpr float kGlideArc = 41.0f;  // the glide rises this far above the straight line
constexpr float kClimbArc = 43.0f;
constexpr float kFlapsPerSecond = 11.0f;
constexpr int kFlapCells = 4;

// Timeline, seconds into the scene.
constexpr float kGlideStart = 1.54f;  // stops flapping and glides
constexpr float kLanding = 1.85f;
constexpr float kStanding = 2.22f;
constexpr float kLeaning = 2.8f;
constexpr float kPecking = 3.04f;
constexpr float kEyeTaken = 3.12f;
constexpr float kLeaningBack = 3.25f;
constexpr float kHolding = 3.38f;
constexpr float kTakeOff = 3.64f;
constexpr float kClimbDuration = 2.11f;

enum RavenCell : int {
    GlidingIn = 4,
    Landing = 5,
    Standing = 6,
    Leaning = 7,
    Pecking = 8,
    HoldingEye = 9,
    TakingOff = 10,
    LiftingOff = 11,
};

// Beak offsets from the eye (raven pixels) of the poses on the ground.
struct BeakOffset {
    float x, y;
};
constexpr BeakOffset kLandedBeak = {36, 101};
constexpr BeakOffset kStandingBeak = {28, 140};
constexpr BeakOffset kLeaningBeak = {62, 82};
constexpr BeakOffset kHoldingBeak = {27, 168};


RavenPose OnGround(int cell, float eyeX, float eyeY, float side, BeakOffset beak, bool carriesEye) {
    return {cell, eyeX - beak.x * kArenaPerRavenPixel * side, eyeY - beak.y * kArenaPerRavenPixel, carriesEye};
}

}  // namespace

RavenPose ComputeRavenPose(float t, float eyeX, float eyeY, float side) {
    t = std::max(t, 0.0f);
    const float startX = side > 0 ? kRightOffX : kLeftOffX;
    const float endX = side > 0 ? kLeftOffX : kRightOffX;

    if (t < kLanding) {
        // The approach slows down as it ends.
        const float m = Clamp01(t / kLanding);
        const float o = 1.0f - (1.0f - m) * (1.0f - m);
        const int cell = t < kGlideStart ? ToIntClamped(t * kFlapsPerSecond) % kFlapCells : GlidingIn;
        const float x = startX + (eyeX - kLandedBeak.x * kArenaPerRavenPixel * side - startX) * o;
        const float y = kEntryY + (eyeY - kLandedBeak.y * kArenaPerRavenPixel - kEntryY) * o -
                        std::sin(m * kPi) * kGlideArc;
        return {cell, x, y, false};
    }
    if (t < kStanding) return OnGround(Landing, eyeX, eyeY, side, kLandedBeak, false);
    if (t < kLeaning) return OnGround(Standing, eyeX, eyeY, side, kStandingBeak, false);
    if (t < kPecking) return OnGround(Leaning, eyeX, eyeY, side, kLeaningBeak, false);
    if (t < kLeaningBack) return {Pecking, eyeX, eyeY, t >= kEyeTaken};
    if (t < kHolding) return OnGround(Leaning, eyeX, eyeY, side, kLeaningBeak, true);

    const RavenPose holding = OnGround(HoldingEye, eyeX, eyeY, side, kHoldingBeak, true);
    if (t < kTakeOff) return holding;

    // Climbing away on an arc toward y 125, speeding up.
    const float bx = holding.x, by = holding.y;
    const float r = Clamp01((t - kTakeOff) / kClimbDuration);
    int cell;
    if (r < 0.12f) {
        cell = TakingOff;
    } else if (r < 0.22f) {
        cell = LiftingOff;
    } else {
        cell = ToIntClamped((t - kTakeOff) * kFlapsPerSecond) % kFlapCells;
    }
    return {cell, bx + (endX - bx) * r * r * (2.0f - r), by + (kExitY - by) * r - std::sin(r * kPi) * kClimbArc,
            true};
}
