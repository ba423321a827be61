/*
 * Runs the background cycles, each on one timer that climbs from a negative random wait through
 * zero to the end of its showing and then drops to a new wait. The cheering woman has a step of
 * her own, and ApplyHit may raise her timer to cut the wait short.
 */
#include "sim/scenery.h"

#include <algorithm>

namespace {

constexpr float kFlashMinX = 65.0f;
constexpr float kFlashSpanX = 162.0f;
constexpr float kFlashShapes = 20.0f;
constexpr float kDropTimeBase = 1.7f;       // release 1.7 to 6.8 s into the crossing
constexpr float kDropTimeSpread = 5.1f;
constexpr float kSplashMaxAge = 1.0f;

}  // namespace

void StepScenery(DuelState& g, float dt) {
    // Held at 1 so that an old splash stays within the age range that CheckInvariants accepts.
    for (HitSplash& splash : g.hitSplash) splash.age = std::min(splash.age + dt, kSplashMaxAge);

    g.flashTimer += dt;
    if (g.flashTimer > kFlashSeconds) {
        g.flashTimer = -(kFlashWaitBase + kFlashWaitSpread * AmbientUniform(g));
        g.flashX = kFlashMinX + kFlashSpanX * AmbientUniform(g);
        g.flashShape = static_cast<int32_t>(kFlashShapes * AmbientUniform(g));
    }

    g.flyerTimer += dt;
    if (g.flyerTimer >= kFlyerCrossingSeconds) {
        g.flyerHeadingRight = !g.flyerHeadingRight;
        g.flyerTimer = -(kFlyerWaitBase + kFlyerWaitSpread * AmbientUniform(g));
        // Drawn anew for each crossing and counted from its start, when the timer passes 0.
        g.dropTime = kDropTimeBase + kDropTimeSpread * AmbientUniform(g);
    }
}

void StepCheeringWoman(DuelState& g, float dt) {
    g.cheerTimer += dt;
    if (g.cheerTimer >= kCheerVisitSeconds) {
        g.cheerOnRight = !g.cheerOnRight;
        g.cheerTimer = -(kCheerWaitBase + kCheerWaitSpread * AmbientUniform(g));
    }
}
