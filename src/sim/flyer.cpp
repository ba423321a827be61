// The flying creature's drop: released once per crossing, it falls, splatters
// the first fighter whose face it meets, or lands as a splat that trips walkers.
#include <cmath>
#include <cstdlib>

#include "sim/cues.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/move_table.h"
#include "sim/scenery.h"
#include "sim/step.h"

namespace {

constexpr float kDropReleasedTime = 9.5f;       // dropTime after the release: once per crossing
constexpr float kDropBelowCreature = 12.0f;
constexpr float kDropStartFallSpeed = 30.0f;
constexpr float kDropStartDrift = 37.0f;         // in the creature's direction
constexpr float kDropGravity = 420.0f;
constexpr float kDropReach = 24.0f;              // horizontal distance to a fighter's head
constexpr float kDropAboveHead = 9.0f;
constexpr float kDropBelowHead = 32.0f;
constexpr float kDropFloorY = 439.0f;
constexpr float kSplatTripZone = 17.0f;
constexpr float kSplatClearDistance = 21.0f;
constexpr float kHeadMarkStandingY = 256.0f;
constexpr float kHeadSink = 52.0f;

int ContactBit(int index) { return 1 << index; }

// The falling drop: strikes at most one fighter, player first, or lands.
void AdvanceFallingDrop(DuelState& g, float dt) {
    g.dropX += g.dropVelX * dt;
    g.dropVelY += kDropGravity * dt;
    g.dropY += g.dropVelY * dt;
    for (Fighter* f : {&g.player, &g.cpu}) {
        if (f->state == Tumble || std::fabs(f->x - g.dropX) > kDropReach) continue;
        const float head = HeadMarkY(*f);
        if (g.dropY < head - kDropAboveHead || g.dropY > head + kDropBelowHead) continue;
        if (f->state != Jump) EnterState(*f, Idle);  // a jump goes on, in slow motion
        f->splatTimer = kSplatteredSeconds;
        if (IsPlayer(g, *f)) {
            g.walkTargetX = f->x;
            ResetGestures(g);
        }
        g.dropPhase = kDropNone;
        return;
    }
    if (g.dropY >= kDropFloorY) {
        g.dropPhase = kDropSplat;
        g.dropY = kDropFloorY;
        g.splatLife = kSplatLifetime;
    }
}

// The splat on the floor trips a fighter that walks across it.
void AdvanceSplat(DuelState& g, float dt, float oldPlayerX, float oldCpuX) {
    g.splatLife -= dt;
    if (g.splatLife <= 0.0f) {
        g.dropPhase = kDropNone;
        return;
    }
    for (int index : {kPlayerIndex, kCpuIndex}) {
        Fighter& f = FighterAt(g, index);
        const float oldX = index == kPlayerIndex ? oldPlayerX : oldCpuX;
        if (std::fabs(f.x - g.dropX) > kSplatClearDistance) g.splatContact &= ~ContactBit(index);
        const bool crossed = std::fmin(oldX, f.x) - kSplatTripZone <= g.dropX &&
                             g.dropX <= std::fmax(oldX, f.x) + kSplatTripZone;
        if (f.state == Walk && f.x != oldX && !(g.splatContact & ContactBit(index)) && crossed) {
            g.splatContact |= ContactBit(index);
            EnterState(f, Tumble, kTumbleDuration);
            PlayDuelFighterCue(g, CuePlayerHurt, f);
            if (index == kPlayerIndex) {
                g.walkTargetX = f.x;
                ResetGestures(g);
            }
        }
    }
}

}  // namespace

float HeadMarkY(const Fighter& f) {
    float y = kHeadMarkStandingY - f.lift;
    if (f.state == Duck || f.state == Roll) {
        const float p = std::fmin(std::fmax(f.stateTime / f.stateDuration, 0.0f), 1.0f);
        y += kHeadSink * std::sin(kFlightPi * p);
    }
    return y;
}

void StepFlyer(DuelState& g, float dt, float oldPlayerX, float oldCpuX) {
    if (g.flyerTimer >= g.dropTime && g.dropTime <= kFlyerCrossingSeconds) {
        g.dropTime = kDropReleasedTime;
        const float r = g.flyerTimer / kFlyerCrossingSeconds;
        g.dropX = FlyerX(g.flyerHeadingRight ? r : 1.0f - r);
        g.dropY = FlyerY(r, g.flyerTimer) + kDropBelowCreature;
        g.dropVelY = kDropStartFallSpeed;
        g.dropVelX = g.flyerHeadingRight ? kDropStartDrift : -kDropStartDrift;
        g.dropPhase = kDropFalling;
        g.splatContact = 0;
    }
    if (g.dropPhase == kDropFalling) AdvanceFallingDrop(g, dt);
    if (g.dropPhase == kDropSplat) AdvanceSplat(g, dt, oldPlayerX, oldCpuX);
}
