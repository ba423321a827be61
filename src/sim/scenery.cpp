#include "sim/scenery.h"

#include <algorithm>

namespace {

constexpr float kFlashWaitBase = 13.0f;     // next flash 13 to 29 s later
constexpr float kFlashWaitSpread = 16.0f;
constexpr float kFlashMinX = 65.0f;
constexpr float kFlashSpanX = 162.0f;
constexpr float kFlashShapes = 20.0f;
constexpr float kFlyerWaitBase = 12.0f;     // next crossing after 12 to 25 s
constexpr float kFlyerWaitSpread = 13.0f;
constexpr float kDropTimeBase = 1.7f;       // release 1.7 to 6.8 s into the crossing
constexpr float kDropTimeSpread = 5.1f;
constexpr float kCheerWaitBase = 6.0f;      // next visit after 6 to 14 s
constexpr float kCheerWaitSpread = 8.0f;
constexpr float kSplashMaxAge = 1.0f;

}  // namespace

void StepScenery(DuelState& g, float dt) {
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
